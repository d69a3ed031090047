/*
 * Feeds argument lists to the command line parser and checks the texts printed instead of a
 * launch. The table-driven outcome test hands CommandLine::parse a full argument vector, program
 * name first, and compares both the outcome and the unknown argument it reports. The usage,
 * refusal and version texts are obtained by calling their functions directly, so no process is
 * started. The usage text depends on the default QLocale, which is shared by the whole process, so
 * the test sets it before asking for the text and puts the C locale back at the end.
 */
#include "CommandLine.h"
#include "CommandLineUsage.h"
#include "InfoDictionary.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gorvina;
using Outcome = CommandLine::Outcome;

// Test columns and QFETCH carry values by meta type. The macro has to stand outside any namespace,
// hence the fully qualified name.
Q_DECLARE_METATYPE(gorvina::CommandLine::Outcome)

// What the command line asks for beyond a launch request: the usage, the version, or a refusal of
// an argument the program does not know. Qt has taken its own options out before this is asked.
class CommandLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void outcome_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("unknown");
        QTest::newRow("no argument launches") << QStringList{u"gorvina"_s} << Outcome::Launch << QString();
        QTest::newRow("a switch launches")
            << QStringList{u"gorvina"_s, u"--tools"_s} << Outcome::Launch << QString();
        QTest::newRow("--help") << QStringList{u"gorvina"_s, u"--help"_s} << Outcome::ShowUsage << QString();
        QTest::newRow("-h") << QStringList{u"gorvina"_s, u"-h"_s} << Outcome::ShowUsage << QString();
        QTest::newRow("--version") << QStringList{u"gorvina"_s, u"--version"_s} << Outcome::ShowVersion
                                   << QString();
        QTest::newRow("--help after a switch")
            << QStringList{u"gorvina"_s, u"--show"_s, u"--help"_s} << Outcome::ShowUsage << QString();
        // The unknown option comes first here, so parsing can't stop at it. The empty last column
        // also requires that no unknown argument is reported once help wins.
        QTest::newRow("--help wins over an unknown option")
            << QStringList{u"gorvina"_s, u"--bogus"_s, u"--help"_s} << Outcome::ShowUsage << QString();
        QTest::newRow("an unknown option")
            << QStringList{u"gorvina"_s, u"--bogus"_s} << Outcome::Refuse << u"--bogus"_s;
        QTest::newRow("a misspelt switch")
            << QStringList{u"gorvina"_s, u"--screenshots"_s} << Outcome::Refuse << u"--screenshots"_s;
        // Both report.txt and -x are unknown; the earlier one must be reported, and --show before
        // it is accepted.
        QTest::newRow("the first unknown argument is named")
            << QStringList{u"gorvina"_s, u"--show"_s, u"report.txt"_s, u"-x"_s} << Outcome::Refuse
            << u"report.txt"_s;
        QTest::newRow("the program's own name is no argument")
            << QStringList{u"/usr/bin/gorvina"_s} << Outcome::Launch << QString();
    }

    void outcome()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Outcome, outcome);
        QFETCH(QString, unknown);
        const CommandLine line = CommandLine::parse(arguments);
        QCOMPARE(line.outcome, outcome);
        QCOMPARE(line.unknownArgument, unknown);
    }

    void usageNamesEverySwitchInBothLanguages_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("words");
        QTest::newRow("English") << u"en_US"_s << u"Usage: gorvina"_s;
        QTest::newRow("Chinese") << u"zh_CN"_s << u"用法：gorvina"_s;
    }

    void usageNamesEverySwitchInBothLanguages()
    {
        QFETCH(QString, locale);
        QFETCH(QString, words);
        QLocale::setDefault(QLocale(locale));
        const QString usage = commandLineUsage();
        QVERIFY2(usage.startsWith(words), qPrintable(usage));
        // Looking for two spaces or a comma before the option finds it as a listed term, not as a
        // mention inside a sentence.
        for (const QString &option : {u"--show"_s, u"--toggle"_s, u"--screenshot"_s, u"--tools"_s,
                                      u"--settings"_s, u"--help"_s, u"--version"_s})
            QVERIFY2(usage.contains(u"  "_s + option) || usage.contains(u", "_s + option),
                     qPrintable(option));
        QVERIFY(usage.endsWith(u'\n'));
        const QString refusal = unknownArgumentMessage(u"--bogus"_s);
        QVERIFY2(refusal.startsWith(u"gorvina"_s) && refusal.contains(u"--bogus"_s), qPrintable(refusal));
        // The refusal carries the whole usage text, so it must be built while the same locale is
        // still set.
        QVERIFY(refusal.endsWith(usage));
        QLocale::setDefault(QLocale::c());
    }

    void versionLine()
    {
        InfoDictionary info;
        info.name = u"Gorvina"_s;
        info.shortVersion = u"1.4.2"_s;
        info.build = u"77"_s;
        // The closing newline belongs to the text.
        QCOMPARE(versionText(info), u"Gorvina 1.4.2 (77)\n"_s);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"

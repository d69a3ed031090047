/*
 * Checks how TerminalCommand::parse() reads argument lists, without starting the program. The
 * result holds either a refusal text or a TerminalCommand, whose what member holds a
 * HistoryCommand or a ScreenshotCommand. The history forms run as table rows through
 * historyCommandsAreRead(); the one screenshot form has its own test.
 */
#include "TerminalCommand.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gorvina;

using Action = HistoryCommand::Action;

class TerminalCommandTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The forms a script writes: options before or after the entry, "--name=value", "--" before a
    // text that begins with a dash, "-" for standard input, an ID for an entry.
    void historyCommandsAreRead_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readsInput");
        QTest::addColumn<bool>("needsCopy");
        const QString id = u"3EB1D765-92CA-4ACA-8D17-68357E9A7ADF"_s;
        QTest::newRow("list") << QStringList{u"history"_s, u"list"_s, u"--limit=5"_s, u"--json"_s}
                              << int(Action::List) << QString() << QString() << false << false;
        // The value of --type stands as its own argument, so text/html must not be taken for the
        // entry that follows it.
        QTest::newRow("get by id") << QStringList{u"history"_s, u"get"_s, u"--type"_s, u"text/html"_s, id}
                                   << int(Action::Get) << id << QString() << false << false;
        QTest::newRow("paste an index") << QStringList{u"history"_s, u"paste"_s, u"12"_s}
                                        << int(Action::Paste) << u"12"_s << QString() << false << true;
        // A lone dash is not kept as the text: the text stays empty and readsInput turns true.
        QTest::newRow("add from input") << QStringList{u"history"_s, u"add"_s, u"-"_s} << int(Action::Add)
                                        << QString() << QString() << true << true;
        QTest::newRow("add nothing reads input") << QStringList{u"history"_s, u"add"_s} << int(Action::Add)
                                                 << QString() << QString() << true << true;
        // After the bare -- the next argument is text, so --flag is not looked up as an option and
        // standard input is not read.
        QTest::newRow("add a dash text") << QStringList{u"history"_s, u"add"_s, u"--"_s, u"--flag"_s}
                                         << int(Action::Add) << QString() << u"--flag"_s << false << true;
        QTest::newRow("clear phrases") << QStringList{u"history"_s, u"clear"_s, u"--phrases"_s, u"--yes"_s}
                                       << int(Action::Clear) << QString() << QString() << false << true;
    }

    void historyCommandsAreRead()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(bool, readsInput);
        QFETCH(bool, needsCopy);
        QVERIFY(TerminalCommand::isNamedBy(arguments));
        const auto parsed = TerminalCommand::parse(arguments);
        const QString *refused = std::get_if<QString>(&parsed);
        // The message may be evaluated on a pass as well, when refused is null, hence the test
        // before it is dereferenced.
        QVERIFY2(!refused, refused ? qPrintable(*refused) : "");
        const TerminalCommand &command = std::get<TerminalCommand>(parsed);
        const auto &history = std::get<HistoryCommand>(command.what);
        QCOMPARE(int(history.action), action);
        QCOMPARE(history.entry.written(), entry);
        // No text and an empty text compare alike here; readsStandardInput() below tells the add
        // rows apart.
        QCOMPARE(history.text.value_or(QString()), text);
        QCOMPARE(command.readsStandardInput(), readsInput);
        QCOMPARE(command.needsRunningCopy(), needsCopy);
    }

    void screenshotCommandsAreRead()
    {
        // Mixes both spellings of an option value: --screen=1 in one argument, --output and its
        // dash in two.
        const auto parsed = TerminalCommand::parse(
            {u"screenshot"_s, u"--full"_s, u"--screen=1"_s, u"--output"_s, u"-"_s, u"--copy"_s});
        QVERIFY(std::holds_alternative<TerminalCommand>(parsed));
        const auto &screenshot = std::get<ScreenshotCommand>(std::get<TerminalCommand>(parsed).what);
        QCOMPARE(screenshot.screen, std::optional<int>(1));
        QCOMPARE(screenshot.output, u"-"_s);
        QVERIFY(screenshot.copy);
        // A command is named by a bare first word; the dashed spelling is not one.
        QVERIFY(!TerminalCommand::isNamedBy({u"--screenshot"_s}));
    }
};

QTEST_GUILESS_MAIN(TerminalCommandTest)
#include "tst_terminalcommand.moc"

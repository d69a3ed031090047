/*
 * Checks a login item that keeps its state in an autostart desktop entry: switching on writes the
 * file, switching off removes it, and the state is read back from the file's content. Each test
 * builds a LoginItem from an identifier, a name and an executable path, and finds its file under
 * the configuration folder of the temporary home that init() sets up first. Files written there by
 * hand stand for entries that something else has edited.
 */
#include "LoginItem.h"
#include "TemporaryHome.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

class LoginItemTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_home.emplace(TemporaryHome::Environment); }

    void switchingWritesAndRemovesTheAutostartEntry_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain path") << u"/usr/bin/gorvina"_s << u"/usr/bin/gorvina"_s;
        QTest::newRow("space is quoted") << u"/opt/My Apps/gorvina"_s << u"\"/opt/My Apps/gorvina\""_s;
        // A percent sign starts a field code such as %f in an Exec line, so a literal one is
        // doubled.
        QTest::newRow("percent is doubled") << u"/opt/100%/gorvina"_s << u"/opt/100%%/gorvina"_s;
        // The C++ literal stands for two backslashes in the file. Quoting an Exec argument puts
        // one before the dollar, and the escaping of desktop entry strings doubles it.
        QTest::newRow("dollar is escaped twice") << u"/opt/a$b/gorvina"_s << u"\"/opt/a\\\\$b/gorvina\""_s;
    }

    void switchingWritesAndRemovesTheAutostartEntry()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        const LoginItem item(u"app.gorvina.Test"_s, u"Gorvina"_s, executable);
        QCOMPARE(item.filePath(), m_home->configFolder() + u"/autostart/app.gorvina.Test.desktop"_s);
        QVERIFY(!item.isEnabled());

        QString error;
        QVERIFY(item.setEnabled(true, &error));
        QVERIFY(item.isEnabled());
        QFile file(item.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        QCOMPARE(lines.front(), u"[Desktop Entry]"_s);
        QVERIFY(lines.contains(u"Type=Application"_s));
        QVERIFY2(lines.contains(u"Exec="_s + exec), qPrintable(lines.join(u'|')));

        QVERIFY(item.setEnabled(false, &error));
        QVERIFY(!QFile::exists(item.filePath()));
        QVERIFY(!item.isEnabled());
    }

    void anEntryThatSaysHiddenIsOff_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no Hidden key") << QByteArray("[Desktop Entry]\nExec=g\n") << true;
        QTest::newRow("Hidden=true") << QByteArray("[Desktop Entry]\nHidden=true\n") << false;
        QTest::newRow("Hidden = true with blanks") << QByteArray("[Desktop Entry]\nHidden = true\n") << false;
        QTest::newRow("Hidden=false") << QByteArray("[Desktop Entry]\nHidden=false\n") << true;
        // Only the [Desktop Entry] group decides, so a Hidden key under a later header leaves the
        // item on.
        QTest::newRow("Hidden in another group")
            << QByteArray("[Desktop Entry]\nExec=g\n[Desktop Action x]\nHidden=true\n") << true;
    }

    void anEntryThatSaysHiddenIsOff()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, enabled);
        const LoginItem item(u"app.gorvina.Test"_s, u"Gorvina"_s, u"/usr/bin/gorvina"_s);
        QVERIFY(QDir().mkpath(m_home->configFolder() + u"/autostart"_s));
        QFile file(item.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();
        QCOMPARE(item.isEnabled(), enabled);

        // Switching on a hidden entry rewrites it as a visible one.
        if (!enabled) {
            QString error;
            QVERIFY(item.setEnabled(true, &error));
            QVERIFY(item.isEnabled());
        }
    }

    void aFailureIsReported()
    {
        // A plain file stands where the autostart folder belongs, so the folder cannot be made,
        // whatever rights the test runs with.
        QFile blocker(m_home->configFolder() + u"/autostart"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const LoginItem item(u"app.gorvina.Test"_s, u"Gorvina"_s, u"/usr/bin/gorvina"_s);
        QString error;
        QVERIFY(!item.setEnabled(true, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!item.isEnabled());
    }

private:
    // emplace() destroys the previous home before it builds the next.
    std::optional<TemporaryHome> m_home;
};

QTEST_GUILESS_MAIN(LoginItemTest)
#include "tst_loginitem.moc"

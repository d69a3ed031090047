#include "LoginItem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace gorvina;

class LoginItemTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
    }

    void switchingWritesAndRemovesTheAutostartEntry_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain path") << u"/usr/bin/gorvina"_qs << u"/usr/bin/gorvina"_qs;
        QTest::newRow("space is quoted") << u"/opt/My Apps/gorvina"_qs << u"\"/opt/My Apps/gorvina\""_qs;
        QTest::newRow("percent is doubled") << u"/opt/100%/gorvina"_qs << u"/opt/100%%/gorvina"_qs;
        QTest::newRow("dollar is escaped twice") << u"/opt/a$b/gorvina"_qs << u"\"/opt/a\\\\$b/gorvina\""_qs;
    }

    void switchingWritesAndRemovesTheAutostartEntry()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        const LoginItem item(u"app.gorvina.Test"_qs, u"Gorvina"_qs, executable);
        QCOMPARE(item.filePath(), m_config->filePath(u"autostart/app.gorvina.Test.desktop"_qs));
        QVERIFY(!item.isEnabled());

        QString error;
        QVERIFY(item.setEnabled(true, &error));
        QVERIFY(item.isEnabled());
        QFile file(item.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        QCOMPARE(lines.front(), u"[Desktop Entry]"_qs);
        QVERIFY(lines.contains(u"Type=Application"_qs));
        QVERIFY2(lines.contains(u"Exec="_qs + exec), qPrintable(lines.join(u'|')));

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
        QTest::newRow("Hidden in another group")
            << QByteArray("[Desktop Entry]\nExec=g\n[Desktop Action x]\nHidden=true\n") << true;
    }

    void anEntryThatSaysHiddenIsOff()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, enabled);
        const LoginItem item(u"app.gorvina.Test"_qs, u"Gorvina"_qs, u"/usr/bin/gorvina"_qs);
        QVERIFY(QDir().mkpath(m_config->filePath(u"autostart"_qs)));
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
        QFile blocker(m_config->filePath(u"autostart"_qs));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const LoginItem item(u"app.gorvina.Test"_qs, u"Gorvina"_qs, u"/usr/bin/gorvina"_qs);
        QString error;
        QVERIFY(!item.setEnabled(true, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!item.isEnabled());
    }

private:
    std::unique_ptr<QTemporaryDir> m_config;
};

QTEST_GUILESS_MAIN(LoginItemTest)
#include "tst_loginitem.moc"

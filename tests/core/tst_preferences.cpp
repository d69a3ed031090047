#include "Language.h"
#include "Preferences.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

class PreferencesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultsAnswerWithoutBeingWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Gorvina/Gorvina.conf"_s);
        {
            Preferences prefs(path);
            QCOMPARE(prefs.integerValue(QString::fromLatin1(PreferenceKey::ClipboardHotKeyModifiers)), 2304);
            QCOMPARE(prefs.boolValue(QString::fromLatin1(PreferenceKey::PanelBackgroundBlur)), true);
            QVERIFY(!prefs.contains(QString::fromLatin1(PreferenceKey::ClipboardHotKeyCode)));
            QVERIFY(!prefs.value(QString::fromLatin1(PreferenceKey::HistoryLimit)).isValid());
            prefs.setValue(QString::fromLatin1(PreferenceKey::ScreenshotDisabled), true);
        }
        QVERIFY(QFile::exists(path));
        Preferences reopened(path);
        QCOMPARE(reopened.boolValue(QString::fromLatin1(PreferenceKey::ScreenshotDisabled)), true);
        QVERIFY(reopened.contains(QString::fromLatin1(PreferenceKey::ScreenshotDisabled)));
        reopened.remove(QString::fromLatin1(PreferenceKey::ScreenshotDisabled));
        QCOMPARE(reopened.boolValue(QString::fromLatin1(PreferenceKey::ScreenshotDisabled)), false);
    }

    // Hand-edited INI files hold any text; reading it must never crash or invent a value.
    void handEditedValues_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("boolean");
        QTest::addColumn<qint64>("integer");
        QTest::newRow("true") << QByteArray("x=true") << true << qint64(0);
        QTest::newRow("false") << QByteArray("x=false") << false << qint64(0);
        QTest::newRow("one") << QByteArray("x=1") << true << qint64(1);
        QTest::newRow("number") << QByteArray("x=2304") << true << qint64(2304);
        QTest::newRow("double") << QByteArray("x=12.7") << false << qint64(12);
        QTest::newRow("garbage") << QByteArray("x=abc") << false << qint64(0);
        QTest::newRow("empty") << QByteArray("x=") << false << qint64(0);
    }
    void handEditedValues()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, boolean);
        QFETCH(qint64, integer);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"p.conf"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\n" + line + "\n");
        file.close();
        Preferences prefs(file.fileName());
        QCOMPARE(prefs.boolValue(u"x"_s), boolean);
        QCOMPARE(prefs.integerValue(u"x"_s), integer);
    }

    void languageRule_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("mainland") << u"zh_CN"_s << true;
        QTest::newRow("hong kong") << u"zh_HK"_s << true;
        QTest::newRow("macao") << u"zh_MO"_s << true;
        QTest::newRow("taiwan") << u"zh_TW"_s << true;
        QTest::newRow("english in hong kong") << u"en_HK"_s << true;
        QTest::newRow("singapore chinese") << u"zh_SG"_s << false;
        QTest::newRow("us english") << u"en_US"_s << false;
        QTest::newRow("c locale") << u"C"_s << false;
    }
    void languageRule()
    {
        QFETCH(QString, locale);
        QFETCH(bool, chinese);
        QCOMPARE(usesChinese(QLocale(locale)), chinese);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(localized(u"Quit"_s, u"退出"_s), chinese ? u"退出"_s : u"Quit"_s);
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"

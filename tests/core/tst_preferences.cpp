/*
 * Exercises the settings from the INI file up: defaults, file and folder modes, links, leftover
 * temporary files and hand-edited values. Most tests build a state in a temporary folder, open
 * Preferences on it, and then look at both the answers and the disk. Where the file itself is
 * examined after a change, the Preferences object is closed first by leaving its scope. The last
 * tests cover settings without a file and the choice between Chinese and English text.
 */
#include "AppPaths.h"
#include "Language.h"
#include "Preferences.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// Uses lstat, so a link reports on itself and not on its target. The mask keeps the permission
// bits with setuid, setgid and sticky. A missing path gives -1, which no real mode can equal.
int modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The mode is set after writing because a newly created file gets its mode from the umask. A
// failed check returns from this helper only; the calling test carries on.
void writeBytes(const QString &path, const QByteArray &bytes, int mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString Key = u"ScreenshotDisabled"_s;

} // namespace

class PreferencesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultsAnswerWithoutBeingWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Gorvina/Gorvina.conf"_s);
        {
            // The folder Gorvina does not exist yet, so Preferences has to create it. The inner
            // scope ends the object, and with it any pending write, before the file is looked for.
            Preferences prefs(path);
            QCOMPARE(prefs.integerValue(QString::fromLatin1(PreferenceKey::ClipboardHotKeyModifiers)), 2304);
            QCOMPARE(prefs.boolValue(QString::fromLatin1(PreferenceKey::PanelBackgroundBlur)), true);
            // Typed getters may answer with a default, but contains and value report only what was
            // really stored. A caller can thus tell an untouched setting from one set to its
            // default.
            QVERIFY(!prefs.contains(QString::fromLatin1(PreferenceKey::ClipboardHotKeyCode)));
            QVERIFY(!prefs.value(QString::fromLatin1(PreferenceKey::HistoryLimit)).isValid());
            prefs.setValue(QString::fromLatin1(PreferenceKey::ScreenshotDisabled), true);
        }
        QVERIFY(QFile::exists(path));
        Preferences reopened(path);
        QCOMPARE(reopened.boolValue(QString::fromLatin1(PreferenceKey::ScreenshotDisabled)), true);
        QVERIFY(reopened.contains(QString::fromLatin1(PreferenceKey::ScreenshotDisabled)));
        reopened.remove(QString::fromLatin1(PreferenceKey::ScreenshotDisabled));
        // With the stored value removed, the default answers again.
        QCOMPARE(reopened.boolValue(QString::fromLatin1(PreferenceKey::ScreenshotDisabled)), false);
    }

    // The settings file is the user's alone: created 0600 in a 0700 folder, narrowed when broader.
    void settingsFileIsPrivate_data()
    {
        QTest::addColumn<int>("existingMode");
        // -1 means that no file exists beforehand; the other rows give the mode of a file already
        // there.
        QTest::newRow("new file") << -1;
        QTest::newRow("readable by all") << 0644;
        QTest::newRow("writable by the group") << 0660;
    }
    void settingsFileIsPrivate()
    {
        QFETCH(int, existingMode);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Gorvina/Gorvina.conf"_s);
        if (existingMode >= 0) {
            QVERIFY(QDir().mkpath(dir.filePath(u"Gorvina"_s)));
            // The setting in the old file must survive the narrowing; it is read back below.
            writeBytes(path, "[General]\nAppearanceTheme=1\n", existingMode);
        }
        {
            Preferences prefs(path);
            prefs.setValue(Key, true);
        }
        QCOMPARE(modeOf(path), 0600);
        // The folder's mode is checked only where Preferences made the folder. In the other rows
        // the test made it with mkpath, under the umask.
        if (existingMode < 0)
            QCOMPARE(modeOf(dir.filePath(u"Gorvina"_s)), 0700);
        else
            QCOMPARE(Preferences(path).integerValue(u"AppearanceTheme"_s), 1);
        QCOMPARE(Preferences(path).boolValue(Key), true);
    }

    // A link in the settings file's place is moved aside; what it leads to is neither read nor written.
    void linkInPlaceOfSettingsFileIsMovedAside()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath(u"outside.conf"_s);
        // The target says true while the default is false, so a true from boolValue below would
        // show that the link had been followed.
        writeBytes(outside, "[General]\nScreenshotDisabled=true\n", 0644);
        const QString path = dir.filePath(u"Gorvina.conf"_s);
        QVERIFY(QFile::link(outside, path));
        {
            Preferences prefs(path);
            QCOMPARE(prefs.boolValue(Key), false);
            prefs.setValue(u"AppearanceTheme"_s, 2);
        }
        QCOMPARE(bytesOf(outside), QByteArray("[General]\nScreenshotDisabled=true\n"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(modeOf(path), 0600);
        // QDir::System also lists a link whose target is gone, so the count does not depend on the
        // outside file.
        const QStringList aside =
            QDir(dir.path()).entryList({u"Gorvina.conf.corrupt-*"_s}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        // The link itself was renamed and still points to the outside file; neither its target nor
        // a copy was moved.
        QCOMPARE(QFileInfo(dir.filePath(aside.front())).symLinkTarget(), outside);
    }

    // A write stopped before its rename leaves "Gorvina.conf.XXXXXX"; the next start removes it.
    void staleTemporariesAreRemoved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Gorvina.conf"_s);
        // Only this name has the settings file's own name followed by six characters. "notes" has
        // five, and the third file has the right suffix after another base name, so both must
        // stay.
        writeBytes(path + u".aB3dE9"_s, "[General]\n", 0600);
        writeBytes(path + u".notes"_s, "kept", 0600);
        writeBytes(dir.filePath(u"Other.conf.aB3dE9"_s), "kept", 0600);
        Preferences prefs(path);
        QVERIFY(!QFileInfo::exists(path + u".aB3dE9"_s));
        QVERIFY(QFileInfo::exists(path + u".notes"_s));
        QVERIFY(QFileInfo::exists(dir.filePath(u"Other.conf.aB3dE9"_s)));
    }

    // Our settings and caches folders are made 0700; one the user linked elsewhere is used only
    // when the folder it leads to is the user's and nobody else may write it.
    void privateFolders_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<uint>("owner");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("used");
        QTest::newRow("broad folder") << false << uint(::geteuid()) << 0755 << true;
        QTest::newRow("link to own folder") << true << uint(::geteuid()) << 0755 << true;
        QTest::newRow("link to another user's folder") << true << 65534u << 0700 << false;
        // In 0757 the last digit gives others the write bit. The 0755 of the accepted link lets
        // them only read and enter, which can still be narrowed.
        QTest::newRow("link to a folder others may write") << true << uint(::geteuid()) << 0757 << false;
    }
    void privateFolders()
    {
        QFETCH(bool, linked);
        QFETCH(uint, owner);
        QFETCH(int, mode);
        QFETCH(bool, used);
        QTemporaryDir home;
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        // The guard runs on every way out, including a failed check and the early return for
        // refused folders. A variable that was unset comes back empty, which the XDG rules treat
        // alike.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", savedConfig);
            qputenv("XDG_CACHE_HOME", savedCache);
        });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"config"_s)));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(u"cache"_s)));
        for (const QString &kind : {u"config"_s, u"cache"_s}) {
            const QString folder = home.filePath(kind + u"/Gorvina"_s);
            // Without a link the target is the folder itself. With one, the real folder lies
            // beside it as config-elsewhere or cache-elsewhere.
            const QString target = linked ? home.filePath(kind + u"-elsewhere"_s) : folder;
            QVERIFY(QDir().mkpath(target));
            // In the linked case only the target has been made so far, and the link needs its
            // parent folder. Otherwise the parent is already there and mkpath simply succeeds.
            QVERIFY(QDir().mkpath(home.filePath(kind)));
            // On Linux only a privileged process may give a folder to another user, so the row
            // with owner 65534 needs the test to run as one.
            QCOMPARE(::chown(QFile::encodeName(target).constData(), owner, owner), 0);
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
            if (linked)
                QVERIFY(QFile::link(target, folder));
        }
        const QString preferences = AppPaths::preferencesFile();
        const QString caches = AppPaths::cachesDirectory();
        if (!used) {
            // An empty path is how AppPaths reports a refused folder. The mode is checked as well,
            // since a folder that is refused must not be altered.
            QVERIFY(preferences.isEmpty());
            QVERIFY(caches.isEmpty());
            QCOMPARE(modeOf(home.filePath(u"config-elsewhere"_s)), mode);
            return;
        }
        QCOMPARE(preferences, home.filePath(u"config/Gorvina/Gorvina.conf"_s));
        QCOMPARE(caches, home.filePath(u"cache/Gorvina"_s));
        // "/Gorvina.conf" has 13 characters, so cutting them off leaves the settings folder.
        for (const QString &folder : {preferences.chopped(13), caches}) {
            struct stat info;
            // stat follows links, unlike modeOf, so in the linked row this is the mode of the
            // target, narrowed from 0755 to 0700.
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
            QCOMPARE(int(info.st_mode & 07777), 0700);
        }
    }

    // A refused settings folder still gives working settings, kept until quit.
    void settingsWithoutAFileLastUntilQuit()
    {
        // Braces are needed: with parentheses the line would declare a function named prefs.
        Preferences prefs{QString()};
        prefs.setValue(Key, true);
        QCOMPARE(prefs.boolValue(Key), true);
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
        // Any whole number other than zero reads as true.
        QTest::newRow("number") << QByteArray("x=2304") << true << qint64(2304);
        // The fraction is cut off, not rounded, which would give 13. As a boolean the same text is
        // false, although its integer value is not zero.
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
        // QSettings keeps keys without a group under [General], which is why plain "x" finds the
        // value.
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
        // The region decides, not the language: en_HK gets Chinese text while zh_SG below does
        // not.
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
        // localized takes no locale, so the test can steer it only through the default, which
        // holds for the whole process.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(localized(u"Quit"_s, u"退出"_s), chinese ? u"退出"_s : u"Quit"_s);
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"

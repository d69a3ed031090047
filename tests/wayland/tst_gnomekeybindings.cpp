// Shortcuts on GNOME's Wayland session become GNOME custom keybindings running the program's
// switches, written through the real gsettings and dconf of a headless mutter session and read back
// with gsettings.
#include "x11/GnomeHotKeys.h"

#include "SkipUnless.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace gorvina;

namespace {

const QString MediaKeys = u"org.gnome.settings-daemon.plugins.media-keys"_s;
const QString EntryBase = u"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"_s;

QString gsettings(const QStringList &arguments)
{
    QProcess process;
    process.start(u"gsettings"_s, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QStringList listedEntries()
{
    return parseGsettingsStrings(gsettings({u"get"_s, MediaKeys, u"custom-keybindings"_s}));
}

QString entryKey(const QString &path, const QString &key)
{
    return gsettings({u"get"_s, MediaKeys + u".custom-keybinding:"_s + path, key});
}

GnomeHotKeys::Command commandOf(int id)
{
    if (id == 1)
        return {u"Gorvina: clipboard panel"_s, u"--toggle"_s};
    return {};
}

} // namespace

class GnomeKeybindingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!qgetenv("XDG_CURRENT_DESKTOP").split(':').contains("GNOME"))
            QSKIP("needs a GNOME Wayland session (scripts/with-wayland --compositor mutter)");
        SKIP_UNLESS_INSTALLED(u"gsettings"_s);
        // The session bus activates nothing, so the settings' writer is started here.
        m_dconf.start(u"/usr/libexec/dconf-service"_s, {});
        QVERIFY(m_dconf.waitForStarted(5000));
        // An entry of the user's own, which ours must leave alone. Written until it stays: a write
        // before the writer has taken its name on the bus is lost.
        const QString own = EntryBase + u"custom0/"_s;
        QVERIFY(QTest::qWaitFor(
            [&] {
                gsettings({u"set"_s, MediaKeys + u".custom-keybinding:"_s + own, u"command"_s, u"xterm"_s});
                gsettings({u"set"_s, MediaKeys, u"custom-keybindings"_s, gsettingsStrings({own})});
                return listedEntries() == QStringList{own} && entryKey(own, u"command"_s) == u"'xterm'"_s;
            },
            10000));
    }

    void cleanupTestCase()
    {
        m_dconf.kill();
        m_dconf.waitForFinished(5000);
    }

    void accelerators_data()
    {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<QString>("accelerator");
        QTest::newRow("Ctrl+Alt+C") << 8u << 2304u << u"<Primary><Alt>c"_s;
        QTest::newRow("Super+Ctrl+A") << 0u << 4352u << u"<Super><Primary>a"_s;
        QTest::newRow("Shift+F5") << 96u << 512u << u"<Shift>F5"_s;
        QTest::newRow("a keysym of another layout")
            << (0x20000000u + 0x6c1) << 256u << u"<Primary>Cyrillic_a"_s;
        QTest::newRow("no key") << 0xFFFFFFFFu << 256u << QString();
    }

    void accelerators()
    {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QFETCH(QString, accelerator);
        QCOMPARE(gnomeAccelerator(keyCode, modifiers), accelerator);
    }

    void aShortcutIsWrittenRewrittenAndRemoved()
    {
        const QString own = EntryBase + u"custom0/"_s;
        const QString ours = EntryBase + u"gorvina-1/"_s;
        GnomeHotKeys hotKeys(&commandOf, u"/opt/the gorvina/gorvina"_s);
        QVERIFY(hotKeys.install());

        const HotKeyService::Handle first = hotKeys.registerHotKey(1, 8, 2304);
        QVERIFY(first != 0);
        QCOMPARE(listedEntries(), (QStringList{own, ours}));
        QCOMPARE(entryKey(ours, u"name"_s), u"'Gorvina: clipboard panel'"_s);
        QCOMPARE(entryKey(ours, u"command"_s), u"\"'/opt/the gorvina/gorvina' --toggle\""_s);
        QCOMPARE(entryKey(ours, u"binding"_s), u"'<Primary><Alt>c'"_s);

        // Rebinding registers the new combination before it releases the old one.
        const HotKeyService::Handle second = hotKeys.registerHotKey(1, 9, 2304);
        QVERIFY(second != 0);
        hotKeys.unregisterHotKey(first);
        QCOMPARE(listedEntries(), (QStringList{own, ours}));
        QCOMPARE(entryKey(ours, u"binding"_s), u"'<Primary><Alt>v'"_s);

        // Cleared: the entry goes, the user's stays.
        hotKeys.unregisterHotKey(second);
        QCOMPARE(listedEntries(), QStringList{own});
        QCOMPARE(entryKey(ours, u"binding"_s), u"''"_s);
        QCOMPARE(entryKey(own, u"command"_s), u"'xterm'"_s);
    }

    void aRegistrationWithoutASwitchIsOnlyAGrab()
    {
        GnomeHotKeys hotKeys(&commandOf, u"gorvina"_s);
        QVERIFY(hotKeys.install());
        const QStringList before = listedEntries();
        const HotKeyService::Handle handle = hotKeys.registerHotKey(7, 0, 2304);
        QVERIFY(handle != 0);
        QCOMPARE(listedEntries(), before);
        hotKeys.unregisterHotKey(handle);
    }

private:
    QProcess m_dconf;
};

int main(int argc, char *argv[])
{
    // Key grabs go through Xwayland, as the program's own do on GNOME.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    GnomeKeybindingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gnomekeybindings.moc"

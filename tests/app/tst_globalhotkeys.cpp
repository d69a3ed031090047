/*
 * Exercises global shortcuts against a live X server: xdotool sends the keys, setxkbmap swaps
 * layouts, and the action numbers arriving through the registry's triggered signal are compared.
 * Preferences have to be written before makeRegistry, which loads and registers them in one go.
 * KeyGrabber is a separate process competing for the same combinations, so it shows from outside
 * whether a grab is really held. Presses and layout changes come back through the event loop,
 * which is why results are polled with the QTRY macros. The layout belongs to the server and
 * outlives a test, so cleanup puts it back.
 */
#include "HotKeyService.h"
#include "KeyInput.h"
#include "Platform.h"
#include "Preferences.h"
#include "ShortcutRegistry.h"
#include "SkipUnless.h"
#include "TemporaryHome.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// Shortcut modifiers as recordShortcutForAction takes them. On this platform Command means the
// Ctrl key, Option means Alt and Control means Super: kCommand | kOption (0x180000) is pressed as
// ctrl+alt.
constexpr std::uint32_t kCommand = 1u << 20, kOption = 1u << 19, kControl = 1u << 18;
// The X server's own modifier bits, used for the helper only. Here Control is the Ctrl key, so
// Ctrl+Super is 4 + 64 = 68; the two sets must not be mixed.
constexpr int kControlMask = 4, kMod1Mask = 8, kMod4Mask = 64;

// Another program holding a global shortcut.
class KeyGrabber
{
public:
    // Returns once the helper has answered or five seconds have passed, so grabbed() is settled
    // from then on. Both numbers go over in decimal: 'a' with Ctrl and Super becomes "97" and
    // "68".
    KeyGrabber(std::uint32_t keysym, int mask)
    {
        m_process.start(QString::fromUtf8(GRABKEY_BINARY), {QString::number(keysym), QString::number(mask)});
        m_process.waitForReadyRead(5000);
        m_answer = QString::fromUtf8(m_process.readAllStandardOutput()).trimmed();
    }
    // The helper gets three seconds to end after its input closes, then it is killed. The last
    // wait matters: the X server drops a client's grabs when its connection ends, so the
    // combination is free again once this returns.
    ~KeyGrabber()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished();
    }
    // No answer also reads as not grabbed, so a negative result means something only beside a
    // positive one from the same helper.
    bool grabbed() const { return m_answer == u"grabbed"; }

private:
    QProcess m_process;
    QString m_answer;
};

// Waits for xdotool to exit, which keeps successive presses in order. A failed comparison returns
// from this helper only; the calling test is marked failed but runs on.
void press(const QString &keys)
{
    QCOMPARE(QProcess::execute(u"xdotool"_s, {u"key"_s, keys}), 0);
}

} // namespace

// Action 1 is the clipboard shortcut (Ctrl+Alt+C by default), 2 the screenshot (Ctrl+Super+A) and
// 3 the developer tools (Ctrl+Super+J).
class GlobalHotKeysTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        m_enabled = {true, true, true, true};
    }

    // Runs after failed tests too. Should the reset itself fail, the comparison returns before the
    // flag is cleared, so the next cleanup tries again.
    void cleanup()
    {
        if (m_layoutChanged)
            QCOMPARE(QProcess::execute(u"setxkbmap"_s, {u"us"_s}), 0);
        m_layoutChanged = false;
    }

    void pressesReachTheRegistryWhateverTheLockKeys()
    {
        auto registry = makeRegistry();
        QSignalSpy triggered(registry.get(), &ShortcutRegistry::triggered);
        press(u"ctrl+alt+c"_s);
        QTRY_COMPARE(triggered.count(), 1);
        QCOMPARE(triggered.at(0).at(0).toInt(), 1);

        // X matches a grab against the exact modifier state, lock keys included, so a grab for
        // Ctrl+Alt alone would miss this press. The second Num_Lock switches the lock off again.
        press(u"Num_Lock"_s);
        press(u"ctrl+alt+c"_s);
        press(u"Num_Lock"_s);
        QTRY_COMPARE(triggered.count(), 2);

        // Ctrl+C without Alt must stay silent. Had it fired, the third signal would carry 1
        // instead of the 3 from the developer tools shortcut.
        press(u"ctrl+c"_s);
        press(u"super+ctrl+j"_s);
        QTRY_COMPARE(triggered.count(), 3);
        QCOMPARE(triggered.at(2).at(0).toInt(), 3);
    }

    void shortcutsSharingAKeyFireAtEveryPress()
    {
        Preferences &prefs = Preferences::shared();
        // Key code 8 is C, so all three actions now sit on one key and differ only in their
        // modifiers: Alt+Super, Ctrl+Super and the default Ctrl+Alt.
        prefs.setValue(u"ScreenshotHotKeyCode"_s, 8);
        prefs.setValue(u"ScreenshotHotKeyModifiers"_s, HotKeyModifier::Option | HotKeyModifier::Control);
        prefs.setValue(u"DeveloperToolsHotKeyCode"_s, 8);
        prefs.setValue(u"DeveloperToolsHotKeyModifiers"_s, HotKeyModifier::Command | HotKeyModifier::Control);
        auto registry = makeRegistry();
        for (int action : {1, 2, 3})
            QVERIFY(registry->isRegistered(action));
        QSignalSpy triggered(registry.get(), &ShortcutRegistry::triggered);
        QList<int> expected;
        // The second round catches a grab that works only once. The counts waited for are 3 and
        // then 6.
        for (int round = 0; round < 2; ++round) {
            press(u"alt+super+c"_s);
            press(u"ctrl+super+c"_s);
            press(u"ctrl+alt+c"_s);
            expected << 2 << 3 << 1;
            QTRY_COMPARE(triggered.count(), expected.size());
        }
        QList<int> seen;
        for (const QList<QVariant> &arguments : std::as_const(triggered))
            seen << arguments.at(0).toInt();
        QCOMPARE(seen, expected);
    }

    void aLayoutChangeMovesTheGrabToTheKeyOfItsCharacter()
    {
        // Y and Z trade places between the US and the German layout.
        setScreenshotShortcut(16);
        auto registry = makeRegistry();
        QSignalSpy triggered(registry.get(), &ShortcutRegistry::triggered);
        QSignalSpy changed(registry.get(), &ShortcutRegistry::registrationsChanged);
        switchLayout(u"de"_s);
        // The signal tells that the grabs were redone for the new layout; pressing earlier could
        // still meet the old ones.
        QTRY_VERIFY(changed.count() > 0);
        QVERIFY(registry->isRegistered(2));
        // The clipboard shortcut in between shows whether Z fired in place of Y.
        press(u"ctrl+super+z"_s);
        press(u"ctrl+alt+c"_s);
        press(u"ctrl+super+y"_s);
        QTRY_COMPARE(triggered.count(), 2);
        QCOMPARE(triggered.at(0).at(0).toInt(), 1);
        QCOMPARE(triggered.at(1).at(0).toInt(), 2);
    }

    void aKeyMissingFromTheLayoutIsUnavailableUntilItReturns()
    {
        // The German layout has no plain grave accent, only a dead key.
        setScreenshotShortcut(50);
        auto registry = makeRegistry();
        QVERIFY(registry->isRegistered(2));
        QSignalSpy triggered(registry.get(), &ShortcutRegistry::triggered);
        QSignalSpy changed(registry.get(), &ShortcutRegistry::registrationsChanged);
        switchLayout(u"de"_s);
        QTRY_VERIFY(registry->shortcutIsUnavailableForAction(2));
        QVERIFY(!registry->isRegistered(2));
        QVERIFY(changed.count() > 0);
        // A refused recording must leave the action as it was, still unavailable, without
        // disturbing action 1.
        QVERIFY2(!registry->recordShortcutForAction(2, 50, kCommand | kControl),
                 "the same combination cannot be recorded while its key is missing");
        QVERIFY(registry->shortcutIsUnavailableForAction(2));
        QVERIFY(registry->isRegistered(1));
        {
            // Nothing stays grabbed on the key that gave the grave accent before.
            KeyGrabber circumflex(0xfe52 /* dead_circumflex */, kControlMask | kMod4Mask);
            // The block has to end before the layout switches back, because the helper's grab sits
            // on the very key, with the same modifiers, that the US grave accent needs.
            QVERIFY(circumflex.grabbed());
        }

        switchLayout(u"us"_s);
        QTRY_VERIFY(!registry->shortcutIsUnavailableForAction(2));
        QVERIFY(registry->isRegistered(2));
        press(u"ctrl+super+grave"_s);
        QTRY_COMPARE(triggered.count(), 1);
        QCOMPARE(triggered.at(0).at(0).toInt(), 2);
    }

    void keysBeyondTheUsTableAreGrabbedByTheirSymbol()
    {
        auto registry = makeRegistry();
        QSignalSpy triggered(registry.get(), &ShortcutRegistry::triggered);
        QVERIFY(registry->recordShortcutForAction(3, VirtualKey::Keypad8, kCommand | kControl));
        // Num Lock is off, so the keypad's 8 key sends KP_Up; the main-row 8 is another key.
        press(u"ctrl+super+8"_s);
        press(u"ctrl+alt+c"_s);
        press(u"ctrl+super+KP_Up"_s);
        QTRY_COMPARE(triggered.count(), 2);
        QCOMPARE(triggered.at(0).at(0).toInt(), 1);
        QCOMPARE(triggered.at(1).at(0).toInt(), 3);

        // This server's US map has no F13 key: the key is missing, the combination is not taken.
        QVERIFY(!registry->shortcutKeyIsAvailable(VirtualKey::F13));
        QVERIFY(!registry->recordShortcutForAction(2, VirtualKey::F13, kCommand | kControl));
        QVERIFY(registry->shortcutKeyIsAvailable(VirtualKey::Help));

        switchLayout(u"de"_s);
        // A key outside the US table is coded as KeysymBase plus its X keysym; 0xf6 is the keysym
        // of ö.
        const std::uint32_t oe = ShortcutKeyCode::KeysymBase + 0xf6;
        QVERIFY(registry->shortcutKeyIsAvailable(oe));
        QVERIFY(registry->recordShortcutForAction(2, oe, kCommand | kControl));
        QCOMPARE(registry->shortcutTitleForAction(2), u"Super+Ctrl+Ö"_s);
        press(u"ctrl+super+odiaeresis"_s);
        QTRY_COMPARE(triggered.count(), 3);
        QCOMPARE(triggered.at(2).at(0).toInt(), 2);
    }

    void combinationHeldByAnotherProgram()
    {
        // Must hold Ctrl+Super+A before the registry exists, so that registering action 2 is what
        // fails.
        KeyGrabber other('a', kControlMask | kMod4Mask);
        QVERIFY(other.grabbed());
        auto registry = makeRegistry();
        QVERIFY(registry->shortcutIsUnavailableForAction(2));
        QVERIFY(!registry->shortcutIsUnavailableForAction(1));

        KeyGrabber vHolder('v', kControlMask | kMod1Mask);
        QVERIFY(vHolder.grabbed());
        // Key code 9 is V, so this asks for the Ctrl+Alt+V just taken. The refusal keeps the
        // former shortcut both shown and registered.
        QVERIFY(!registry->recordShortcutForAction(1, 9, kCommand | kOption));
        QCOMPARE(registry->shortcutTitleForAction(1), u"Ctrl+Alt+C"_s);
        QVERIFY(registry->isRegistered(1));
    }

    void disablingTheToolReleasesTheGrab()
    {
        auto registry = makeRegistry();
        {
            KeyGrabber blocked('c', kControlMask | kMod1Mask);
            QVERIFY(!blocked.grabbed());
        }
        m_enabled[1] = false;
        // Changing m_enabled does nothing by itself; this call makes the registry ask its callback
        // again and let go of the grab.
        registry->updateShortcutRegistrationForAction(1);
        KeyGrabber free('c', kControlMask | kMod1Mask);
        QVERIFY(free.grabbed());
    }

private:
    // The flag is set before the command runs, so cleanup restores the layout even if setxkbmap
    // fails halfway.
    void switchLayout(const QString &layout)
    {
        SKIP_UNLESS_INSTALLED(u"setxkbmap"_s);
        m_layoutChanged = true;
        QCOMPARE(QProcess::execute(u"setxkbmap"_s, {layout}), 0);
    }

    static void setScreenshotShortcut(std::uint32_t code)
    {
        Preferences::shared().setValue(u"ScreenshotHotKeyCode"_s, code);
        Preferences::shared().setValue(u"ScreenshotHotKeyModifiers"_s,
                                       HotKeyModifier::Command | HotKeyModifier::Control);
    }

    // Loading comes first, since registration works on the loaded shortcuts. The callback reads
    // m_enabled through this, so the registry must not outlive the test object.
    std::unique_ptr<ShortcutRegistry> makeRegistry()
    {
        auto registry = std::make_unique<ShortcutRegistry>(platform().createHotKeys(),
                                                           [this](int a) { return m_enabled[a]; });
        registry->loadShortcuts();
        registry->registerHotkeys();
        return registry;
    }

    std::unique_ptr<TemporaryHome> m_home;
    // Indexed directly by action number; entry 0 only fills the gap below action 1.
    std::array<bool, 4> m_enabled{};
    bool m_layoutChanged = false;
};

QTEST_MAIN(GlobalHotKeysTest)
#include "tst_globalhotkeys.moc"

/*
 * Drives a ShortcutRegistry against a fake hot key service and checks which combinations it holds,
 * what titles it shows and what it writes to Preferences. Before each test, and each data row,
 * init builds a new home, fake and registry. Most tests then call loadShortcuts, followed by
 * registerHotkeys, and act through the registry or the fake. The tests set the fake's fields to
 * simulate refusals or a missing handler, and flip m_enabled to switch tools off.
 */
#include "Preferences.h"
#include "ShortcutRegistry.h"
#include "TemporaryHome.h"

#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include "FakeHotKeys.h"
#include "KeyInput.h"

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// Event flags as passed to recordShortcutForAction. The service uses a different encoding:
// kCommand | kOption becomes 2304, kCommand | kControl becomes 4352 and kCommand | kShift becomes
// 768. In titles kCommand reads Ctrl, kOption Alt and kControl Super.
constexpr std::uint32_t kCommand = 1u << 20, kOption = 1u << 19, kControl = 1u << 18, kShift = 1u << 17;

} // namespace

// Actions are numbered 1 to 3: action 1 is the clipboard shortcut, 2 the screenshot and 3 the
// tools, as the stored keys and help lines below show.
class ShortcutRegistryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so flags or recordings
    // changed by one case do not reach the next.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        m_enabled = {true, true, true, true};
        auto fake = std::make_unique<FakeHotKeys>();
        // The pointer is taken before the move because the registry then owns the fake. It stays
        // usable only as long as that registry lives.
        m_fake = fake.get();
        // The callback reads m_enabled at the time of the call, so a test can change a flag after
        // the registry is built.
        m_registry =
            std::make_unique<ShortcutRegistry>(std::move(fake), [this](int a) { return m_enabled[a]; });
    }

    void firstLaunchRegistersTheDefaults()
    {
        m_registry->loadShortcuts();
        m_registry->registerHotkeys();
        QVERIFY(m_fake->holds(8, 2304));
        QVERIFY(m_fake->holds(0, 4352));
        QVERIFY(m_fake->holds(38, 4352));
        QCOMPARE(m_registry->shortcutTitleForAction(1), u"Ctrl+Alt+C"_s);
        QCOMPARE(m_registry->shortcutTitleForAction(2), u"Super+Ctrl+A"_s);
        QCOMPARE(m_registry->shortcutTitleForAction(3), u"Super+Ctrl+J"_s);
        for (int a = 1; a <= 3; ++a)
            QVERIFY(!m_registry->shortcutIsUnavailableForAction(a));
    }

    void takenCombinationIsUnavailable()
    {
        // Must be in place before registerHotkeys, which is when the fake is asked for the
        // combination.
        m_fake->takenElsewhere.insert({0, 4352});
        m_registry->loadShortcuts();
        m_registry->registerHotkeys();
        QVERIFY(m_registry->shortcutIsUnavailableForAction(2));
        QVERIFY(!m_registry->shortcutIsUnavailableForAction(1));
        // A refused shortcut keeps its combination and title; only its availability changes.
        QCOMPARE(m_registry->shortcutTitleForAction(2), u"Super+Ctrl+A"_s);
    }

    void noHandlerMeansNothingRegistersOrRecords()
    {
        // With no handler and no manual help text, recording is refused as well;
        // manualBindingFollowsTheRecordedKeys shows that a help text makes it succeed.
        m_fake->installable = false;
        m_registry->loadShortcuts();
        m_registry->registerHotkeys();
        QVERIFY(m_fake->active.isEmpty());
        QVERIFY(m_registry->shortcutIsUnavailableForAction(1));
        QVERIFY(!m_registry->recordShortcutForAction(1, 9, kCommand | kOption));
    }

    // A desktop service answers later: a refusal makes the shortcut unavailable, and a combination
    // the user chose in the desktop's own settings is the one shown and stored.
    void laterAnswersAreFollowed()
    {
        m_registry->loadShortcuts();
        m_registry->registerHotkeys();
        QSignalSpy changed(m_registry.get(), &ShortcutRegistry::registrationsChanged);
        // Handles are read after registration, and the clipboard one is kept so that it can be
        // replayed once the registry has dropped it.
        const HotKeyService::Handle screenshot = m_registry->shortcut(2).reference;
        const HotKeyService::Handle clipboard = m_registry->shortcut(1).reference;

        m_fake->settle(screenshot, false);
        QVERIFY(m_registry->shortcutIsUnavailableForAction(2));
        QCOMPARE(m_registry->shortcutTitleForAction(2), u"Super+Ctrl+A"_s);

        // The service answers with key 40 instead of the requested 8, under the same modifiers, so
        // the title moves from C to K and the stored code follows.
        m_fake->settle(clipboard, true, 40, 2304);
        QCOMPARE(m_registry->shortcutTitleForAction(1), u"Ctrl+Alt+K"_s);
        QVERIFY(!m_registry->shortcutIsUnavailableForAction(1));
        QCOMPARE(Preferences::shared().integerValue(u"VozaVidudHotKeyCode"_s), 40);
        // One signal for the refusal and one for the changed combination.
        QCOMPARE(changed.count(), 2);

        // An answer for a handle given up meanwhile changes nothing.
        m_registry->clearShortcutForAction(1);
        // Calls the callback directly with the old handle. Were it accepted, key 9 would replace
        // the Not Set title.
        m_fake->onSettled({clipboard, true, 9, 2304});
        QCOMPARE(m_registry->shortcutTitleForAction(1), u"Not Set"_s);
    }

    // Where the desktop binds keys itself, nothing registers, a recording is kept for the lines the
    // settings window shows, and those lines follow the enabled tools' recorded combinations.
    void manualBindingFollowsTheRecordedKeys()
    {
        m_fake->installable = false;
        m_fake->manualHelp = u"bind these"_s;
        m_registry->loadShortcuts();
        m_registry->registerHotkeys();
        // Each line after the help text has the form option=code/modifiers, using the service's
        // modifier encoding rather than event flags.
        QCOMPARE(m_registry->manualBindingHelp(),
                 u"bind these\n--toggle=8/2304\n--screenshot=0/4352\n--tools=38/4352"_s);

        QVERIFY(m_registry->recordShortcutForAction(1, 40, kCommand | kShift));
        QVERIFY(m_fake->active.isEmpty());
        QCOMPARE(Preferences::shared().integerValue(u"VozaVidudHotKeyCode"_s), 40);
        // Switching off action 2 drops its line without any further call on the registry, so the
        // text is built from the current flags on each request.
        m_enabled[2] = false;
        QCOMPARE(m_registry->manualBindingHelp(), u"bind these\n--toggle=40/768\n--tools=38/4352"_s);
    }

    void manualHelpIsEmptyWhereShortcutsRegister()
    {
        m_fake->manualHelp = u"bind these"_s;
        m_registry->loadShortcuts();
        m_registry->registerHotkeys();
        QVERIFY(m_registry->manualBindingHelp().isEmpty());
    }

    void disablingAToolReleasesItsShortcut()
    {
        m_registry->loadShortcuts();
        m_registry->registerHotkeys();
        m_enabled[2] = false;
        m_registry->updateShortcutRegistrationForAction(2);
        QVERIFY(!m_fake->holds(0, 4352));
        // Unavailable means refused by the service, so a shortcut released because its tool is off
        // does not count.
        QVERIFY(!m_registry->shortcutIsUnavailableForAction(2));
        QCOMPARE(m_registry->shortcutTitleForAction(2), u"Super+Ctrl+A"_s);
        m_enabled[2] = true;
        m_registry->updateShortcutRegistrationForAction(2);
        QVERIFY(m_fake->holds(0, 4352));
    }

    // action, key code, event flags → accepted, and the clipboard shortcut's title afterwards.
    void recording_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("code");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("clipboardTitle");
        QTest::newRow("new combination") << 1 << 9 << uint(kCommand | kShift) << true << u"Ctrl+Shift+V"_s;
        QTest::newRow("another action's combination")
            << 1 << 0 << uint(kCommand | kControl) << false << u"Ctrl+Alt+C"_s;
        QTest::newRow("own combination again")
            << 1 << 8 << uint(kCommand | kOption) << true << u"Ctrl+Alt+C"_s;
        QTest::newRow("taken by another program")
            << 1 << 7 << uint(kCommand | kOption) << false << u"Ctrl+Alt+C"_s;
        // Bits 16 and 23 lie outside the four modifier constants, so only kCommand survives and
        // the title is plain Ctrl+V.
        QTest::newRow("other flags are dropped")
            << 1 << 9 << uint(kCommand | (1u << 16) | (1u << 23)) << true << u"Ctrl+V"_s;
        // Codes from KeysymBase upwards carry a keysym: 0xe9 is é, shown in upper case in the
        // title.
        QTest::newRow("a key without an ANSI code, by its keysym")
            << 1 << int(ShortcutKeyCode::KeysymBase + 0xe9) << uint(kCommand) << true << u"Ctrl+É"_s;
        QTest::newRow("screenshot takes the clipboard's")
            << 2 << 8 << uint(kCommand | kOption) << false << u"Ctrl+Alt+C"_s;
    }
    void recording()
    {
        QFETCH(int, action);
        QFETCH(int, code);
        QFETCH(uint, flags);
        QFETCH(bool, accepted);
        QFETCH(QString, clipboardTitle);
        // Takes key 7 with 2304 for the row about another program; the defaults use keys 8, 0 and
        // 38, so they still register.
        m_fake->takenElsewhere.insert({7, 2304});
        m_registry->loadShortcuts();
        m_registry->registerHotkeys();
        const auto before = m_fake->active;
        const int callsBefore = m_fake->registerCalls;

        QCOMPARE(m_registry->recordShortcutForAction(action, std::uint32_t(code), flags), accepted);
        QCOMPARE(m_registry->shortcutTitleForAction(1), clipboardTitle);
        if (!accepted) {
            // A refused recording must leave the earlier registrations in force, including the one
            // it tried to replace.
            QCOMPARE(m_fake->active.size(), before.size());
            QVERIFY(m_fake->holds(8, 2304));
            QVERIFY(m_fake->holds(0, 4352));
        }
        // Recording the combination already held succeeds without asking the service again.
        if (QTest::currentDataTag() == QByteArray("own combination again"))
            QCOMPARE(m_fake->registerCalls, callsBefore);
        if (accepted && action == 1) {
            const auto modifiers = ShortcutRegistry::hotKeyModifiersFromEventFlags(flags);
            QVERIFY(m_fake->holds(std::uint32_t(code), modifiers));
            QCOMPARE(Preferences::shared().integerValue(u"VozaVidudHotKeyCode"_s), code);
            QCOMPARE(Preferences::shared().integerValue(u"VozaVidudHotKeyModifiers"_s), qint64(modifiers));
            // Still three: the new registration replaces the action's old one instead of adding to
            // it.
            QCOMPARE(m_fake->active.size(), 3);
        }
    }

    void recordingForADisabledToolStoresButDoesNotHold()
    {
        m_registry->loadShortcuts();
        m_registry->registerHotkeys();
        m_enabled[3] = false;
        m_registry->updateShortcutRegistrationForAction(3);
        // Accepted and stored although the tool is off; the service is not given the combination.
        QVERIFY(m_registry->recordShortcutForAction(3, 40, kCommand | kControl));
        QVERIFY(!m_fake->holds(40, 4352));
        QCOMPARE(m_registry->shortcutTitleForAction(3), u"Super+Ctrl+K"_s);
        QCOMPARE(Preferences::shared().integerValue(u"DeveloperToolsHotKeyCode"_s), 40);
    }

    void clearing()
    {
        m_registry->loadShortcuts();
        m_registry->registerHotkeys();
        QSignalSpy saved(m_registry.get(), &ShortcutRegistry::clipboardShortcutSaved);
        m_registry->clearShortcutForAction(1);
        QCOMPARE(saved.count(), 1);
        QVERIFY(!m_fake->holds(8, 2304));
        QCOMPARE(m_registry->shortcutTitleForAction(1), u"Not Set"_s);
        QVERIFY(!m_registry->shortcutIsUnavailableForAction(1));
        // Zero modifiers mark a cleared shortcut, while the key code keeps its old value of 8.
        // Action 2 can then take 8 with 2304, since the stored pair is 8 with 0.
        QCOMPARE(Preferences::shared().integerValue(u"VozaVidudHotKeyModifiers"_s), 0);
        QCOMPARE(Preferences::shared().integerValue(u"VozaVidudHotKeyCode"_s), 8);
        // A cleared action matches only a combination without modifiers.
        QVERIFY(m_registry->recordShortcutForAction(2, 8, kCommand | kOption));
    }

    void pressesDispatchUnlessRecordingTakesThem()
    {
        m_registry->loadShortcuts();
        m_registry->registerHotkeys();
        QSignalSpy triggered(m_registry.get(), &ShortcutRegistry::triggered);
        m_fake->press(0, 4352);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(triggered.at(0).at(0).toInt(), 2);

        // Returning true consumes the press. Action 2 is swallowed here and action 3 passes
        // through, so the total goes from one to two and the second entry is 3.
        m_registry->handleShortcutWhileRecording = [](int action) { return action == 2; };
        m_fake->press(0, 4352);
        m_fake->press(38, 4352);
        QCOMPARE(triggered.count(), 2);
        QCOMPARE(triggered.at(1).at(0).toInt(), 3);
    }

private:
    // Members are destroyed in reverse order, so the registry goes before the flags its callback
    // reads and before the home.
    std::unique_ptr<TemporaryHome> m_home;
    std::array<bool, 4> m_enabled{};
    // Not owned; the registry holds the fake.
    FakeHotKeys *m_fake = nullptr;
    std::unique_ptr<ShortcutRegistry> m_registry;
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ShortcutRegistryTest)
#include "tst_shortcutregistry.moc"

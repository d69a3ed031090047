/*
 * Drives the settings window with simulated clicks and keys and checks its controls and the calls
 * it makes on its delegate. Fixture joins a SettingsPanel to MemoryDelegate, which runs the real
 * ShortcutRegistry on FakeHotKeys, so a recorded key goes from the window through the delegate to
 * the registry and returns as a button title. Tests that must prepare the fake before registration
 * wire the parts by hand, and the last one uses an AppController. Preferences, locale and theme
 * belong to the whole process, so init() and cleanup() reset them around each test.
 */
#include "ActivationPolicy.h"
#include "AppController.h"
#include "ApplicationTheme.h"
#include "ClipboardStore.h"
#include "GVAccessibilityDisplay.h"
#include "GVPanelStyle.h"
#include "GVPanelSurfaceView.h"
#include "GVSurfaceView.h"
#include "Preferences.h"
#include "QueuePanel.h"
#include "SettingsPanel.h"
#include "ShortcutRegistry.h"
#include "TemporaryHome.h"
#include "settings/ColorWell.h"
#include "settings/RecessedButton.h"
#include "settings/SettingsContent.h"
#include "settings/ToneLabel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QUuid>
#include <QtTest>

#include "FakeHotKeys.h"
#include "KeyInput.h"

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

QString k(const char *key)
{
    return QString::fromLatin1(key);
}

// The application controller's side of the settings window, in memory, with the real shortcut
// logic behind the shortcut operations.
class MemoryDelegate : public SettingsPanelDelegate
{
public:
    // The registry owns the service, and the raw pointer of the same name stays behind so that
    // tests can prepare and press keys. In the initialisers hotKeys means the parameter, not the
    // member. Loading and registering wait for the body because the lambda reads tools, which is
    // declared after shortcuts and is not constructed before then. Keys put into takenElsewhere
    // ahead of this constructor are refused at this first registration; later ones matter only
    // when a shortcut is registered anew.
    explicit MemoryDelegate(FakeHotKeys *hotKeys = new FakeHotKeys)
        : hotKeys(hotKeys), shortcuts(std::unique_ptr<HotKeyService>(hotKeys),
                                      [this](int action) { return tools.value(action, true); })
    {
        shortcuts.loadShortcuts();
        shortcuts.registerHotkeys();
    }

    // Connects both directions and must run before a tool is switched, since setToolEnabled() uses
    // panel. The hook shows the window a registered hot key first; while a recording takes the
    // press, no tool starts. The lambda keeps a reference, so the panel has to outlive any further
    // hot key press.
    void attach(SettingsPanel &settings)
    {
        panel = &settings;
        settings.setDelegate(this);
        shortcuts.handleShortcutWhileRecording = [&settings](int action) {
            return settings.handleRegisteredShortcut(action);
        };
    }

    bool toolIsEnabledForAction(int action) const override { return tools.value(action, true); }
    // The new state is stored first because the registry asks for it while it updates the
    // registration, and the refresh comes last so that the window reads the outcome. The flag is
    // logged as a number: switching off action 1 gives "tool 1 0".
    void setToolEnabled(bool enabled, int action) override
    {
        log << u"tool %1 %2"_s.arg(action).arg(enabled);
        tools[action] = enabled;
        shortcuts.updateShortcutRegistrationForAction(action);
        panel->refreshTools();
    }
    QString shortcutTitleForAction(int action) const override
    {
        return shortcuts.shortcutTitleForAction(action);
    }
    bool shortcutIsUnavailableForAction(int action) const override
    {
        return shortcuts.shortcutIsUnavailableForAction(action);
    }
    void clearShortcutForAction(int action) override { shortcuts.clearShortcutForAction(action); }
    bool recordShortcutForAction(int action, std::uint32_t keyCode, std::uint32_t flags) override
    {
        log << u"record %1 %2 %3"_s.arg(action).arg(keyCode).arg(flags, 0, 16);
        return shortcuts.recordShortcutForAction(action, keyCode, flags);
    }
    bool shortcutKeyIsAvailable(std::uint32_t keyCode) const override
    {
        return shortcuts.shortcutKeyIsAvailable(keyCode);
    }
    QString shortcutBindingHelp() const override { return shortcuts.manualBindingHelp(); }
    bool isPreferenceEnabled(int preference) const override { return preferences.value(preference); }
    // A preference that was never set reads as off, so the first toggle turns it on. A real
    // delegate may refuse a change; launchAtLoginSwitch() plays that case by setting the value
    // back.
    void togglePreference(int preference) override
    {
        log << u"toggle %1"_s.arg(preference);
        preferences[preference] = !preferences.value(preference);
    }
    qint64 clipboardHistoryLimit() const override { return limit; }
    void setClipboardHistoryLimit(qint64 value) override
    {
        log << u"limit %1"_s.arg(value);
        limit = value;
    }
    void settingsPanelDidClose(SettingsPanel &) override { ++closed; }

    FakeHotKeys *hotKeys;
    ShortcutRegistry shortcuts;
    SettingsPanel *panel = nullptr;
    QHash<int, bool> tools;
    QHash<int, bool> preferences;
    qint64 limit = 200;
    int closed = 0;
    QStringList log;
};

InfoDictionary testInfo()
{
    InfoDictionary info;
    info.identifier = u"test.gorvina."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    info.name = u"Gorvina"_s;
    info.shortVersion = u"1.0"_s;
    return info;
}

// An event service key alone is enough for the usage statistics switch, so tests that read
// preferenceButtons[1] start from this.
InfoDictionary analyticsInfo()
{
    InfoDictionary info = testInfo();
    info.analyticsAppKey = u"A-TEST-KEY"_s;
    return info;
}

// A settings window on screen and active, wired to an in-memory delegate.
struct Fixture
{
    // The delegate is attached before the window is shown, so the controls start with its values.
    // The beep is replaced by a counter that refers to this object, which is why a Fixture must
    // stay where it was built.
    explicit Fixture(const InfoDictionary &info = testInfo()) : settings(nullptr, info)
    {
        delegate.attach(settings);
        settings.setBeep([this] { ++beeps; });
        settings.show();
    }

    const SettingsControls &c() const { return settings.controls(); }
    QWidget *focus() const
    {
        QWidget *focused = QApplication::focusWidget();
        return focused ? focused : settings.window();
    }
    RecessedButton *shortcutButton(int action) const { return c().shortcutButtons.at(action); }

    // Declared before settings, so it is destroyed after the window that points to it.
    MemoryDelegate delegate;
    SettingsPanel settings;
    int beeps = 0;
};

// Renders the widget into an image instead of reading the screen, so windows lying above do not
// matter. The image counts device pixels, so the point matches widget coordinates at a scale
// factor of 1.
QColor pixel(QWidget *window, QPoint at)
{
    return window->grab().toImage().pixelColor(at);
}

} // namespace

class SettingsPanelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The controller keeps its history and autostart entry under the XDG folders.
        m_xdg.emplace(TemporaryHome::Environment);
        QVERIFY(m_xdg->isValid());
    }

    // Gives each test and each data row its own preferences. The locale is set again because
    // chineseTexts() changes it, and the compared texts and the grouping in "10,000" depend on it.
    // With motion reduced, colours and states can be compared right after an action.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        QLocale::setDefault(QLocale(u"en_US"_s));
        GVAccessibilityDisplay::shared().setReduceMotion(true);
    }

    // Runs after the test's own objects are gone. The theme is application-wide, so a test that
    // ends in dark appearance, as panelColours() does, would otherwise colour the next one.
    void cleanup()
    {
        applyApplicationTheme(ThemeSystem);
        QApplication::closeAllWindows();
    }

    // Actions 1, 2 and 3 are the clipboard, the screenshot and the JSON and text tools, whose
    // shortcuts start as Ctrl+Alt+C, Super+Ctrl+A and Super+Ctrl+J. A title of "Press Shortcut"
    // marks a row whose keys leave the recording running. In the other rows it has ended, and the
    // title is the new shortcut, "Not Set" or, after a cancel or a refusal, the old one. A hint
    // about a missing modifier is not shown as an error.
    void recording_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("error");

        const QString press = u"Press Shortcut"_s;
        const QString idle = u"Click a button to change its shortcut."_s;
        const QString include = u"Include Super or Ctrl in the shortcut."_s;
        const QString inUse = u"This shortcut is already in use."_s;
        // Qt Test presses each modifier before the key itself, so a row such as Ctrl+Shift+V also
        // shows that the modifiers' own presses do not end a recording.
        const auto keys = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTestEventList list;
            list.addKeyClick(key, modifiers);
            return list;
        };

        QTest::newRow("ctrl-shift-V stores Ctrl+Shift+V")
            << 1 << keys(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier) << u"Ctrl+Shift+V"_s << idle
            << false;
        QTest::newRow("super-alt-J stores Super+Alt+J")
            << 3 << keys(Qt::Key_J, Qt::MetaModifier | Qt::AltModifier) << u"Super+Alt+J"_s << idle << false;
        QTest::newRow("ctrl-Q is recorded, the application does not quit")
            << 2 << keys(Qt::Key_Q, Qt::ControlModifier) << u"Ctrl+Q"_s << idle << false;
        // A hot key on V alone would swallow ordinary typing, so the recording goes on and asks
        // for a modifier. Alt and Shift together do not count either, as the next row shows.
        QTest::newRow("V alone needs Super or Ctrl") << 1 << keys(Qt::Key_V) << press << include << false;
        QTest::newRow("alt-shift-V needs Super or Ctrl")
            << 1 << keys(Qt::Key_V, Qt::AltModifier | Qt::ShiftModifier) << press << include << false;
        QTest::newRow("a modifier on its own waits for the key")
            << 1 << keys(Qt::Key_Control, Qt::ControlModifier) << press
            << u"Include Super or Ctrl. Esc to cancel, Backspace or Delete to clear."_s << false;
        QTest::newRow("escape cancels") << 1 << keys(Qt::Key_Escape) << u"Ctrl+Alt+C"_s << idle << false;
        QTest::newRow("ctrl-escape cancels too")
            << 1 << keys(Qt::Key_Escape, Qt::ControlModifier) << u"Ctrl+Alt+C"_s << idle << false;
        QTest::newRow("backspace clears") << 1 << keys(Qt::Key_Backspace) << u"Not Set"_s << idle << false;
        QTest::newRow("delete clears") << 2 << keys(Qt::Key_Delete) << u"Not Set"_s << idle << false;
        // Backspace clears only on its own. With Ctrl it is recorded like another key, and with
        // Shift it is turned down for want of Super or Ctrl, which leaves the recording running.
        QTest::newRow("ctrl-backspace is a combination")
            << 1 << keys(Qt::Key_Backspace, Qt::ControlModifier) << u"Ctrl+Backspace"_s << idle << false;
        QTest::newRow("shift-backspace needs Super or Ctrl")
            << 1 << keys(Qt::Key_Backspace, Qt::ShiftModifier) << press << include << false;
        // The combination belongs to another action here and to another program in the next row.
        // Both give the same error, end the recording and put the old title back.
        QTest::newRow("the screenshot's Super+Ctrl+A is refused for the clipboard")
            << 1 << keys(Qt::Key_A, Qt::ControlModifier | Qt::MetaModifier) << u"Ctrl+Alt+C"_s << inUse
            << true;
        QTest::newRow("a combination another program holds is refused")
            << 1 << keys(Qt::Key_K, Qt::ControlModifier) << u"Ctrl+Alt+C"_s << inUse << true;
        // This row and the next both send Qt::Key_8 with Ctrl, and the keypad flag is the only
        // difference, so the recording must look at it to tell KP_8 from 8.
        QTest::newRow("ctrl-keypad-8 is the keypad key")
            << 1 << keys(Qt::Key_8, Qt::ControlModifier | Qt::KeypadModifier) << u"Ctrl+KP_8"_s << idle
            << false;
        QTest::newRow("ctrl-8 is the main-row key")
            << 1 << keys(Qt::Key_8, Qt::ControlModifier) << u"Ctrl+8"_s << idle << false;
        QTest::newRow("ctrl-insert") << 2 << keys(Qt::Key_Insert, Qt::ControlModifier) << u"Ctrl+Insert"_s
                                     << idle << false;
        QTest::newRow("ctrl-F13") << 3 << keys(Qt::Key_F13, Qt::ControlModifier) << u"Ctrl+F13"_s << idle
                                  << false;
        QTest::newRow("ctrl-ö of a German layout")
            << 1 << keys(Qt::Key_Odiaeresis, Qt::ControlModifier) << u"Ctrl+Ö"_s << idle << false;
        QTest::newRow("super-shift-é of a French layout")
            << 2 << keys(Qt::Key_Eacute, Qt::MetaModifier | Qt::ShiftModifier) << u"Super+Shift+É"_s << idle
            << false;
        const QString unusable = u"This key cannot be used in a shortcut."_s;
        // recording() puts F21 among the fake's missing keys. Unlike a missing modifier this ends
        // the recording, since a further modifier could not make the key usable.
        QTest::newRow("a key missing from the keyboard map")
            << 1 << keys(Qt::Key_F21, Qt::ControlModifier) << u"Ctrl+Alt+C"_s << unusable << true;
        QTest::newRow("a key that sends no symbol")
            << 1 << keys(Qt::Key_VolumeUp, Qt::ControlModifier) << u"Ctrl+Alt+C"_s << unusable << true;
        // The check for a shortcut in use must leave out the action being recorded, or confirming
        // the present shortcut would be refused as a clash with itself.
        QTest::newRow("the own combination again is kept")
            << 1 << keys(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier) << u"Ctrl+Alt+C"_s << idle
            << false;
    }

    void recording()
    {
        QFETCH(int, action);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, title);
        QFETCH(QString, status);
        QFETCH(bool, error);

        Fixture f;
        // The default shortcuts are registered by now, so this entry can only refuse a combination
        // recorded later. Command stands for Ctrl here and Control for Super, as the Super+Ctrl+J
        // of shortcutTitles() shows.
        f.delegate.hotKeys->takenElsewhere.insert({40, HotKeyModifier::Command});     // Ctrl+K
        f.delegate.hotKeys->missingKeys.insert(ShortcutKeyCode::KeysymBase + 0xffd2); // F21
        // An application shortcut that the recording must keep from firing.
        QAction quit(f.settings.window());
        quit.setShortcut(QKeySequence(u"Ctrl+Q"_s));
        f.settings.window()->addAction(&quit);
        QSignalSpy quitSpy(&quit, &QAction::triggered);
        // The window has to be active first: keys and shortcuts depend on it, and losing
        // activation ends a recording, as recordingEnds() checks.
        QVERIFY(QTest::qWaitForWindowActive(f.settings.window()));

        QTest::mouseClick(f.shortcutButton(action), Qt::LeftButton);
        QCOMPARE(f.settings.recordingAction(), action);
        QCOMPARE(f.shortcutButton(action)->text(), u"Press Shortcut"_s);
        keys.simulate(f.focus());

        QCOMPARE(f.shortcutButton(action)->text(), title);
        QCOMPARE(f.c().statusLabel->text(), status);
        QCOMPARE(f.c().statusLabel->tone() == ToneLabel::Tone::Error, error);
        QCOMPARE(f.settings.recordingAction() != 0, title == u"Press Shortcut"_s);
        QCOMPARE(quitSpy.count(), 0);
        if (title != u"Press Shortcut"_s)
            QCOMPARE(f.delegate.shortcuts.shortcutTitleForAction(action), title);
        // The other buttons keep their own shortcuts throughout.
        for (int other : {1, 2, 3}) {
            if (other != action)
                QCOMPARE(f.shortcutButton(other)->text(), f.delegate.shortcuts.shortcutTitleForAction(other));
        }
    }

    // A recording takes the window's keys for itself, so after Escape they must go back to the
    // field. The digits arrive as the text 75, and the log without a "record" entry proves that
    // neither they nor the Escape were offered as a shortcut.
    void keysReachTheWindowAgainAfterRecording()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.settings.window()));
        QTest::mouseClick(f.shortcutButton(1), Qt::LeftButton);
        QTest::keyClick(f.focus(), Qt::Key_Escape);
        f.c().historyLimitField->setFocus();
        f.c().historyLimitField->clear();
        QTest::keyClicks(f.c().historyLimitField, u"75"_s);
        QCOMPARE(f.c().historyLimitField->text(), u"75"_s);
        QCOMPARE(f.delegate.log.filter(u"record"_s), QStringList());
    }

    void registeredHotKeyWhileRecording_data()
    {
        QTest::addColumn<int>("recording");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<bool>("toolStarts");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("error");

        QTest::newRow("the recorded tool's own hot key keeps it")
            << 1 << 1 << false << u"Click a button to change its shortcut."_s << false;
        QTest::newRow("another tool's hot key is in use")
            << 1 << 2 << false << u"This shortcut is already in use."_s << true;
        QTest::newRow("without a recording the tool starts")
            << 0 << 2 << true << u"Click a button to change its shortcut."_s << false;
    }

    void registeredHotKeyWhileRecording()
    {
        QFETCH(int, recording);
        QFETCH(int, pressed);
        QFETCH(bool, toolStarts);
        QFETCH(QString, status);
        QFETCH(bool, error);

        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.settings.window()));
        QSignalSpy triggered(&f.delegate.shortcuts, &ShortcutRegistry::triggered);
        if (recording)
            QTest::mouseClick(f.shortcutButton(recording), Qt::LeftButton);
        const ShortcutRegistry::Shortcut &hotKey = f.delegate.shortcuts.shortcut(pressed);
        // Plays the hot key service reporting a registered key, which is not a key event sent to
        // the window. The press must end a running recording even where the shortcut is refused,
        // and it may emit triggered() only when nothing is being recorded.
        f.delegate.hotKeys->press(hotKey.code, hotKey.modifiers);

        QCOMPARE(triggered.count(), toolStarts ? 1 : 0);
        QCOMPARE(f.settings.recordingAction(), 0);
        QCOMPARE(f.c().statusLabel->text(), status);
        QCOMPARE(f.c().statusLabel->tone() == ToneLabel::Tone::Error, error);
        QCOMPARE(f.shortcutButton(1)->text(), u"Ctrl+Alt+C"_s);
    }

    void recordingEnds_data()
    {
        QTest::addColumn<QString>("by");
        QTest::newRow("another window becoming active") << u"focus"_s;
        QTest::newRow("a tool switch") << u"tool"_s;
        QTest::newRow("showing the window again") << u"show"_s;
    }

    // Each way out must drop the recording without changing the shortcut: the button returns to
    // the stored Super+Ctrl+A and the status line to its idle text.
    void recordingEnds()
    {
        QFETCH(QString, by);
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.settings.window()));
        QTest::mouseClick(f.shortcutButton(2), Qt::LeftButton);
        QWidget other;
        if (by == u"focus") {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else if (by == u"tool") {
            QTest::mouseClick(f.c().toolButtons[0], Qt::LeftButton);
            // Button index 0 stands for action 1, and the click turns it off, hence the 1 and the
            // 0. The recording was for action 2, so switching a different tool ends it as well.
            QCOMPARE(f.delegate.log, QStringList{u"tool 1 0"_s});
            QVERIFY(!f.c().toolButtons[0]->isChecked());
        } else {
            f.settings.show();
        }
        QCOMPARE(f.settings.recordingAction(), 0);
        QCOMPARE(f.shortcutButton(2)->text(), u"Super+Ctrl+A"_s);
        QCOMPARE(f.c().statusLabel->text(), u"Click a button to change its shortcut."_s);
    }

    void shortcutTitles()
    {
        auto *hotKeys = new FakeHotKeys;
        // Entered before the delegate is built, because its constructor registers the shortcuts
        // and Super+Ctrl+J has to be refused right then.
        hotKeys->takenElsewhere.insert(
            {38, HotKeyModifier::Command | HotKeyModifier::Control}); // Super+Ctrl+J
        MemoryDelegate delegate(hotKeys);
        delegate.tools[2] = false;
        delegate.shortcuts.updateShortcutRegistrationForAction(2);
        SettingsPanel settings(nullptr, testInfo());
        delegate.attach(settings);
        settings.show();
        // Registered; switched off (not unavailable); refused at registration.
        QCOMPARE(settings.controls().shortcutButtons.at(1)->text(), u"Ctrl+Alt+C"_s);
        QCOMPARE(settings.controls().shortcutButtons.at(2)->text(), u"Super+Ctrl+A"_s);
        QCOMPARE(settings.controls().shortcutButtons.at(3)->text(), u"Super+Ctrl+J (Unavailable)"_s);
        QCOMPARE(settings.controls().toolButtons[1]->isChecked(), false);
        QCOMPARE(settings.controls().toolButtons[2]->isChecked(), true);
    }

    // Where the desktop binds the keys itself, the window shows how, for the recorded keys, and a new
    // recording changes the lines at once.
    void manualBindingHelpFollowsRecording()
    {
        auto *hotKeys = new FakeHotKeys;
        // With nothing installable no hot key registers, which is why the recorded shortcut below
        // carries "(Unavailable)" although it is stored.
        hotKeys->installable = false;
        hotKeys->manualHelp = u"bind these"_s;
        MemoryDelegate delegate(hotKeys);
        SettingsPanel settings(nullptr, testInfo());
        delegate.attach(settings);
        settings.show();
        QVERIFY(QTest::qWaitForWindowActive(settings.window()));
        const ToneLabel *help = settings.controls().shortcutHelpLabel;
        QVERIFY(help->isVisible());
        // After the first line, the help gives a switch with the code and modifiers of its
        // shortcut. The default Ctrl+Alt+C appears as 8/2304; once Ctrl+Shift+K is recorded the
        // code is 40, the same K as in recording(), and the modifiers are 768.
        QVERIFY2(help->text().startsWith(u"bind these\n--toggle=8/2304\n"_s), qPrintable(help->text()));

        QTest::mouseClick(settings.controls().shortcutButtons.at(1), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(settings.controls().shortcutButtons.at(1)->text(), u"Ctrl+Shift+K (Unavailable)"_s);
        QVERIFY2(help->text().contains(u"--toggle=40/768"_s), qPrintable(help->text()));
    }

    void noBindingHelpWhereShortcutsRegister()
    {
        Fixture f;
        QVERIFY(!f.c().shortcutHelpLabel->isVisible());
        QVERIFY(f.c().shortcutHelpLabel->text().isEmpty());
    }

    // The limit runs from 1 to 10000, both included. A refused entry leaves the stored 200, puts
    // it back in the field and beeps once. Grouping is accepted on input and added on display, so
    // 10000 typed without it is shown as 10,000 in the en_US locale.
    void historyLimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressReturn");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");

        QTest::newRow("1 is the lowest limit") << u"1"_s << false << qint64(1) << u"1"_s << 0;
        QTest::newRow("10000 is the highest limit")
            << u"10000"_s << true << qint64(10000) << u"10,000"_s << 0;
        QTest::newRow("grouped digits") << u"10,000"_s << false << qint64(10000) << u"10,000"_s << 0;
        QTest::newRow("0 is refused") << u"0"_s << false << qint64(200) << u"200"_s << 1;
        QTest::newRow("10001 is refused") << u"10001"_s << true << qint64(200) << u"200"_s << 1;
        QTest::newRow("a negative number is refused") << u"-5"_s << false << qint64(200) << u"200"_s << 1;
        QTest::newRow("text is refused") << u"many"_s << true << qint64(200) << u"200"_s << 1;
        QTest::newRow("a fraction is refused") << u"12.5"_s << false << qint64(200) << u"200"_s << 1;
        QTest::newRow("nothing is refused") << QString() << false << qint64(200) << u"200"_s << 1;
    }

    void historyLimit()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pressReturn);
        QFETCH(qint64, stored);
        QFETCH(QString, shown);
        QFETCH(int, beeps);

        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.settings.window()));
        QLineEdit *field = f.c().historyLimitField;
        QCOMPARE(field->text(), u"200"_s);
        field->setFocus();
        field->selectAll();
        // The field is emptied by hand because typing an empty string sends no keys; without this
        // the row with nothing typed would submit the old 200.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        if (pressReturn)
            QTest::keyClick(field, Qt::Key_Return);
        else
            QTest::mouseClick(f.c().applyButton, Qt::LeftButton);

        QCOMPARE(f.delegate.limit, stored);
        QCOMPARE(field->text(), shown);
        QCOMPARE(f.beeps, beeps);
        // The field gives up focus after a refused entry as well as after an accepted one.
        QVERIFY(!field->hasFocus());
    }

    // A limit of 0 means that none was stored, which the field shows as the default 50. It cannot
    // come from typing, since historyLimit() checks that 0 is refused.
    void unsetHistoryLimitShowsTheDefault()
    {
        Fixture f;
        f.delegate.limit = 0;
        f.settings.refreshTools();
        QCOMPARE(f.c().historyLimitField->text(), u"50"_s);
    }

    // Follows the slider from 0 to its end at 80 and back. Blur can only be switched while the
    // panel is transparent, but the disabled box keeps showing the stored choice.
    void blurNeedsTransparency()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.settings.window()));
        GVPanelStyle &style = *f.settings.panelStyle();
        QSlider *slider = f.c().transparencySlider;
        QCOMPARE(style.transparency(), 0.0);
        QVERIFY(!f.c().blurToggle->isEnabled());
        QVERIFY(f.c().blurToggle->isChecked());

        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(style.transparency(), 1.0);
        QCOMPARE(f.c().transparencyLabel->text(), u"1%"_s);
        QVERIFY(f.c().blurToggle->isEnabled());

        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(style.transparency(), 80.0);
        QCOMPARE(f.c().transparencyLabel->text(), u"80%"_s);
        QTest::mouseClick(f.c().blurToggle, Qt::LeftButton);
        QCOMPARE(style.blur(), false);

        QTest::keyClick(slider, Qt::Key_Home);
        QCOMPARE(style.transparency(), 0.0);
        QVERIFY(!f.c().blurToggle->isEnabled());

        // A change made elsewhere reaches the controls through the style's announcement.
        style.setTransparency(40);
        QCOMPARE(slider->value(), 40);
        QCOMPARE(f.c().transparencyLabel->text(), u"40%"_s);
        QVERIFY(f.c().blurToggle->isEnabled());
        QVERIFY(!f.c().blurToggle->isChecked());
    }

    void panelColours()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.settings.window()));
        GVPanelStyle &style = *f.settings.panelStyle();
        f.c().palettePicker->setFocus();
        QTest::keyClick(f.c().palettePicker, Qt::Key_Down);
        QTest::keyClick(f.c().palettePicker, Qt::Key_Down);
        QCOMPARE(style.palette(), qint64(GVPanelStyle::Mint));
        QCOMPARE(f.c().colorWell->color(), QColor(0xEDF7F2));

        QTest::mouseClick(f.c().colorWell, Qt::LeftButton);
        QColorDialog *dialog = f.c().colorWell->dialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // Accepting the dialog does two things: it stores the colour for the present appearance
        // and moves the palette to Custom. The dark colour keeps 0x20242B, which the well shows
        // once the theme turns dark.
        dialog->setCurrentColor(QColor(0x336699));
        dialog->accept();
        QCOMPARE(style.palette(), qint64(GVPanelStyle::Custom));
        QCOMPARE(f.c().palettePicker->currentIndex(), int(GVPanelStyle::Custom));
        QCOMPARE(style.customColorForAppearance(GVAppearance::Light), QColor(0x336699));
        QCOMPARE(style.customColorForAppearance(GVAppearance::Dark), QColor(0x20242B));

        // In dark appearance the well edits the dark colour and leaves the light one alone.
        applyApplicationTheme(ThemeDark);
        QCOMPARE(f.c().colorWell->color(), QColor(0x20242B));
        QTest::mouseClick(f.c().colorWell, Qt::LeftButton);
        f.c().colorWell->dialog()->setCurrentColor(QColor(0x112233));
        f.c().colorWell->dialog()->accept();
        QCOMPARE(style.customColorForAppearance(GVAppearance::Dark), QColor(0x112233));
        QCOMPARE(style.customColorForAppearance(GVAppearance::Light), QColor(0x336699));

        // Resetting changes the palette but not the theme, so the well shows the default of the
        // dark appearance.
        QTest::mouseClick(f.c().resetButton, Qt::LeftButton);
        QCOMPARE(style.palette(), qint64(GVPanelStyle::SystemDefault));
        QCOMPARE(f.c().palettePicker->currentIndex(), 0);
        QCOMPARE(f.c().colorWell->color(), QColor(0x20242B));
    }

    // The event service needs only its key, while the reporting library counts as configured only
    // with both its id and its address.
    void usageStatisticsRow_data()
    {
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<QString>("rumAppId");
        QTest::addColumn<QString>("rumConfigAddress");
        QTest::addColumn<bool>("present");

        QTest::newRow("no analytics") << QString() << QString() << QString() << false;
        QTest::newRow("event service key") << u"A-KEY"_s << QString() << QString() << true;
        QTest::newRow("reporting library fully configured")
            << QString() << u"rum-id"_s << u"https://rum"_s << true;
        QTest::newRow("reporting library without an address")
            << QString() << u"rum-id"_s << QString() << false;
        QTest::newRow("reporting library without an id")
            << QString() << QString() << u"https://rum"_s << false;
    }

    void usageStatisticsRow()
    {
        QFETCH(QString, appKey);
        QFETCH(QString, rumAppId);
        QFETCH(QString, rumConfigAddress);
        QFETCH(bool, present);

        InfoDictionary info = testInfo();
        info.analyticsAppKey = appKey;
        info.rumAppId = rumAppId;
        info.rumConfigAddress = rumConfigAddress;
        Fixture f(info);
        // A second window without analytics gives the height to compare with, so the test need not
        // know the heights of the other rows.
        SettingsPanel without(nullptr, testInfo());

        const QList<QCheckBox *> &switches = f.c().preferenceButtons;
        QCOMPARE(switches.size(), present ? 2 : 1);
        QCOMPARE(switches[0]->text(), u"Launch at Login"_s);
        if (present) {
            QCOMPARE(switches[1]->text(), u"Send Usage Statistics and Crash Diagnostics"_s);
            QTest::mouseClick(switches[1], Qt::LeftButton);
            QCOMPARE(f.delegate.log, QStringList{u"toggle 1"_s});
            QVERIFY(switches[1]->isChecked());
        }
        // The extra row adds the switch's own height and 12 points of spacing; without the row
        // both windows must be equally high.
        const int extra = present ? switches[1]->sizeHint().height() + 12 : 0;
        QCOMPARE(f.settings.window()->height(), without.window()->height() + extra);
        // The card ends 20 points above the window's bottom edge.
        QCOMPARE(f.c().card->geometry().bottom() + 1 + 20, f.settings.window()->height());
    }

    void launchAtLoginSwitch()
    {
        Fixture f;
        QCheckBox *login = f.c().preferenceButtons[0];
        QVERIFY(!login->isChecked());
        QTest::mouseClick(login, Qt::LeftButton);
        QCOMPARE(f.delegate.log, QStringList{u"toggle 0"_s});
        QVERIFY(login->isChecked());
        // A refused change shows the real state again.
        f.delegate.preferences[0] = false;
        f.settings.refreshPreferences();
        QVERIFY(!login->isChecked());
    }

    void layout()
    {
        Fixture f(analyticsInfo());
        const SettingsControls &c = f.c();
        QCOMPARE(f.settings.window()->width(), 560);
        QCOMPARE(c.card->geometry(), QRect(20, 20, 520, c.card->height()));
        QCOMPARE(c.themePicker->width(), 220);
        // The colour row is as wide as the theme picker above it: 172 for the list, a gap of 8 and
        // 40 for the well.
        QCOMPARE(c.palettePicker->width() + 8 + c.colorWell->width(), 220);
        QCOMPARE(c.colorWell->size(), QSize(40, 24));
        QCOMPARE(c.transparencyLabel->width(), 40);
        QCOMPARE(c.historyLimitField->width(), 90);
        for (const auto &[action, button] : c.shortcutButtons) {
            QCOMPARE(button->width(), 154);
            // Trailing edge of the stack: 18 inside the card.
            QCOMPARE(button->mapTo(c.card, QPoint(button->width(), 0)).x(), 520 - 18);
        }
        // One control from each row, in reading order. Positions are taken relative to the card so
        // that controls with different parents can be compared, and each must lie strictly below
        // the one before.
        const QList<QWidget *> topToBottom{
            c.themePicker,    c.palettePicker,        c.transparencySlider,  c.blurToggle,
            c.toolButtons[0], c.toolButtons[1],       c.toolButtons[2],      c.historyLimitField,
            c.statusLabel,    c.preferenceButtons[0], c.preferenceButtons[1]};
        for (qsizetype i = 1; i < topToBottom.size(); ++i)
            QVERIFY2(topToBottom[i]->mapTo(c.card, QPoint()).y() >
                         topToBottom[i - 1]->mapTo(c.card, QPoint()).y(),
                     qPrintable(u"row %1"_s.arg(i)));
        QCOMPARE(c.shortcutButtons.at(1)->accessibleName(), u"Open Clipboard Shortcut"_s);
        QCOMPARE(c.shortcutButtons.at(3)->toolTip(), u"JSON & Text Panel"_s);
        QCOMPARE(c.palettePicker->accessibleName(), u"Panel Color Scheme"_s);
        QCOMPARE(c.colorWell->accessibleName(), u"Custom Panel Color"_s);
        QCOMPARE(c.transparencySlider->accessibleName(), u"Panel Transparency"_s);
        QCOMPARE(c.historyLimitField->accessibleName(), u"Clipboard History Limit"_s);
        QCOMPARE(f.settings.window()->windowTitle(), u"Gorvina Settings"_s);
        // "&" in a title is text, not the mark of an Alt shortcut.
        for (QAbstractButton *button : f.settings.window()->findChildren<QAbstractButton *>())
            QVERIFY2(QKeySequence::mnemonic(button->text()).isEmpty(), qPrintable(button->text()));
    }

    // What the desktop does not allow ends the card, one line each; offscreen there is no desktop
    // to report on.
    void desktopLimitationsEndTheCard()
    {
        // Both contents are built with the same second argument, so the notes alone account for
        // the difference in height checked at the end.
        QWidget plain;
        const SettingsControls without = buildSettingsContent(&plain, false);
        QVERIFY(without.desktopNotes.isEmpty());
        Fixture f(analyticsInfo());
        QVERIFY(f.c().desktopNotes.isEmpty());

        QWidget window;
        const QStringList lines{u"Copies are seen only with focus."_s, u"No automatic pasting."_s};
        const SettingsControls c = buildSettingsContent(&window, false, lines);
        window.resize(SettingsWindowWidth, settingsWindowHeight(c));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(c.desktopNotes.size(), 2);
        QCOMPARE(c.desktopNotes[0]->text(), lines[0]);
        QCOMPARE(c.desktopNotes[1]->text(), lines[1]);
        QVERIFY(c.desktopNotes[0]->mapTo(c.card, QPoint()).y() >
                c.preferenceButtons[0]->mapTo(c.card, QPoint()).y());
        QVERIFY(settingsWindowHeight(c) > settingsWindowHeight(without));
    }

    void chineseTexts()
    {
        // Set before the window is built, so that texts chosen at construction are Chinese too.
        // init() puts English back for the next test.
        QLocale::setDefault(QLocale(u"zh_CN"_s));
        auto *hotKeys = new FakeHotKeys;
        hotKeys->takenElsewhere.insert({38, HotKeyModifier::Command | HotKeyModifier::Control});
        MemoryDelegate delegate(hotKeys);
        SettingsPanel settings(nullptr, analyticsInfo());
        delegate.attach(settings);
        settings.show();
        QVERIFY(QTest::qWaitForWindowActive(settings.window()));
        const SettingsControls &c = settings.controls();
        QCOMPARE(settings.window()->windowTitle(), u"Gorvina 设置"_s);
        QCOMPARE(c.themePicker->itemText(0), u"跟随系统"_s);
        QCOMPARE(c.shortcutButtons.at(1)->accessibleName(), u"打开剪贴板快捷键"_s);
        QCOMPARE(c.shortcutButtons.at(3)->text(), u"Super+Ctrl+J（不可用）"_s);
        QCOMPARE(c.preferenceButtons[1]->text(), u"发送使用统计与崩溃诊断"_s);
        QCOMPARE(c.statusLabel->text(), u"点击按钮修改快捷键。"_s);

        QTest::mouseClick(c.shortcutButtons.at(1), Qt::LeftButton);
        QCOMPARE(c.shortcutButtons.at(1)->text(), u"请按下快捷键"_s);
        QCOMPARE(c.statusLabel->text(),
                 u"按含 Super 或 Ctrl 的组合键，Esc 取消，Backspace 或 Delete 清除。"_s);
        // V alone leaves the recording running, so the next key still belongs to it. That one is
        // the screenshot's Super+Ctrl+A and is refused.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V);
        QCOMPARE(c.statusLabel->text(), u"需要包含 Super 或 Ctrl。"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier | Qt::MetaModifier);
        QCOMPARE(c.statusLabel->text(), u"这个快捷键已被占用。"_s);
    }

    // Moves the theme from System to Dark, then to Light and back to System, and looks at places
    // that have to learn of it: the settings window's pixels, a plain widget, the open clipboard
    // panel and the saved preference.
    void themeReachesOpenWindows()
    {
        TemporaryHome home;
        ClipboardStore store(home.historyFolder());
        store.load();
        QueuePanel panel(store);
        panel.setPasteEventsTrusted([] { return true; });
        const QColor desktopWindow = QApplication::palette().color(QPalette::Window);
        panel.show();
        QWidget plain;
        plain.show();
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.settings.window()));
        const SettingsControls &c = f.c();
        QWidget *window = f.settings.window();
        const QPoint canvasPoint(5, 5);
        // Close to the card's left edge, where its own fill is read and not a control. The canvas
        // point at 5,5 lies outside the card, which starts 20 points in.
        const QPoint cardPoint(c.card->x() + 6, c.card->y() + c.card->height() / 2);
        QCOMPARE(pixel(window, canvasPoint), QColor(0xF5F7FA));
        QCOMPARE(pixel(window, cardPoint), QColor(0xFFFFFF));

        c.themePicker->setFocus();
        QTest::keyClick(c.themePicker, Qt::Key_Down);
        QTest::keyClick(c.themePicker, Qt::Key_Down);
        QCOMPARE(c.themePicker->currentText(), u"Dark"_s);
        QCOMPARE(Preferences::shared().integerValue(k(PreferenceKey::AppearanceTheme)), qint64(ThemeDark));
        QVERIFY(GVApplicationAppearance() == GVAppearance::Dark);
        QCOMPARE(pixel(window, canvasPoint), QColor(0x181C22));
        QCOMPARE(pixel(window, cardPoint), QColor(0x20242B));
        // These checks wait, as widgets may take up a new palette only once the event loop runs.
        QTRY_VERIFY(plain.palette().color(QPalette::Window).lightnessF() < 0.5);
        QTRY_VERIFY(c.blurToggle->palette().color(QPalette::WindowText).lightnessF() > 0.5);
        QCOMPARE(c.colorWell->color(), QColor(0x20242B));
        // The clipboard panel's tint and content follow at once.
        QCOMPARE(panel.surface()->tintView()->fillColor().light.rgb(), QColor(0x20242B).rgb());
        for (QWidget *content : panel.surface()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QCOMPARE(GVEffectiveAppearance(content), GVAppearance::Dark);

        QTest::keyClick(c.themePicker, Qt::Key_Up);
        QVERIFY(GVApplicationAppearance() == GVAppearance::Light);
        QCOMPARE(pixel(window, cardPoint), QColor(0xFFFFFF));

        QTest::keyClick(c.themePicker, Qt::Key_Up);
        QCOMPARE(c.themePicker->currentText(), u"System"_s);
        QVERIFY(!GVApplicationAppearance());
        QCOMPARE(QApplication::palette().color(QPalette::Window), desktopWindow);
        QTRY_COMPARE(plain.palette().color(QPalette::Window), desktopWindow);
        QCOMPARE(GVEffectiveAppearance(window), GVSystemAppearance());
        // rgb() leaves out the alpha, so the panel's transparency does not affect the comparison.
        QCOMPARE(panel.surface()->tintView()->fillColor().light.rgb(),
                 GVPanelStyle::paletteColor(0, GVSystemAppearance()).rgb());
        panel.hide();
    }

    // A stored value outside the known themes counts as System, both for the application and in
    // the picker. 7 is such a value, and 2 is Dark.
    void storedThemeOutOfRangeFollowsTheDesktop()
    {
        Preferences::shared().setValue(k(PreferenceKey::AppearanceTheme), 7);
        applySavedApplicationTheme();
        QVERIFY(!GVApplicationAppearance());
        Fixture f;
        QCOMPARE(f.c().themePicker->currentIndex(), 0);
        Preferences::shared().setValue(k(PreferenceKey::AppearanceTheme), 2);
        applySavedApplicationTheme();
        QVERIFY(GVApplicationAppearance() == GVAppearance::Dark);
        f.settings.show();
        QCOMPARE(f.c().themePicker->currentIndex(), 2);
    }

    // Closing only hides the window: the panel object lives on, tells the delegate once and can be
    // shown again. While the window is open the application counts as a regular one.
    void closingTellsTheDelegate()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.settings.window()));
        QCOMPARE(applicationActivationPolicy(), ActivationPolicy::Regular);
        QVERIFY(f.settings.window()->close());
        QCOMPARE(f.delegate.closed, 1);
        QVERIFY(!f.settings.window()->isVisible());
        f.settings.show();
        QVERIFY(f.settings.window()->isVisible());
    }

    // Runs the window against an AppController, so that the calls which MemoryDelegate answers in
    // memory reach the status menu, the registry and the stored preferences.
    void controllerServesTheSettingsWindow()
    {
        auto *hotKeys = new FakeHotKeys;
        AppController controller(testInfo(), std::unique_ptr<HotKeyService>(hotKeys));
        QVERIFY(controller.applicationDidFinishLaunching({}));
        SettingsPanel *settings = controller.settings();
        QVERIFY(settings);
        QCOMPARE(settings->delegate(), static_cast<SettingsPanelDelegate *>(&controller));

        QAction *item = nullptr;
        for (QAction *action : controller.statusMenu()->actions()) {
            if (action->text() == u"Settings"_s)
                item = action;
        }
        QVERIFY(item);
        item->trigger();
        QVERIFY(QTest::qWaitForWindowActive(settings->window()));
        QCOMPARE(applicationActivationPolicy(), ActivationPolicy::Regular);

        // The screenshot hot key pressed while the clipboard's shortcut is recorded starts nothing.
        QSignalSpy triggered(controller.shortcuts(), &ShortcutRegistry::triggered);
        QTest::mouseClick(settings->controls().shortcutButtons.at(1), Qt::LeftButton);
        // Code 0 with these modifiers is Super+Ctrl+A, the screenshot's own shortcut. Action 1 is
        // being recorded, so the press is refused as a clash and must not start the tool.
        hotKeys->press(0, HotKeyModifier::Command | HotKeyModifier::Control);
        QCOMPARE(triggered.count(), 0);
        QCOMPARE(settings->controls().statusLabel->text(), u"This shortcut is already in use."_s);

        // A tool switch goes to the controller, which stores it, releases the hot key and refreshes.
        QCheckBox *screenshot = settings->controls().toolButtons[1];
        QTest::mouseClick(screenshot, Qt::LeftButton);
        // The key stores the opposite of the switch: an unticked box is saved as true.
        QVERIFY(Preferences::shared().boolValue(k(PreferenceKey::ScreenshotDisabled)));
        QVERIFY(!controller.shortcuts()->isRegistered(2));
        QVERIFY(!screenshot->isChecked());

        QVERIFY(settings->window()->close());
        // The regular policy lasts only while the window is open; closing it must make the
        // application an accessory again.
        QCOMPARE(applicationActivationPolicy(), ActivationPolicy::Accessory);
    }

private:
    // Lives as long as the whole test object, while m_home is replaced before each test. It is
    // declared first, so it is destroyed last.
    std::optional<TemporaryHome> m_xdg;
    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_MAIN(SettingsPanelTest)
#include "tst_settingspanel.moc"

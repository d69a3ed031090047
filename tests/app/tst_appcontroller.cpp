/*
 * Drives a whole AppController, without the rest of the program, through launch, the status menu,
 * the tool switches, shortcut loading and one preference. Each test gets a fresh temporary home
 * for its preferences and then builds its own controller. Stored values must be written before the
 * controller launches, because launching is what loads and migrates them. Results are read back
 * from the controller's titles and signals, from its windows and from the shared Preferences,
 * which shows both the live state and what would survive a restart.
 */
#include "AppController.h"
#include "ClipboardStore.h"
#include "GVDeveloperTools.h"
#include "GVToolsPanel.h"
#include "Preferences.h"
#include "SettingsPanel.h"
#include "TemporaryHome.h"
#include "settings/RecessedButton.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

#include "FakeHotKeys.h"

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// Each call makes a new random identifier, so no two controllers present themselves under the same
// one. The name and version stay fixed because menu titles such as "About Gorvina" are compared
// literally.
InfoDictionary testInfo()
{
    InfoDictionary info;
    info.identifier = u"test.gorvina."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    info.name = u"Gorvina"_s;
    info.shortVersion = u"1.0"_s;
    return info;
}

// Preference keys are plain C strings, while Preferences takes a QString.
QString k(const char *key)
{
    return QString::fromLatin1(key);
}

// Lists what a user would see, in order: hidden actions are left out and a visible separator
// becomes "-". The tests call menuWillOpen() first, since that brings the titles and the
// visibility up to date.
QStringList visibleTitles(const QMenu &menu)
{
    QStringList titles;
    for (QAction *a : menu.actions()) {
        if (a->isVisible())
            titles << (a->isSeparator() ? u"-"_s : a->text());
    }
    return titles;
}

} // namespace

// Runs init() before every test function and every data row, so no row sees preferences that an
// earlier one stored.
class AppControllerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        // Titles are compared as English text, and chineseTitles() changes the default locale, so
        // it is set again for every test.
        QLocale::setDefault(QLocale(u"en_US"_s));
    }

    void launchWritesTheLaunchLine()
    {
        AppController controller(testInfo());
        QVERIFY(controller.applicationDidFinishLaunching({}));
        const QString line = controller.launchLine();
        // The launch line is Chinese even under the en_US locale set in init(). Only its start and
        // end are compared, because the path between them depends on the temporary home.
        QVERIFY(line.startsWith(u"Gorvina 已启动。快捷键 Ctrl+Alt+C。自动粘贴: 不可用。历史目录: "_s));
        QVERIFY(line.endsWith(u"/DidoZidad\n"_s));
        // Launching has already created the images folder inside the history folder.
        QVERIFY(QDir(controller.store()->supportDirectoryPath()).exists(u"images"_s));
    }

    void statusMenu()
    {
        AppController controller(testInfo());
        QVERIFY(controller.applicationDidFinishLaunching({}));
        QMenu *menu = controller.statusMenu();
        QVERIFY(menu);
        controller.menuWillOpen();
        // The offscreen platform has no XTest, so auto-paste is unavailable and the hint shows.
        QCOMPARE(visibleTitles(*menu),
                 (QStringList{u"Open Clipboard"_s, u"Capture Screenshot"_s, u"-"_s, u"Format JSON…"_s,
                              u"Compare JSON…"_s, u"Compare Text…"_s, u"-"_s, u"Settings"_s,
                              u"About Gorvina"_s, u"Allow Accessibility…"_s, u"-"_s, u"Quit"_s}));
        // Switching the tools off takes their items out of the menu at the next menuWillOpen(),
        // which is why it is called again before the titles are read.
        controller.setToolEnabled(false, ClipboardTool);
        controller.setToolEnabled(false, DeveloperTools);
        controller.setToolEnabled(false, ScreenshotTool);
        controller.menuWillOpen();
        QVERIFY(!visibleTitles(*menu).contains(u"Open Clipboard"_s));
        QVERIFY(!visibleTitles(*menu).contains(u"Capture Screenshot"_s));
        QVERIFY(!visibleTitles(*menu).contains(u"Format JSON…"_s));
    }

    void toolSwitchesGateThePanel()
    {
        AppController controller(testInfo());
        QVERIFY(controller.applicationDidFinishLaunching({}));
        QSignalSpy requests(&controller, &AppController::panelRequested);
        controller.showPanel();
        QCOMPARE(requests.count(), 1);
        // The one panel opening has moved the paste generation from 0 to 1.
        QCOMPARE(controller.pasteGeneration(), 1u);

        controller.setToolEnabled(false, ClipboardTool);
        // The preference holds the opposite of the switch: true means the tool is off, so a
        // missing key leaves the clipboard tool on.
        QVERIFY(Preferences::shared().boolValue(k(PreferenceKey::ClipboardDisabled)));
        QVERIFY(!controller.toolIsEnabledForAction(ClipboardTool));
        // With the tool off neither call may emit panelRequested, so the count stays at the 1 from
        // before.
        controller.showPanel();
        controller.togglePanel();
        QCOMPARE(requests.count(), 1);

        controller.setToolEnabled(true, ClipboardTool);
        QVERIFY(!Preferences::shared().boolValue(k(PreferenceKey::ClipboardDisabled)));
        // NoTool is not a real tool and reports itself as disabled even while the clipboard tool
        // is on.
        QVERIFY(!controller.toolIsEnabledForAction(NoTool));
    }

    // Once switched off, the tools window stays closed whichever way it is asked for, even after it
    // was opened before; switched on again, the same way opens it.
    void toolsSwitchHoldsAtEveryEntryPoint_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("hot key and --tools") << 0;
        QTest::newRow("the panel's JSON / Text button") << 1;
        QTest::newRow("the status menu's items") << 2;
    }

    void toolsSwitchHoldsAtEveryEntryPoint()
    {
        QFETCH(int, entry);
        AppController controller(testInfo());
        QVERIFY(controller.applicationDidFinishLaunching({}));
        // Opens the tools window by the way the data row names, so the same steps check all three.
        const auto open = [&] {
            if (entry == 0)
                controller.toggleDeveloperTools();
            else if (entry == 1)
                controller.queuePanelDidRequestDeveloperTools(*controller.panel());
            else
                controller.showDeveloperTool(1);
        };
        // The window is opened once before the switch goes off, so that the test covers a window
        // that already exists and not just one that was never made.
        controller.showDeveloperTool(0);
        QVERIFY(controller.developerTools());
        // The pointer is kept because developerTools() returns null while the tool is off. The
        // window itself is only hidden, and the last check expects this same window to be shown
        // again.
        QWidget *window = controller.developerTools()->window();
        QVERIFY(window->isVisible());

        controller.setToolEnabled(false, DeveloperTools);
        QVERIFY(!window->isVisible());
        open();
        QVERIFY(!window->isVisible());
        QCOMPARE(controller.developerTools(), nullptr);

        controller.setToolEnabled(true, DeveloperTools);
        open();
        QVERIFY(window->isVisible());
    }

    void aKeyboardMapWithoutTheKeyShowsTheShortcutUnavailable()
    {
        auto hotKeys = std::make_unique<FakeHotKeys>();
        // The controller takes ownership of the hot keys, so a plain pointer is kept to steer the
        // fake. It is valid for as long as the controller lives.
        FakeHotKeys *fake = hotKeys.get();
        AppController controller(testInfo(), std::move(hotKeys));
        QVERIFY(controller.applicationDidFinishLaunching({}));
        QMenu *menu = controller.statusMenu();
        QVERIFY(menu);
        controller.showSettings();
        QPushButton *button = controller.settings()->controls().shortcutButtons.at(ScreenshotTool);
        QCOMPARE(button->text(), u"Super+Ctrl+A"_s);

        // Takes key code 0, the one the screenshot shortcut uses, out of the keyboard map. The
        // settings button must change at once, without being reopened.
        fake->changeKeyboardMap({0});
        QCOMPARE(button->text(), u"Super+Ctrl+A (Unavailable)"_s);
        // An unavailable shortcut is marked on the settings button but simply left out of the menu
        // title. The clipboard shortcut uses another key and keeps its title.
        controller.menuWillOpen();
        QVERIFY(visibleTitles(*menu).contains(u"Capture Screenshot"_s));
        QVERIFY(visibleTitles(*menu).contains(u"Open Clipboard  Ctrl+Alt+C"_s));

        // An empty list means no key is missing, so the shortcut must be registered again: 4352 is
        // 4096 (Super) + 256 (Ctrl), with key code 0.
        fake->changeKeyboardMap({});
        QCOMPARE(button->text(), u"Super+Ctrl+A"_s);
        QVERIFY(fake->holds(0, 4352));
        controller.menuWillOpen();
        QVERIFY(visibleTitles(*menu).contains(u"Capture Screenshot  Super+Ctrl+A"_s));
    }

    void showArgumentOpensThePanelShortlyAfterLaunch()
    {
        AppController controller(testInfo());
        QSignalSpy requests(&controller, &AppController::panelRequested);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(controller.applicationDidFinishLaunching({u"gorvina"_s, u"--show"_s}));
        // The panel must not open from within the launch call itself; the request comes later from
        // the event loop.
        QCOMPARE(requests.count(), 0);
        QVERIFY(requests.wait(2000));
        // Sets a lower bound on the delay, so that opening on the very next turn of the event loop
        // would fail too.
        QVERIFY(clock.elapsed() >= 290);
    }

    // code, modifiers stored (−1: key absent), migrated flag → title after loading, stored modifiers.
    void shortcutLoading_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("migrated");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("storedModifiers");
        // With nothing stored the default shortcut applies, and loading writes no modifiers key of
        // its own.
        QTest::newRow("fresh installation") << -1 << -1 << false << u"Ctrl+Alt+C"_s << -1;
        // 768 is 256 (Ctrl) + 512 (Shift). Without the migrated flag it is replaced by 2304, which
        // is 256 + 2048 (Alt).
        QTest::newRow("old default moves once") << 8 << 768 << false << u"Ctrl+Alt+C"_s << 2304;
        // The same stored values as in the row above, but the flag says the move is done, so
        // Ctrl+Shift+C counts as the user's own choice.
        QTest::newRow("chosen after migration stays") << 8 << 768 << true << u"Ctrl+Shift+C"_s << 768;
        // A code without modifiers is not a complete shortcut, so code 9 is ignored and the
        // default is shown.
        QTest::newRow("only the code key present") << 9 << -1 << false << u"Ctrl+Alt+C"_s << -1;
        // Modifiers of 0 mean that the shortcut was cleared. This differs from a missing key,
        // which gives the default.
        QTest::newRow("cleared") << 8 << 0 << true << u"Not Set"_s << 0;
        // 6144 is 4096 (Super) + 2048 (Alt).
        QTest::newRow("space with control and option") << 49 << 6144 << true << u"Super+Alt+Space"_s << 6144;
        // A key code without a known name is shown by its number.
        QTest::newRow("unnamed key") << 10 << 256 << true << u"Ctrl+Key 10"_s << 256;
    }
    void shortcutLoading()
    {
        QFETCH(int, code);
        QFETCH(int, modifiers);
        QFETCH(bool, migrated);
        QFETCH(QString, title);
        QFETCH(int, storedModifiers);
        Preferences &prefs = Preferences::shared();
        // Negative values leave the key out altogether. Everything is stored before the controller
        // exists, since launching reads it.
        if (code >= 0)
            prefs.setValue(k(PreferenceKey::ClipboardHotKeyCode), code);
        if (modifiers >= 0)
            prefs.setValue(k(PreferenceKey::ClipboardHotKeyModifiers), modifiers);
        if (migrated)
            prefs.setValue(k(PreferenceKey::ShortcutMigrated), true);

        AppController controller(testInfo());
        QVERIFY(controller.applicationDidFinishLaunching({}));
        QCOMPARE(controller.shortcutTitle(), title);
        // The flag is set after every launch, even when there was nothing to move, so a later
        // choice of the old default is kept.
        QVERIFY(prefs.boolValue(k(PreferenceKey::ShortcutMigrated)));
        QCOMPARE(prefs.contains(k(PreferenceKey::ClipboardHotKeyModifiers)), storedModifiers >= 0);
        if (storedModifiers >= 0)
            QCOMPARE(prefs.integerValue(k(PreferenceKey::ClipboardHotKeyModifiers)), storedModifiers);
        // What is stored for the clipboard shortcut must not affect the shortcuts of the other
        // tools.
        QCOMPARE(controller.shortcutTitleForAction(ScreenshotTool), u"Super+Ctrl+A"_s);
        QCOMPARE(controller.shortcutTitleForAction(DeveloperTools), u"Super+Ctrl+J"_s);
    }

    void chineseTitles()
    {
        // The locale is changed before the controller is built, so that its titles and its menu
        // are made in Chinese.
        QLocale::setDefault(QLocale(u"zh_CN"_s));
        Preferences::shared().setValue(k(PreferenceKey::ClipboardHotKeyCode), 49);
        Preferences::shared().setValue(k(PreferenceKey::ClipboardHotKeyModifiers), 6144);
        AppController controller(testInfo());
        QVERIFY(controller.applicationDidFinishLaunching({}));
        // The key name is translated, but the modifier names are not.
        QCOMPARE(controller.shortcutTitle(), u"Super+Alt+空格"_s);
        QCOMPARE(controller.statusMenu()->actions().first()->text(), u"打开剪贴板"_s);
        QLocale::setDefault(QLocale(u"en_US"_s));
    }

    void analyticsPreference()
    {
        AppController controller(testInfo());
        // Analytics counts as on while nothing is stored, because the preference records only that
        // it was disabled.
        QVERIFY(controller.isPreferenceEnabled(AppController::PreferenceAnalytics));
        controller.togglePreference(AppController::PreferenceAnalytics);
        QVERIFY(!controller.isPreferenceEnabled(AppController::PreferenceAnalytics));
        QVERIFY(Preferences::shared().boolValue(k(PreferenceKey::AnalyticsDisabled)));
        // A number that belongs to no preference reads as off.
        QVERIFY(!controller.isPreferenceEnabled(7));
    }

private:
    // Holds the temporary preferences until init() puts a new home in place.
    std::unique_ptr<TemporaryHome> m_home;
};

// Written out instead of using QTEST_MAIN, so that the temporary environment is in place before
// the application object is made. As the first local it is also destroyed last.
int main(int argc, char *argv[])
{
    // The store finds its folder through the XDG variables, which QStandardPaths reads once.
    TemporaryHome home(TemporaryHome::Environment);
    QApplication app(argc, argv);
    AppControllerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appcontroller.moc"

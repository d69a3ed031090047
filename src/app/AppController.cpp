/*
 * Builds the program's parts at launch, connects them, and leads hot keys, menu choices, requests
 * from other launches and panel callbacks to the same few actions. applicationDidFinishLaunching()
 * does the building in a fixed order: the history folder is claimed before the store reads it, and
 * the store exists before the parts that refer to it. Many methods test their pointers because
 * they can be called before that point. Whether a tool is on is read from the preferences each
 * time it is asked, not cached here.
 */
#include "AppController.h"

#include "ActivationPolicy.h"
#include "Analytics.h"
#include "AppLogging.h"
#include "AppPaths.h"
#include "ApplicationTheme.h"
#include "ClipboardController.h"
#include "ClipboardStore.h"
#include "CommandLine.h"
#include "DesktopReport.h"
#include "GVCodeTextView.h"
#include "GVDeveloperTools.h"
#include "GVToolsPanel.h"
#include "InfoDictionary.h"
#include "KeyablePanel.h"
#include "LaunchHandOff.h"
#include "LoginItem.h"
#include "Pasteboard.h"
#include "Permissions.h"
#include "Platform.h"
#include "Preferences.h"
#include "QueuePanel.h"
#include "ScreenshotEntry.h"
#include "ScreenshotUsageReport.h"
#include "SettingsPanel.h"
#include "ShortcutRegistry.h"
#include "ShortcutTitle.h"
#include "SingleInstance.h"
#include "StatusMenu.h"
#include "SystemBeep.h"
#include "TerminalCommandService.h"
#include "UpdateChecker.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace Qt::StringLiterals;

// The icons live in a static library, whose resources are not registered on their own. The
// resource initialiser is declared at global scope, so this must not sit in a namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace gorvina {

namespace {

// Gives a reference to the pointer itself, so the constructor and destructor can assign through
// it.
AppController *&sharedSlot()
{
    static AppController *instance = nullptr;
    return instance;
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

AppController::AppController(const InfoDictionary &info, std::unique_ptr<HotKeyService> hotKeys,
                             QObject *parent)
    : QObject(parent), m_info(info)
{
    // A caller may bring its own hot key service; null selects the platform's.
    if (!hotKeys)
        hotKeys = platform().createHotKeys();
    m_shortcuts = new ShortcutRegistry(
        std::move(hotKeys), [this](int action) { return toolIsEnabledForAction(action); }, this);
    // Presses arrive inside the X event filter; act after it returns.
    connect(m_shortcuts, &ShortcutRegistry::triggered, this, &AppController::performHotKeyAction,
            Qt::QueuedConnection);
    // The settings panel is made only during launch, and this signal may come earlier.
    connect(m_shortcuts, &ShortcutRegistry::registrationsChanged, this, [this] {
        if (m_settings)
            m_settings->refreshShortcuts();
    });
    // The first controller keeps the slot; one made while it lives does not replace it.
    if (!sharedSlot())
        sharedSlot() = this;
}

AppController::~AppController()
{
    // Only the controller in the slot empties it, so the end of another one leaves shared()
    // working.
    if (sharedSlot() == this)
        sharedSlot() = nullptr;
}

AppController *AppController::shared()
{
    return sharedSlot();
}

QString AppController::showPanelNotificationName() const
{
    return m_info.effectiveIdentifier() + u".show"_s;
}

void AppController::performRequest(LaunchChannel::Request request)
{
    // Show leaves an open panel open, while Toggle takes the hot key's path and closes it.
    switch (request) {
    case LaunchChannel::Request::Show:
        showPanel();
        break;
    case LaunchChannel::Request::Toggle:
        qCInfo(lcApp, "clipboard shortcut requested from the command line");
        performHotKeyAction(ClipboardTool);
        break;
    case LaunchChannel::Request::Screenshot:
        qCInfo(lcApp, "screenshot requested from the command line");
        performHotKeyAction(ScreenshotTool);
        break;
    case LaunchChannel::Request::Tools:
        qCInfo(lcApp, "tools window requested from the command line");
        performHotKeyAction(DeveloperTools);
        break;
    case LaunchChannel::Request::Settings:
        // Where no tray shows the status menu, this is the way into the settings.
        qCInfo(lcApp, "settings window requested from the command line");
        showSettings();
        break;
    }
}

bool AppController::proceedWith(const LaunchOutcome &outcome)
{
    if (!outcome.notice.isEmpty())
        std::fputs(outcome.notice.toLocal8Bit().constData(), stderr);
    // Stored even when the launch goes on, so the code is there for the caller whichever way the
    // outcome falls.
    m_launchExitCode = outcome.exitCode;
    return outcome.proceeds;
}

bool AppController::applicationDidFinishLaunching(const QStringList &arguments)
{
    const QString channel = showPanelNotificationName();
    // The bare channel name identifies the running instance; the hand-off also gets the name with
    // a dot added, as a prefix.
    m_launch = std::make_unique<LaunchHandOff>(std::make_unique<SingleInstance>(channel),
                                               CommandLine::parse(arguments), channel + u'.');
    const QString historyFolder = ClipboardStore::supportDirectoryIn(AppPaths::applicationSupportDirectory());
    // Nothing has been built or read when this returns false, so a refused launch does not touch
    // the history. The caller finds the reason in the stored exit code.
    if (!proceedWith(m_launch->claimHistoryFolder(historyFolder)))
        return false;

    GorvinaSetScreenshotUsageReporter(&GorvinaReportScreenshotUsage);

    // Has to come before the launch event further down, which is sent only if the library is
    // running.
    Analytics::startRUM();
    applySavedApplicationTheme();

    // The panel, the clipboard controller and the terminal service are all handed this object by
    // dereferencing the pointer, so it must be made and loaded first.
    m_store = std::make_unique<ClipboardStore>(historyFolder);
    m_store->load();

    m_panel = std::make_unique<QueuePanel>(*m_store);
    m_panel->setDelegate(this);
    m_panel->setPasteEventsTrusted(&GorvinaPasteEventsTrusted);
    connect(m_panel.get(), &QueuePanel::featureUsed, this, &Analytics::reportFeature);
    // When the panel can take keys is worth a line: on Wayland only a window mapped anew gets them.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focused) {
        // The focused window is null when focus leaves the program. Without the first test, that
        // null could equal the handle of a panel that has no native window yet.
        if (focused && m_panel && focused == m_panel->window()->windowHandle())
            qCInfo(lcApp, "the clipboard panel has the keyboard focus");
    });

    m_settings = std::make_unique<SettingsPanel>(nullptr, m_info);
    m_settings->setDelegate(this);
    // Set once the settings panel exists, because the callback uses it without a check.
    m_shortcuts->handleShortcutWhileRecording = [this](int action) {
        return m_settings->handleRegisteredShortcut(action);
    };

    m_clipboard = std::make_unique<ClipboardController>(*m_store, m_pasteGeneration, Pasteboard::general());
    // Both callbacks use the panel without a check, which holds because it was made above.
    m_clipboard->setPanel([this] { return m_panel->isVisible(); }, [this] { m_panel->hide(); });
    // Before anything below turns the event loop: a command may already be waiting.
    m_terminalCommands = std::make_unique<TerminalCommandService>(
        *m_store, *m_clipboard, [this](int action) { return toolIsEnabledForAction(action); });
    // The handler uses the terminal service unchecked, so serving begins only after that object is
    // made.
    m_launch->serveCommands([this](const ChannelCommand &command, const auto &answer) {
        m_terminalCommands->serve(command, answer);
    });
    // The change count is noted whether or not the tool is on; the present content is read only
    // when it is.
    m_clipboard->noteCurrentChangeCount();
    if (toolIsEnabledForAction(ClipboardTool)) {
        m_clipboard->ingestCurrentContent();
        m_clipboard->startMonitoring();
    }
    // The hourly limit is kept in memory, so a restart within the hour tries to send this again.
    Analytics::track(u"app_started"_s);

    // Connected before the shortcuts are loaded and registered, so a signal sent during either
    // step is not missed.
    connect(m_shortcuts, &ShortcutRegistry::clipboardShortcutSaved, this,
            [this] { m_panel->setShortcutTitle(shortcutTitle()); });
    connect(m_shortcuts, &ShortcutRegistry::registrationsChanged, this,
            [this] { m_settings->refreshShortcuts(); });
    m_shortcuts->loadShortcuts();
    m_shortcuts->registerHotkeys();
    // The menu comes before the update check, whose result is passed on only if there is a menu to
    // receive it.
    installStatusMenu();
    checkAvailableUpdate();
    Analytics::reportLaunchToRUM();

    // Requests are served last, when each part that performRequest() may reach has been built. The
    // connection is made first, so that no request is announced without a listener.
    connect(m_launch.get(), &LaunchHandOff::requested, this, &AppController::performRequest);
    m_launch->serveRequests();

    const QByteArray line = launchLine().toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    // Output to a pipe is buffered in blocks; without the flush, a program waiting for this line
    // might not see it until much later.
    std::fflush(stdout);
    if (const QString notice = DesktopReport::startNotice(platform().abilities()); !notice.isEmpty())
        qCWarning(lcApp).noquote() << notice;
    return true;
}

void AppController::applicationWillTerminate()
{
    Analytics::stopRUM();
}

QString AppController::launchLine() const
{
    // All three values go in with one arg() call, so a percent sign in the folder's path is left
    // alone. Without a store the path is empty.
    return u"Gorvina 已启动。快捷键 %1。自动粘贴: %2。历史目录: %3\n"_s.arg(
        shortcutTitle(), GorvinaPasteEventsTrusted() ? u"可用"_s : u"不可用"_s,
        m_store ? m_store->supportDirectoryPath() : QString());
}

QString AppController::shortcutTitleForAction(int action) const
{
    return m_shortcuts->shortcutTitleForAction(action);
}

bool AppController::shortcutIsUnavailableForAction(int action) const
{
    return m_shortcuts->shortcutIsUnavailableForAction(action);
}

void AppController::clearShortcutForAction(int action)
{
    m_shortcuts->clearShortcutForAction(action);
}

bool AppController::recordShortcutForAction(int action, std::uint32_t keyCode, std::uint32_t modifierFlags)
{
    return m_shortcuts->recordShortcutForAction(action, keyCode, modifierFlags);
}

bool AppController::shortcutKeyIsAvailable(std::uint32_t keyCode) const
{
    return m_shortcuts->shortcutKeyIsAvailable(keyCode);
}

QString AppController::shortcutBindingHelp() const
{
    return m_shortcuts->manualBindingHelp();
}

// Hot keys and command line requests meet here. It does not ask whether the tool is on, since the
// methods that open something do so themselves. An unknown action does nothing.
void AppController::performHotKeyAction(int action)
{
    if (action == ClipboardTool)
        hotkeyPressed();
    else if (action == ScreenshotTool)
        startScreenshot();
    else if (action == DeveloperTools)
        toggleDeveloperTools();
}

void AppController::hotkeyPressed()
{
    togglePanel();
}

QString AppController::shortcutTitle() const
{
    return shortcutTitleForAction(ClipboardTool);
}

void AppController::installStatusMenu()
{
    // The icons are registered before the menu is constructed, so that anything loading them in
    // the process finds them.
    registerResources();
    m_statusMenu = std::make_unique<StatusMenu>(m_info);
    connect(m_statusMenu.get(), &StatusMenu::aboutToOpen, this, &AppController::menuWillOpen);
    connect(m_statusMenu.get(), &StatusMenu::openClipboardChosen, this, &AppController::showPanel);
    connect(m_statusMenu.get(), &StatusMenu::captureScreenshotChosen, this, &AppController::startScreenshot);
    connect(m_statusMenu.get(), &StatusMenu::developerToolChosen, this, &AppController::showDeveloperTool);
    connect(m_statusMenu.get(), &StatusMenu::settingsChosen, this, &AppController::showSettings);
    // The update checker does not exist yet when this is connected; it is looked up when the entry
    // is chosen, after checkAvailableUpdate() has made it.
    connect(m_statusMenu.get(), &StatusMenu::updateChosen, this,
            [this] { QDesktopServices::openUrl(m_updates->storePageUrl()); });
    connect(m_statusMenu.get(), &StatusMenu::accessibilityChosen, this, &AppController::openAccessibility);
}

QMenu *AppController::statusMenu() const
{
    // Null until installStatusMenu() has run.
    return m_statusMenu ? m_statusMenu->menu() : nullptr;
}

void AppController::checkAvailableUpdate()
{
    // Made on the first call and kept. The result is connected before the first check starts, so
    // an early answer is not lost.
    if (!m_updates) {
        m_updates = new UpdateChecker(m_info, this);
        connect(m_updates, &UpdateChecker::updateAvailableChanged, this, [this](bool available) {
            if (m_statusMenu)
                m_statusMenu->setUpdateAvailable(available);
        });
    }
    m_updates->checkAvailableUpdate();
}

void AppController::menuWillOpen()
{
    if (m_clipboard)
        m_clipboard->rememberFrontApp();
    // Must stay ahead of the refresh: it makes the update checker if there is none, and
    // statusMenuState() uses that pointer without a check.
    checkAvailableUpdate();
    if (m_statusMenu)
        m_statusMenu->refresh(statusMenuState());
}

StatusMenuState AppController::statusMenuState() const
{
    // A shortcut that is saved but not registered gives an empty title, so the menu does not offer
    // keys that would not work.
    const auto registeredShortcut = [this](int action) {
        return m_shortcuts->isRegistered(action) ? shortcutTitleForAction(action) : QString();
    };
    return {.clipboardEnabled = toolIsEnabledForAction(ClipboardTool),
            .screenshotEnabled = toolIsEnabledForAction(ScreenshotTool),
            .developerToolsEnabled = toolIsEnabledForAction(DeveloperTools),
            .clipboardShortcut = registeredShortcut(ClipboardTool),
            .screenshotShortcut = registeredShortcut(ScreenshotTool),
            .updateAvailable = m_updates->updateAvailable(),
            .pasteEventsTrusted = GorvinaPasteEventsTrusted()};
}

void AppController::showPanel()
{
    // A tool switched off or a screenshot in progress leaves everything untouched, including the
    // paste generation and the statistics.
    if (!toolIsEnabledForAction(ClipboardTool) || GorvinaScreenshotIsActive())
        return;
    // Each opening gets a new generation; switching the clipboard tool off raises the number too.
    ++m_pasteGeneration;
    // Asked before the panel is shown, since showing it can take the focus from the field. Null is
    // passed when the tools window has never been made.
    if (m_clipboard)
        m_clipboard->setDeveloperPasteTarget(m_developerTools ? m_developerTools->focusedInput() : nullptr);
    Analytics::track(u"queue_opened"_s);
    // The window in front is where a paste goes; it is known before the panel takes the front.
    if (m_clipboard)
        m_clipboard->rememberFrontApp();
    qCInfo(lcApp, "opening the clipboard panel");
    Q_EMIT panelRequested();
    if (m_panel)
        m_panel->show();
    // A copy not read yet is read once the panel is up: an owner slow to answer holds the read, not
    // the panel, and what it gives lands in the open panel.
    if (m_clipboard)
        QTimer::singleShot(0, m_clipboard.get(), &ClipboardController::pollPasteboard);
    Analytics::reportFeature(u"clipboard_panel_opened"_s);
}

void AppController::startScreenshot()
{
    // The menu or hot-key handler returns first.
    QTimer::singleShot(0, this, [this] {
        // Asked when the timer fires, so a tool switched off in the meantime does not start a
        // capture.
        if (!toolIsEnabledForAction(ScreenshotTool))
            return;
        if (m_panel)
            m_panel->hide();
        GorvinaStartScreenshot();
    });
}

void AppController::togglePanel()
{
    // Closing does not depend on the tool being on; only the way through showPanel() checks that.
    if (m_panel && m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    showPanel();
}

void AppController::queuePanelDidChooseItem(QueuePanel &, const ClipItem &item, bool paste, bool plainText)
{
    if (m_clipboard)
        m_clipboard->choose(item, paste, plainText);
}

void AppController::queuePanelDidDeleteItem(QueuePanel &, const ClipItem &item)
{
    if (!m_store)
        return;
    // Read before the deletion, because the item is a reference and may lie in the very list that
    // is about to change.
    const bool phrase = item.phraseName().has_value();
    const auto count = [this, phrase] {
        return phrase ? m_store->phrases().size() : m_store->items().size();
    };
    // The size before and after tells whether an entry really went: from 5 to 4 is reported, from
    // 5 to 5 is not. The beep is decided separately, by the result of the deletion.
    const qsizetype before = count();
    if (m_store->deleteItem(item) == ClipboardStore::DeleteResult::PhrasesNotSaved)
        systemBeep();
    if (count() < before)
        Analytics::reportFeature(phrase ? u"phrase_deleted"_s : u"clipboard_item_deleted"_s);
}

void AppController::queuePanelDidRequestAccessibility(QueuePanel &)
{
    openAccessibility();
}

QString AppController::queuePanelShortcutTitle(QueuePanel &)
{
    return shortcutTitle();
}

void AppController::queuePanelDidRequestDeveloperTools(QueuePanel &panel)
{
    panel.hide();
    toggleDeveloperTools();
}

GVDeveloperTools *AppController::developerTools()
{
    // The window is kept once made, so the switch is asked here on every way in, not only the first.
    if (!toolIsEnabledForAction(DeveloperTools))
        return nullptr;
    if (!m_developerTools)
        m_developerTools = std::make_unique<GVDeveloperTools>();
    return m_developerTools.get();
}

void AppController::showDeveloperTool(int mode)
{
    if (GVDeveloperTools *tools = developerTools())
        tools->showMode(mode);
}

void AppController::toggleDeveloperTools()
{
    if (GorvinaScreenshotIsActive())
        return;
    GVDeveloperTools *tools = developerTools();
    if (!tools)
        return;
    // A window that is open but behind others is brought up, not closed; only the active one
    // closes.
    if (tools->window()->isActiveWindow())
        tools->close();
    else
        tools->showCurrentMode();
}

void AppController::showSettings()
{
    if (m_settings)
        m_settings->show();
}

void AppController::settingsPanelDidClose(SettingsPanel &)
{
    // Undoes the regular state the settings window takes on while it is open.
    setApplicationActivationPolicy(ActivationPolicy::Accessory);
}

void AppController::openAccessibility()
{
    OpenAccessibilitySettings();
}

bool AppController::toolIsEnabledForAction(int action) const
{
    // Guards the table lookup below, where a value out of range would read past its ends. An
    // unknown action counts as switched off.
    if (!isToolAction(action))
        return false;
    // The preference records that a tool is disabled, hence the negation here and in
    // setToolEnabled().
    return !Preferences::shared().boolValue(key(Tools[static_cast<size_t>(action)].disabledKey));
}

void AppController::setToolEnabled(bool enabled, int action)
{
    // Setting the present state again must not restart monitoring or raise the paste generation.
    if (!isToolAction(action) || enabled == toolIsEnabledForAction(action))
        return;
    // Written before the registration is updated, because the registry asks
    // toolIsEnabledForAction(), which reads this value.
    Preferences::shared().setValue(key(Tools[static_cast<size_t>(action)].disabledKey), !enabled);
    m_shortcuts->updateShortcutRegistrationForAction(action);
    if (action == ClipboardTool && !enabled)
        ++m_pasteGeneration;
    if (action == ClipboardTool && m_clipboard) {
        if (enabled) {
            // Unlike at launch, the present content is not read here; the count is noted before
            // monitoring starts.
            m_clipboard->noteCurrentChangeCount();
            m_clipboard->startMonitoring();
        } else {
            m_clipboard->stopMonitoring();
        }
    }
    if (action == ClipboardTool && !enabled && m_panel)
        m_panel->hide();
    if (action == DeveloperTools && !enabled && m_developerTools)
        m_developerTools->close();
    // Comes last, so the settings show the state after all the changes above.
    if (m_settings)
        m_settings->refreshTools();
}

bool AppController::isPreferenceEnabled(int preference) const
{
    if (preference == PreferenceAnalytics)
        return !Preferences::shared().boolValue(key(PreferenceKey::AnalyticsDisabled));
    // The login item is looked up afresh for each question, so no copy of its state is held here.
    if (preference == PreferenceLaunchAtLogin)
        return LoginItem::forApplication(m_info).isEnabled();
    // An unknown preference reads as off.
    return false;
}

void AppController::togglePreference(int preference)
{
    if (preference == PreferenceAnalytics)
        toggleAnalytics();
    if (preference == PreferenceLaunchAtLogin)
        toggleLaunchAtLogin(LoginItem::forApplication(m_info));
}

void AppController::toggleAnalytics()
{
    const QString disabled = key(PreferenceKey::AnalyticsDisabled);
    const bool wasDisabled = Preferences::shared().boolValue(disabled);
    // The new value has to be stored first: startRUM() reads the same preference and would return
    // at once if it still said disabled.
    Preferences::shared().setValue(disabled, !wasDisabled);
    if (wasDisabled)
        Analytics::startRUM();
    else
        Analytics::stopRUM();
}

qint64 AppController::clipboardHistoryLimit() const
{
    // Zero stands for no store, as before the launch has finished.
    return m_store ? m_store->historyLimit() : 0;
}

void AppController::setClipboardHistoryLimit(qint64 limit)
{
    // Without a store the new limit is dropped, not remembered for later.
    if (m_store)
        m_store->setHistoryLimit(limit);
}

} // namespace gorvina

#include "AppController.h"

#include "ActivationPolicy.h"
#include "Analytics.h"
#include "AppLogging.h"
#include "AppPaths.h"
#include "ApplicationTheme.h"
#include "ClipboardController.h"
#include "ClipboardStore.h"
#include "CommandLine.h"
#include "GVAppearance.h"
#include "GVCodeTextView.h"
#include "GVDeveloperTools.h"
#include "GVToolsPanel.h"
#include "InfoDictionary.h"
#include "Language.h"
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
#include "StatusIconLook.h"
#include "StatusItem.h"
#include "SystemBeep.h"
#include "UpdateChecker.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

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
    if (!hotKeys)
        hotKeys = platform().createHotKeys();
    m_shortcuts = new ShortcutRegistry(
        std::move(hotKeys), [this](int action) { return toolIsEnabledForAction(action); }, this);
    // Presses arrive inside the X event filter; act after it returns.
    connect(m_shortcuts, &ShortcutRegistry::triggered, this, &AppController::performHotKeyAction,
            Qt::QueuedConnection);
    if (!sharedSlot())
        sharedSlot() = this;
}

AppController::~AppController()
{
    if (sharedSlot() == this)
        sharedSlot() = nullptr;
    delete m_menu.data();
}

AppController *AppController::shared()
{
    return sharedSlot();
}

QString AppController::showPanelNotificationName() const
{
    return m_info.effectiveIdentifier() + QStringLiteral(".show");
}

void AppController::performRequest(LaunchChannel::Request request)
{
    switch (request) {
    case LaunchChannel::Request::Show:
        showPanel();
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
    m_launchExitCode = outcome.exitCode;
    return outcome.proceeds;
}

bool AppController::applicationDidFinishLaunching(const QStringList &arguments)
{
    const QString channel = showPanelNotificationName();
    m_launch = std::make_unique<LaunchHandOff>(std::make_unique<SingleInstance>(channel),
                                               CommandLine::parse(arguments), channel + u'.');
    if (!proceedWith(m_launch->claimChannel()))
        return false;
    const QString historyFolder = ClipboardStore::supportDirectoryIn(AppPaths::applicationSupportDirectory());
    if (!proceedWith(m_launch->claimHistoryFolder(historyFolder)))
        return false;

    GorvinaSetScreenshotUsageReporter(&GorvinaReportScreenshotUsage);

    Analytics::startRUM();
    applySavedApplicationTheme();

    m_store = std::make_unique<ClipboardStore>(historyFolder);
    m_store->load();

    m_panel = std::make_unique<QueuePanel>(*m_store);
    m_panel->setDelegate(this);
    m_panel->setPasteEventsTrusted(&GorvinaPasteEventsTrusted);
    connect(m_panel.get(), &QueuePanel::featureUsed, this, &Analytics::reportFeature);

    m_settings = std::make_unique<SettingsPanel>(nullptr, m_info);
    m_settings->setDelegate(this);
    m_shortcuts->handleShortcutWhileRecording = [this](int action) {
        return m_settings->handleRegisteredShortcut(action);
    };

    m_clipboard = std::make_unique<ClipboardController>(*m_store, m_pasteGeneration, Pasteboard::general());
    m_clipboard->setPanel([this] { return m_panel->isVisible(); }, [this] { m_panel->hide(); });
    m_clipboard->noteCurrentChangeCount();
    if (toolIsEnabledForAction(ClipboardTool)) {
        m_clipboard->ingestCurrentContent();
        m_clipboard->startMonitoring();
    }
    Analytics::track(u"app_started"_s);

    connect(m_shortcuts, &ShortcutRegistry::clipboardShortcutSaved, this,
            [this] { m_panel->setShortcutTitle(shortcutTitle()); });
    connect(m_shortcuts, &ShortcutRegistry::registrationsChanged, this,
            [this] { m_settings->refreshShortcuts(); });
    m_shortcuts->loadShortcuts();
    m_shortcuts->registerHotkeys();
    installStatusItem();
    checkAvailableUpdate();
    Analytics::reportLaunchToRUM();

    connect(m_launch.get(), &LaunchHandOff::requested, this, &AppController::performRequest);
    m_launch->serveRequests();

    const QByteArray line = launchLine().toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
    return true;
}

void AppController::applicationWillTerminate()
{
    Analytics::stopRUM();
}

QString AppController::launchLine() const
{
    return QStringLiteral("Gorvina 已启动。快捷键 %1。自动粘贴: %2。历史目录: %3\n")
        .arg(shortcutTitle(), GorvinaPasteEventsTrusted() ? QStringLiteral("可用") : QStringLiteral("不可用"),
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

void AppController::installStatusItem()
{
    registerResources();
    m_statusItem = new StatusItem(this);
    m_menu = buildMenu();
    connect(m_statusItem, &StatusItem::menuAboutToShow, this, &AppController::menuWillOpen);
    const QString tagline =
        localized(u"Clipboard history, JSON tools and screenshots"_s, u"剪贴板历史、JSON 工具与截图"_s);
    m_statusItem->install(statusIcon(), QStringLiteral("Gorvina · ") + tagline, m_menu);
    connect(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::desktopAppearanceChanged, this,
            &AppController::refreshStatusIcon, Qt::UniqueConnection);
}

QIcon AppController::statusIcon() const
{
    // Installed, the same artwork is the icon theme's symbolic icon; only its shape is used.
    const QIcon artwork = QIcon::fromTheme(m_info.effectiveIdentifier() + u"-symbolic"_s,
                                           QIcon(QStringLiteral(":/icons/StatusIconTemplate.svg")));
    return tintedStatusIcon(artwork, statusIconVariantFor(GVDesktopAppearance()));
}

void AppController::refreshStatusIcon()
{
    if (m_statusItem)
        m_statusItem->setIcon(statusIcon());
}

QMenu *AppController::buildMenu()
{
    auto *menu = new QMenu;
    auto add = [menu](const QString &title, int tag, auto slot) {
        QAction *action = menu->addAction(title);
        if (tag)
            action->setData(tag);
        QObject::connect(action, &QAction::triggered, slot);
        return action;
    };
    add(localized(u"Open Clipboard"_s, u"打开剪贴板"_s), TagOpenClipboard, [this] { showPanel(); });
    add(localized(u"Capture Screenshot"_s, u"框选截图"_s), TagCaptureScreenshot,
        [this] { startScreenshot(); });
    menu->addSeparator();
    for (const auto &[tag, english, chinese] :
         {std::tuple{TagFormatJSON, u"Format JSON…"_s, u"JSON 格式化…"_s},
          {TagCompareJSON, u"Compare JSON…"_s, u"JSON 对比…"_s},
          {TagCompareText, u"Compare Text…"_s, u"文本对比…"_s}})
        add(localized(english, chinese), tag, [this, tag = tag] { showDeveloperTool(tag); });
    menu->addSeparator();
    add(localized(u"Settings"_s, u"设置"_s), 0, [this] { showSettings(); });
    QAction *update = add(localized(u"Update Available"_s, u"更新版本"_s), TagUpdateAvailable,
                          [this] { QDesktopServices::openUrl(m_updates->storePageUrl()); });
    update->setVisible(m_updates && m_updates->updateAvailable());
    add(localized(u"About Gorvina"_s, u"关于 Gorvina"_s), 0, [this] { showAbout(); });
    QAction *accessibility = add(localized(u"Allow Accessibility…"_s, u"授权辅助功能…"_s), TagAccessibility,
                                 [this] { openAccessibility(); });
    accessibility->setVisible(false);
    menu->addSeparator();
    add(localized(u"Quit"_s, u"退出"_s), 0, [] { QCoreApplication::quit(); });
    return menu;
}

QAction *AppController::menuItemWithTag(int tag) const
{
    if (!m_menu)
        return nullptr;
    for (QAction *action : m_menu->actions()) {
        if (action->data().toInt() == tag)
            return action;
    }
    return nullptr;
}

void AppController::checkAvailableUpdate()
{
    if (!m_updates) {
        m_updates = new UpdateChecker(m_info, this);
        connect(m_updates, &UpdateChecker::updateAvailableChanged, this, [this](bool available) {
            if (QAction *update = menuItemWithTag(TagUpdateAvailable))
                update->setVisible(available);
        });
    }
    m_updates->checkAvailableUpdate();
}

void AppController::menuWillOpen()
{
    if (m_clipboard)
        m_clipboard->rememberFrontApp();
    checkAvailableUpdate();
    for (const auto &[tag, action, english, chinese] :
         {std::tuple{TagOpenClipboard, ClipboardTool, u"Open Clipboard"_s, u"打开剪贴板"_s},
          {TagCaptureScreenshot, ScreenshotTool, u"Capture Screenshot"_s, u"框选截图"_s}}) {
        QAction *item = menuItemWithTag(tag);
        if (!item)
            continue;
        item->setVisible(toolIsEnabledForAction(action));
        QString title = localized(english, chinese);
        if (m_shortcuts->isRegistered(action))
            title = QStringLiteral("%1  %2").arg(title, shortcutTitleForAction(action));
        item->setText(title);
    }
    for (int tag : {TagFormatJSON, TagCompareJSON, TagCompareText}) {
        if (QAction *tool = menuItemWithTag(tag))
            tool->setVisible(toolIsEnabledForAction(DeveloperTools));
    }
    if (QAction *update = menuItemWithTag(TagUpdateAvailable))
        update->setVisible(m_updates->updateAvailable());
    if (QAction *accessibility = menuItemWithTag(TagAccessibility))
        accessibility->setVisible(!GorvinaPasteEventsTrusted());
}

void AppController::showPanel()
{
    if (!toolIsEnabledForAction(ClipboardTool) || GorvinaScreenshotIsActive())
        return;
    ++m_pasteGeneration;
    if (m_clipboard)
        m_clipboard->setDeveloperPasteTarget(m_developerTools ? m_developerTools->focusedInput() : nullptr);
    Analytics::track(u"queue_opened"_s);
    if (m_clipboard)
        m_clipboard->pollPasteboard();
    qCInfo(lcApp, "opening the clipboard panel");
    Q_EMIT panelRequested();
    if (m_panel)
        m_panel->show();
    Analytics::reportFeature(u"clipboard_panel_opened"_s);
}

void AppController::startScreenshot()
{
    // The menu or hot-key handler returns first.
    QTimer::singleShot(0, this, [this] {
        if (!toolIsEnabledForAction(ScreenshotTool))
            return;
        if (m_panel)
            m_panel->hide();
        GorvinaStartScreenshot();
    });
}

void AppController::togglePanel()
{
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
    const bool phrase = item.phraseName().has_value();
    const auto count = [this, phrase] {
        return phrase ? m_store->phrases().size() : m_store->items().size();
    };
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
    if (!m_developerTools && toolIsEnabledForAction(DeveloperTools))
        m_developerTools = std::make_unique<GVDeveloperTools>();
    return m_developerTools.get();
}

void AppController::showDeveloperTool(int tag)
{
    if (GVDeveloperTools *tools = developerTools())
        tools->showMode(tag - TagFormatJSON);
}

void AppController::toggleDeveloperTools()
{
    if (GorvinaScreenshotIsActive())
        return;
    GVDeveloperTools *tools = developerTools();
    if (!tools)
        return;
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
    setApplicationActivationPolicy(ActivationPolicy::Accessory);
}

void AppController::openAccessibility()
{
    OpenAccessibilitySettings();
}

void AppController::showAbout()
{
    const QString support = localized(u"App Support"_s, u"应用支持"_s);
    const QString privacy = localized(u"Privacy Policy"_s, u"隐私政策"_s);
    const QString credits =
        QStringLiteral("<a href=\"%1\">%2</a>&nbsp;&nbsp;&nbsp;&nbsp;<a href=\"%3\">%4</a>")
            .arg(m_info.supportUrl.toHtmlEscaped(), support.toHtmlEscaped(),
                 m_info.privacyUrl.toHtmlEscaped(), privacy.toHtmlEscaped());
    const QString text = QStringLiteral("<h3>%1</h3><p>%2 %3 (%4)</p><p>%5</p>")
                             .arg(m_info.name.toHtmlEscaped(), localized(u"Version"_s, u"版本"_s),
                                  m_info.shortVersion.toHtmlEscaped(), m_info.build.toHtmlEscaped(), credits);
    if (!m_about) {
        m_about = new QMessageBox(QMessageBox::NoIcon, localized(u"About Gorvina"_s, u"关于 Gorvina"_s), text,
                                  QMessageBox::Ok);
        m_about->setIconPixmap(QIcon(QStringLiteral(":/icons/gorvina.svg")).pixmap(64, 64));
        m_about->setTextFormat(Qt::RichText);
        m_about->setTextInteractionFlags(Qt::TextBrowserInteraction);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

bool AppController::toolIsEnabledForAction(int action) const
{
    if (!isToolAction(action))
        return false;
    return !Preferences::shared().boolValue(key(Tools[static_cast<size_t>(action)].disabledKey));
}

void AppController::setToolEnabled(bool enabled, int action)
{
    if (!isToolAction(action) || enabled == toolIsEnabledForAction(action))
        return;
    Preferences::shared().setValue(key(Tools[static_cast<size_t>(action)].disabledKey), !enabled);
    m_shortcuts->updateShortcutRegistrationForAction(action);
    if (action == ClipboardTool && !enabled)
        ++m_pasteGeneration;
    if (action == ClipboardTool && m_clipboard) {
        if (enabled) {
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
    if (m_settings)
        m_settings->refreshTools();
}

bool AppController::isPreferenceEnabled(int preference) const
{
    if (preference == PreferenceAnalytics)
        return !Preferences::shared().boolValue(key(PreferenceKey::AnalyticsDisabled));
    if (preference == PreferenceLaunchAtLogin)
        return LoginItem::forApplication(m_info).isEnabled();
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
    Preferences::shared().setValue(disabled, !wasDisabled);
    if (wasDisabled)
        Analytics::startRUM();
    else
        Analytics::stopRUM();
}

qint64 AppController::clipboardHistoryLimit() const
{
    return m_store ? m_store->historyLimit() : 0;
}

void AppController::setClipboardHistoryLimit(qint64 limit)
{
    if (m_store)
        m_store->setHistoryLimit(limit);
}

} // namespace gorvina

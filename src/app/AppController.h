#pragma once

#include "HotKeyService.h"
#include "InfoDictionary.h"
#include "LaunchChannel.h"
#include "QueuePanelDelegate.h"
#include "SettingsPanelDelegate.h"
#include "ToolAction.h"

#include <QObject>
#include <cstdint>
#include <memory>

class QMenu;

namespace gorvina {

class SettingsPanel;
class ShortcutRegistry;

class ClipboardController;
class ClipboardStore;
class LaunchHandOff;
class QueuePanel;
class StatusMenu;
class TerminalCommandService;
class UpdateChecker;
class GVDeveloperTools;
struct LaunchOutcome;
struct StatusMenuState;

// The single application controller: runs the launch sequence, owns every long-lived object and acts
// on the status menu's items.
class AppController : public QObject,
                      public gorvina::QueuePanelDelegate,
                      public gorvina::QueuePanelDeveloperToolsDelegate,
                      public SettingsPanelDelegate
{
    Q_OBJECT
public:
    enum Preference { PreferenceLaunchAtLogin = 0, PreferenceAnalytics = 1 };

    // `hotKeys` defaults to the platform backend's service; tests pass an in-memory one.
    explicit AppController(const gorvina::InfoDictionary &info = gorvina::InfoDictionary::compiled(),
                           std::unique_ptr<gorvina::HotKeyService> hotKeys = {}, QObject *parent = nullptr);
    ~AppController() override;

    static AppController *shared();

    // The launch sequence. Returns false when this process must exit, with launchExitCode(): 0 when
    // another copy took over, non-zero when one holds the history folder and could not be reached.
    bool applicationDidFinishLaunching(const QStringList &arguments);
    int launchExitCode() const { return m_launchExitCode; }
    void applicationWillTerminate();

    QString showPanelNotificationName() const;

    void showPanel();
    void togglePanel();
    // The screenshot hot key and menu item: starts a capture on the next turn of the event loop.
    void startScreenshot();
    void showSettings();
    // The status menu's tool items: the tools window in `mode`.
    void showDeveloperTool(int mode);
    // The tools hot key and the panel's button: opens the tools window, or closes it when it is active.
    void toggleDeveloperTools();
    // The tools window controller, created on first use; none while the tool is switched off.
    gorvina::GVDeveloperTools *developerTools();
    void openAccessibility();

    bool toolIsEnabledForAction(int action) const override;
    void setToolEnabled(bool enabled, int action) override;
    bool isPreferenceEnabled(int preference) const override;
    void togglePreference(int preference) override;
    void toggleAnalytics();

    qint64 clipboardHistoryLimit() const override;
    void setClipboardHistoryLimit(qint64 limit) override;

    QString shortcutTitle() const;
    QString shortcutTitleForAction(int action) const override;
    bool shortcutIsUnavailableForAction(int action) const override;
    void clearShortcutForAction(int action) override;
    bool recordShortcutForAction(int action, std::uint32_t keyCode, std::uint32_t modifierFlags) override;
    bool shortcutKeyIsAvailable(std::uint32_t keyCode) const override;
    QString shortcutBindingHelp() const override;
    void hotkeyPressed();
    ShortcutRegistry *shortcuts() const { return m_shortcuts; }

    gorvina::ClipboardStore *store() const { return m_store.get(); }
    gorvina::ClipboardController *clipboard() const { return m_clipboard.get(); }
    gorvina::QueuePanel *panel() const { return m_panel.get(); }
    SettingsPanel *settings() const { return m_settings.get(); }
    gorvina::UpdateChecker *updateChecker() const { return m_updates; }
    void checkAvailableUpdate();
    QMenu *statusMenu() const;
    quint64 pasteGeneration() const { return m_pasteGeneration; }
    // The launch line as written to standard output.
    QString launchLine() const;

    void menuWillOpen();

    void queuePanelDidChooseItem(gorvina::QueuePanel &panel, const gorvina::ClipItem &item, bool paste,
                                 bool plainText) override;
    void queuePanelDidDeleteItem(gorvina::QueuePanel &panel, const gorvina::ClipItem &item) override;
    void queuePanelDidRequestAccessibility(gorvina::QueuePanel &panel) override;
    QString queuePanelShortcutTitle(gorvina::QueuePanel &panel) override;
    void queuePanelDidRequestDeveloperTools(gorvina::QueuePanel &panel) override;

    void settingsPanelDidClose(SettingsPanel &panel) override;

Q_SIGNALS:
    // Until the panel exists this is how "open the clipboard panel" is observed.
    void panelRequested();

private:
    // Writes the outcome's notice; false when this process must end, with the outcome's exit code.
    bool proceedWith(const gorvina::LaunchOutcome &outcome);
    void performHotKeyAction(int action);
    // A launch's request does what the matching hot key or menu item does.
    void performRequest(gorvina::LaunchChannel::Request request);
    void installStatusMenu();
    gorvina::StatusMenuState statusMenuState() const;

    gorvina::InfoDictionary m_info;
    ShortcutRegistry *m_shortcuts = nullptr;
    // Declared before the store, so the folder stays locked until the store is gone.
    std::unique_ptr<gorvina::LaunchHandOff> m_launch;
    std::unique_ptr<gorvina::ClipboardStore> m_store;
    std::unique_ptr<gorvina::ClipboardController> m_clipboard;
    std::unique_ptr<gorvina::TerminalCommandService> m_terminalCommands;
    // Declared after the store and the clipboard controller, so it goes first: it refers to both.
    std::unique_ptr<gorvina::QueuePanel> m_panel;
    std::unique_ptr<SettingsPanel> m_settings;
    std::unique_ptr<gorvina::GVDeveloperTools> m_developerTools;
    gorvina::UpdateChecker *m_updates = nullptr;
    quint64 m_pasteGeneration = 0;
    int m_launchExitCode = 0;
    // Declared last, so the tray icon and its menu go first.
    std::unique_ptr<gorvina::StatusMenu> m_statusMenu;
};

} // namespace gorvina

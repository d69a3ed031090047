#pragma once

#include "InfoDictionary.h"
#include "SettingsPanelDelegate.h"
#include "settings/SettingsContent.h"

#include <QObject>

#include <functional>

namespace gorvina {

class RecordingKeyMonitor;
class SettingsWindow;

class GVPanelStyle;
struct KeyInput;

// The controller of the one settings window: theme, panel style, tool switches with their
// shortcuts, the history limit, launch at login and usage statistics. It keeps no settings of its
// own except the theme: each change goes at once to the delegate or the panel style, which save
// it. Made once at launch and kept; closing the window only hides it.
class SettingsPanel : public QObject
{
    Q_OBJECT
public:
    // `panelStyle` must outlive the controller; none means the shared style. The information
    // dictionary decides whether the usage statistics switch is offered.
    explicit SettingsPanel(gorvina::GVPanelStyle *panelStyle = nullptr,
                           const gorvina::InfoDictionary &info = gorvina::InfoDictionary::compiled(),
                           QObject *parent = nullptr);
    ~SettingsPanel() override;

    // Usage statistics can be sent when the event service has an app key, or the reporting
    // library has both an app id and a configuration address.
    static bool usageStatisticsConfigured(const gorvina::InfoDictionary &info);

    void setDelegate(SettingsPanelDelegate *delegate) { m_delegate = delegate; }
    SettingsPanelDelegate *delegate() const { return m_delegate; }
    // The refused-action sound; the system beep unless replaced.
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }

    void show();
    void refreshTools();
    void refreshShortcuts();
    void refreshPreferences();
    void refreshPanelStyle();

    // Asked when a registered hot key fires: true when a recording in progress took the press,
    // so the tool must not start.
    bool handleRegisteredShortcut(int action);
    // Ends shortcut recording; a non-empty message is shown as an error.
    void endRecordingWithError(const QString &message = QString());
    void handleRecordingKey(const gorvina::KeyInput &key);

    // Control actions.
    void changeTheme();
    void changePanelPalette();
    void changePanelColor();
    void changePanelTransparency();
    void changePanelBlur();
    void resetPanelStyle();
    void toolClicked(int action, bool enabled);
    void recordClicked(int action);
    void changeHistoryLimit();
    void preferenceClicked(int preference);

    // Window delegate.
    void windowDidResignKey();
    void windowWillClose();

    QWidget *window() const;
    gorvina::GVPanelStyle *panelStyle() const { return m_panelStyle; }
    const SettingsControls &controls() const { return m_controls; }
    qint64 recordingAction() const { return m_recordingAction; }

private:
    void connectControls();
    void showHistoryLimit();
    void setStatus(const QString &text, bool error);

    SettingsPanelDelegate *m_delegate = nullptr;
    gorvina::GVPanelStyle *m_panelStyle = nullptr;
    SettingsWindow *m_window = nullptr;
    SettingsControls m_controls;
    RecordingKeyMonitor *m_keyMonitor = nullptr;
    qint64 m_recordingAction = 0;
    std::function<void()> m_beep;
};

} // namespace gorvina

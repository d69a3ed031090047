#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

namespace gorvina {

class SettingsPanel;

// What the settings window asks of the application: every change goes here at once and is saved
// by the receiver, so the window keeps no settings of its own.
class SettingsPanelDelegate
{
public:
    virtual ~SettingsPanelDelegate() = default;

    virtual bool toolIsEnabledForAction(int action) const = 0;
    virtual void setToolEnabled(bool enabled, int action) = 0;

    virtual QString shortcutTitleForAction(int action) const = 0;
    virtual bool shortcutIsUnavailableForAction(int action) const = 0;
    virtual void clearShortcutForAction(int action) = 0;
    // `keyCode` is a shortcut key code (KeyInput.h); `modifierFlags` are keyboard-event flags reduced
    // to Shift, Control, Option and Command.
    virtual bool recordShortcutForAction(int action, std::uint32_t keyCode, std::uint32_t modifierFlags) = 0;
    virtual bool shortcutKeyIsAvailable(std::uint32_t keyCode) const = 0;
    // Where the desktop binds the shortcuts itself: how to bind them there; empty otherwise.
    virtual QString shortcutBindingHelp() const { return {}; }

    virtual bool isPreferenceEnabled(int preference) const = 0;
    virtual void togglePreference(int preference) = 0;

    virtual qint64 clipboardHistoryLimit() const = 0;
    virtual void setClipboardHistoryLimit(qint64 limit) = 0;

    virtual void settingsPanelDidClose(SettingsPanel &panel) = 0;
};

} // namespace gorvina

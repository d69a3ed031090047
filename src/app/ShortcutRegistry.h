#pragma once

#include "HotKeyService.h"
#include "ToolAction.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>

namespace gorvina {

class Preferences;

// The three global shortcuts: loading with the one-time migration, registration following the tool
// switches, titles, recording and clearing. Presses arrive as `triggered(action)`.
class ShortcutRegistry : public QObject
{
    Q_OBJECT
public:
    struct Shortcut
    {
        std::uint32_t code = 0;
        std::uint32_t modifiers = 0;
        gorvina::HotKeyService::Handle reference = 0;
    };

    // `toolEnabled` answers whether an action's tool is switched on.
    ShortcutRegistry(std::unique_ptr<gorvina::HotKeyService> service, std::function<bool(int)> toolEnabled,
                     QObject *parent = nullptr);
    ~ShortcutRegistry() override;

    void loadShortcuts();
    void loadShortcutsWithDefaults(gorvina::Preferences &preferences);
    void registerHotkeys();
    void updateShortcutRegistrationForAction(int action);

    QString shortcutTitleForAction(int action) const;
    // Where the desktop lets no program register shortcuts: how to bind the enabled ones in its own
    // settings, with the lines for the recorded combinations; empty otherwise.
    QString manualBindingHelp() const;
    bool shortcutIsUnavailableForAction(int action) const;
    bool isRegistered(int action) const;
    bool handlerInstalled() const { return m_handlerInstalled; }
    const Shortcut &shortcut(int action) const;

    // `modifierFlags` are keyboard-event flags (Shift 1<<17, Control 1<<18, Option 1<<19,
    // Command 1<<20); other flags are dropped.
    // `keyCode` is a shortcut key code (KeyInput.h): an ANSI code or a keysym code.
    bool recordShortcutForAction(int action, std::uint32_t keyCode, std::uint32_t modifierFlags);
    // False when the key is missing from the keyboard map, so no combination with it can work.
    bool shortcutKeyIsAvailable(std::uint32_t keyCode) const;
    void clearShortcutForAction(int action);
    void saveShortcutForAction(int action);

    // Asked before a press starts its tool: true when a shortcut recording took the press.
    std::function<bool(int action)> handleShortcutWhileRecording;

    static std::uint32_t hotKeyModifiersFromEventFlags(std::uint32_t flags);

Q_SIGNALS:
    void triggered(int action);
    // The clipboard shortcut was saved; its title may have changed.
    void clipboardShortcutSaved();
    // The keyboard map changed and the registrations followed it; some may have become available or
    // unavailable, or the desktop answered or rebound one.
    void registrationsChanged();

private:
    void dispatch(int id);
    void keyboardMapChanged(const std::vector<gorvina::HotKeyService::Handle> &lost);
    void settled(const gorvina::HotKeyService::Settled &settled);
    std::vector<gorvina::HotKeyService::ManualBinding> manualBindings() const;
    Shortcut &entry(int action);

    std::unique_ptr<gorvina::HotKeyService> m_service;
    std::function<bool(int)> m_toolEnabled;
    std::array<Shortcut, 4> m_shortcuts{};
    bool m_handlerInstalled = false;
};

} // namespace gorvina

#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace gorvina {

// The system hot-key service as the shortcut logic sees it. Each registration yields its own handle
// (0 for a refusal), so a new combination can be registered for an action before its old one is
// released. Tests plug in an in-memory service.
class HotKeyService
{
public:
    using Handle = std::uint64_t;

    // What became of a registration that the desktop answers later (a service on the bus, a
    // portal's dialog), or of one whose combination the user changed in the desktop's own settings.
    struct Settled
    {
        Handle handle = 0;
        // False for a refusal; the handle is then void.
        bool bound = false;
        // The combination the desktop bound, which may differ from the one asked for.
        std::uint32_t virtualKeyCode = 0;
        std::uint32_t modifiers = 0;
    };

    // A shortcut the user binds by hand where no program may register one: the combination and the
    // command-line switch that acts as the shortcut does.
    struct ManualBinding
    {
        QString title;
        QString argument;
        // The combination as the program shows it ("Ctrl+Alt+C").
        QString keysTitle;
        std::uint32_t virtualKeyCode = 0;
        std::uint32_t modifiers = 0;
    };

    virtual ~HotKeyService() = default;
    // Prepares delivery of presses; false when the platform offers no hot keys.
    virtual bool install() = 0;
    virtual Handle registerHotKey(int id, std::uint32_t virtualKeyCode, std::uint32_t modifiers) = 0;
    virtual void unregisterHotKey(Handle handle) = 0;
    // Whether the key of `virtualKeyCode` exists in the current keyboard map, so that a combination
    // with it could be registered at all.
    virtual bool keyIsAvailable(std::uint32_t virtualKeyCode) const = 0;
    // Where nothing can be registered: how to bind `bindings` in the desktop's own settings, with
    // the exact lines for them where the desktop reads such lines; empty where registration works
    // or the desktop offers no such way.
    virtual QString manualBindingHelp(const std::vector<ManualBinding> &) const { return {}; }
    // The name the desktop's own shortcut settings show for the registration of `id`; set by the
    // owner before the first registration.
    std::function<QString(int id)> titleOf;

    // Called on the GUI thread with the id of the registration whose combination was pressed.
    std::function<void(int id)> onPressed;
    // Called on the GUI thread after the keyboard map changed and every registration followed its
    // key to the new map. The registrations in `lost` could not follow (the key is gone, or another
    // program holds the combination there); they are released and their handles are void.
    std::function<void(const std::vector<Handle> &lost)> onKeyboardMapChanged;
    // Called on the GUI thread when a registration that returned a handle was answered or rebound.
    // Services that answer at once never call it.
    std::function<void(const Settled &settled)> onSettled;
};

} // namespace gorvina

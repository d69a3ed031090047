#pragma once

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

    virtual ~HotKeyService() = default;
    // Prepares delivery of presses; false when the platform offers no hot keys.
    virtual bool install() = 0;
    virtual Handle registerHotKey(int id, std::uint32_t virtualKeyCode, std::uint32_t modifiers) = 0;
    virtual void unregisterHotKey(Handle handle) = 0;
    // Whether the key of `virtualKeyCode` exists in the current keyboard map, so that a combination
    // with it could be registered at all.
    virtual bool keyIsAvailable(std::uint32_t virtualKeyCode) const = 0;

    // Called on the GUI thread with the id of the registration whose combination was pressed.
    std::function<void(int id)> onPressed;
    // Called on the GUI thread after the keyboard map changed and every registration followed its
    // key to the new map. The registrations in `lost` could not follow (the key is gone, or another
    // program holds the combination there); they are released and their handles are void.
    std::function<void(const std::vector<Handle> &lost)> onKeyboardMapChanged;
};

} // namespace gorvina

#pragma once

#include "HotKeyService.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <cstdint>

namespace gorvina {

// System-wide shortcuts on X11: passive key grabs on the root window. A shortcut is given in the
// stored form (ANSI virtual key code, hot-key modifier bits) and translated to the current keyboard
// map here; Command is Ctrl, Option is Alt, Control is Super, Shift is Shift.
class GlobalHotKeys : public HotKeyService, public QAbstractNativeEventFilter
{
public:
    GlobalHotKeys() = default;
    ~GlobalHotKeys() override;
    GlobalHotKeys(const GlobalHotKeys &) = delete;
    GlobalHotKeys &operator=(const GlobalHotKeys &) = delete;

    // Installs the event filter. False where no X11 connection exists; then nothing can register.
    bool install() override;

    // Grabs the combination. 0 when the key has no code in the current map or another client holds
    // the combination (the grab is refused with BadAccess); nothing stays grabbed then.
    Handle registerHotKey(int id, std::uint32_t virtualKeyCode, std::uint32_t modifiers) override;
    void unregisterHotKey(Handle handle) override;
    bool keyIsAvailable(std::uint32_t virtualKeyCode) const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab
    {
        int id = 0;
        std::uint32_t virtualKeyCode = 0;
        std::uint32_t modifiers = 0;
        std::uint8_t keycode = 0;
        std::uint16_t mask = 0;
        bool held = false;
    };

    bool grab(Grab &grab);
    void ungrab(const Grab &grab);
    void regrabAfterMappingChange();

    bool m_installed = false;
    // The first event code of the keyboard extension, 0 without it. Qt selects its map events on
    // this connection, and the server sends those instead of the core mapping notification.
    std::uint8_t m_xkbFirstEvent = 0;
    Handle m_nextHandle = 1;
    QHash<Handle, Grab> m_grabs;
};

// X modifier mask (Shift, Control, Mod1, Mod4) of hot-key modifier bits.
std::uint16_t x11ModifierMask(std::uint32_t hotKeyModifiers);

} // namespace gorvina

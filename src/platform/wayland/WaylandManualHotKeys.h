#pragma once

#include "HotKeyService.h"

namespace gorvina {

// Hot keys where the desktop lets no program register one (sway and the other wlroots
// compositors): nothing registers, and the settings window shows how to bind the commands that act
// as the shortcuts in the desktop's own settings, with sway's lines for the recorded keys.
class WaylandManualHotKeys final : public HotKeyService
{
public:
    // `sway` when the session is sway's, whose configuration lines can be given exactly.
    explicit WaylandManualHotKeys(bool sway) : m_sway(sway) {}

    bool install() override { return false; }
    Handle registerHotKey(int, std::uint32_t, std::uint32_t) override { return 0; }
    void unregisterHotKey(Handle) override {}
    bool keyIsAvailable(std::uint32_t virtualKeyCode) const override;
    QString manualBindingHelp(const std::vector<ManualBinding> &bindings) const override;

private:
    bool m_sway;
};

} // namespace gorvina

#pragma once

#include <cstdint>
#include <vector>

namespace gorvina {

// One way of putting synthetic key presses into the compositor's seat. Keys are Linux evdev codes,
// the numbers both wlroots' virtual keyboard and KWin's fake input take.
class WaylandKeySender
{
public:
    virtual ~WaylandKeySender() = default;

    // Presses the keys in order and releases them in reverse; false when they could not be sent.
    virtual bool sendChord(const std::vector<std::uint32_t> &keys) = 0;
};

} // namespace gorvina

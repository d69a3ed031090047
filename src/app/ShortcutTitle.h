#pragma once

#include <QString>
#include <cstdint>

namespace gorvina {

// The display title of a stored shortcut: "Not Set" without modifiers, otherwise the Linux names of
// its keys ("Ctrl+Alt+C", "Super+Ctrl+A"; see keyTitle).
QString shortcutTitle(std::uint32_t keyCode, std::uint32_t modifiers);
QString keyName(std::uint32_t keyCode);

} // namespace gorvina

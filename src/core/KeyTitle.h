#pragma once

#include <QString>
#include <cstdint>

namespace gorvina {

// Modifier keys as a Linux desktop names them. The stored shortcut bits and the key-event flags
// mean these keys: Command is Ctrl, Option is Alt, Control is Super.
namespace KeyTitleModifier {
inline constexpr std::uint32_t Super = 1u << 0;
inline constexpr std::uint32_t Ctrl = 1u << 1;
inline constexpr std::uint32_t Alt = 1u << 2;
inline constexpr std::uint32_t Shift = 1u << 3;
} // namespace KeyTitleModifier

// Keys that have a name rather than a character.
enum class NamedKey { Return, Tab, Backspace, Esc, Space, Left, Right, Up, Down };

// The one builder of key titles shown anywhere: the held modifiers in the desktop's order Super,
// Ctrl, Alt, Shift, then the key, joined with "+" ("Super+Ctrl+A", "Ctrl+Return").
QString keyTitle(std::uint32_t keyTitleModifiers, const QString &key);
QString keyTitle(std::uint32_t keyTitleModifiers, NamedKey key);
// A named key's title in the interface language (the space bar is 空格 in Chinese).
QString keyTitle(NamedKey key);

} // namespace gorvina

#pragma once

#include <array>
#include <cstdint>

namespace gorvina {

// Every tool is addressed by a small integer: the index of the shortcuts, of the tool table, the
// hot-key identifier and the settings rows. 0 belongs to no tool.
enum ToolAction : int {
    NoTool = 0,
    ClipboardTool = 1,
    ScreenshotTool = 2,
    DeveloperTools = 3,
};

struct ToolRow
{
    const char *disabledKey;
    const char *hotKeyCodeKey;
    const char *hotKeyModifiersKey;
    std::uint32_t defaultCode;
    std::uint32_t defaultModifiers;
};

// Hot-key modifier bits, the stored form of a shortcut's modifiers.
namespace HotKeyModifier {
inline constexpr std::uint32_t Command = 256;
inline constexpr std::uint32_t Shift = 512;
inline constexpr std::uint32_t Option = 2048;
inline constexpr std::uint32_t Control = 4096;
} // namespace HotKeyModifier

inline constexpr std::array<ToolRow, 4> Tools = {{
    {nullptr, nullptr, nullptr, 0, 0},
    {"VozaVidudDisabled", "VozaVidudHotKeyCode", "VozaVidudHotKeyModifiers", 8, 2304},
    {"ScreenshotDisabled", "ScreenshotHotKeyCode", "ScreenshotHotKeyModifiers", 0, 4352},
    {"DeveloperToolsDisabled", "DeveloperToolsHotKeyCode", "DeveloperToolsHotKeyModifiers", 38, 4352},
}};

inline bool isToolAction(int action)
{
    return action >= ClipboardTool && action <= DeveloperTools;
}

} // namespace gorvina

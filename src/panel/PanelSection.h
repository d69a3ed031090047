#pragma once

namespace gorvina {

// The panel's sections, numbered as the segments of its section control.
enum class PanelSection { History = 0, Phrases = 1, FileShelf = 2 };

inline constexpr int PanelSectionCount = 3;

} // namespace gorvina

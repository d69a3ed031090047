#pragma once

#include "GVTheme.h"

namespace gorvina {

// The desktop-style accent colours of the code view, light and dark. The theme keeps the panel
// colours; these are the fixed hues people know from code editors on the Mac.
namespace GVCodeColors {
GVDynamicColor blue();   // keys
GVDynamicColor green();  // strings, added lines
GVDynamicColor purple(); // numbers and literals
GVDynamicColor red();    // removed lines, errors
GVDynamicColor yellow(); // search marks
GVDynamicColor separator();
} // namespace GVCodeColors

} // namespace gorvina

#pragma once

#include <QFont>

namespace gorvina {

// The system font at a size in points. Geometry is in points too, so the size is set in pixels:
// a 13-point line then takes the same room as the layout expects.
QFont panelFont(int points, QFont::Weight weight = QFont::Normal);

} // namespace gorvina

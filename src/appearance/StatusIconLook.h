#pragma once

#include "GVAppearance.h"

#include <QColor>
#include <QIcon>

namespace gorvina {

// Tray hosts on Linux draw an icon as it is given: there is no template image that the host
// recolours to suit its panel. So the tray icon comes in two variants, and the one that stands out
// against the desktop's panel is shown.
enum class StatusIconVariant { DarkGlyph, LightGlyph };

// A dark glyph on a light desktop, a light glyph on a dark one.
StatusIconVariant statusIconVariantFor(GVAppearance desktop);
QColor statusIconGlyphColor(StatusIconVariant variant);
// `artwork` (any colour, its alpha is the shape) drawn in the variant's colour at the sizes tray
// hosts ask for.
QIcon tintedStatusIcon(const QIcon &artwork, StatusIconVariant variant);

} // namespace gorvina

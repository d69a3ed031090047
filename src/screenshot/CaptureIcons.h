#pragma once

#include "CaptureMark.h"

#include <QColor>
#include <QIcon>

namespace gorvina {

// The toolbar's pictures, drawn in the label colour of the toolbar's appearance so they follow
// light and dark without image files.
enum class CaptureIcon { Undo, Redo, Save, Pin, Drag, Cancel };

QIcon captureToolIcon(CaptureTool tool, const QColor &label);
QIcon captureIcon(CaptureIcon icon, const QColor &label);
// A colour button's picture: the colour in a rounded frame, with a check mark when chosen.
QIcon captureSwatchIcon(const QColor &color, const QColor &label);

} // namespace gorvina

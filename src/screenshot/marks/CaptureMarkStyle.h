#pragma once

#include "CaptureMark.h"

#include <QColor>
#include <QList>
#include <QStringList>

namespace gorvina {

// The settings new marks are made with, and the rules by which the toolbar's style row shows and
// changes them. Text mode is the state in which the text tool is active or a text editor is open.
struct CaptureMarkStyle
{
    QColor annotationColor = QColor::fromRgbF(1.0f, 0.24f, 0.2f);
    QColor maskColor = QColor(Qt::black);
    qreal annotationWidth = 3;
    qreal textWidth = 3;
    CaptureLineStyle lineStyle = CaptureLineStyle::solid;
    CaptureArrowShape arrowShape = CaptureArrowShape::tapered;

    // Redactions have a colour of their own; every other tool shares one.
    QColor currentColor(CaptureTool tool) const;
    qreal currentSize(bool textMode) const;

    // The segment the size picker shows for the current size; the middle one when none matches.
    int sizeSegment(bool textMode) const;

    // Each returns false and changes nothing for a choice the controls do not offer.
    bool chooseColor(CaptureTool tool, int paletteIndex);
    bool chooseSize(int segment, bool textMode);
    bool chooseLineStyle(int segment);
    bool chooseArrowShape(int segment);
};

// Red, orange, green, blue, white and black, with their names in the current language.
QList<QColor> capturePalette();
QStringList capturePaletteNames();

// The three size steps, and the order the size picker shows them: reversed in text mode, where they
// read Large, Medium, Small.
QList<qreal> captureSizeSteps();
QList<qreal> displayedWidths(bool textMode);
QStringList sizeLabels(bool textMode);
QString lineStyleLabel(CaptureLineStyle style);
QString arrowShapeLabel(CaptureArrowShape shape);

bool isTextMode(CaptureTool tool, bool editingText);
bool showsStyleRow(CaptureTool tool, bool editingText);
bool showsSizePicker(CaptureTool tool);
bool showsLinePicker(CaptureTool tool);
bool showsArrowPicker(CaptureTool tool);

} // namespace gorvina

/*
 * Holds the colours, widths and line choices for new marks, and supplies the lists and labels a
 * style row shows. The choose methods take a position in such a list, refuse one out of range
 * without changing anything, and store the value found there. Redactions have a colour of their
 * own and text a width of its own, so changing one leaves the other as it was. Lists and their
 * labels are matched by position alone.
 */
#include "CaptureMarkStyle.h"

#include "Language.h"

using namespace Qt::StringLiterals;

namespace gorvina {

QColor CaptureMarkStyle::currentColor(CaptureTool tool) const
{
    return tool == CaptureTool::redact ? maskColor : annotationColor;
}

qreal CaptureMarkStyle::currentSize(bool textMode) const
{
    return textMode ? textWidth : annotationWidth;
}

int CaptureMarkStyle::sizeSegment(bool textMode) const
{
    // The position depends on the mode, as text lists its sizes from large to small: 6 is segment
    // 0 for text but segment 2 for lines.
    const qsizetype index = displayedWidths(textMode).indexOf(currentSize(textMode));
    // A stored width that is not among the steps shows as the middle segment.
    return index < 0 ? 1 : int(index);
}

bool CaptureMarkStyle::chooseColor(CaptureTool tool, int paletteIndex)
{
    const QList<QColor> palette = capturePalette();
    if (paletteIndex < 0 || paletteIndex >= palette.size())
        return false;
    (tool == CaptureTool::redact ? maskColor : annotationColor) = palette.at(paletteIndex);
    return true;
}

bool CaptureMarkStyle::chooseSize(int segment, bool textMode)
{
    const QList<qreal> widths = displayedWidths(textMode);
    if (segment < 0 || segment >= widths.size())
        return false;
    (textMode ? textWidth : annotationWidth) = widths.at(segment);
    return true;
}

bool CaptureMarkStyle::chooseLineStyle(int segment)
{
    // Checked before the cast, which would otherwise accept a number that names no line style.
    if (segment != 0 && segment != 1)
        return false;
    lineStyle = CaptureLineStyle(segment);
    return true;
}

bool CaptureMarkStyle::chooseArrowShape(int segment)
{
    if (segment != 0 && segment != 1)
        return false;
    arrowShape = CaptureArrowShape(segment);
    return true;
}

QList<QColor> capturePalette()
{
    // The order must match capturePaletteNames, and chooseColor takes positions in this list.
    return {QColor::fromRgbF(1.0f, 0.24f, 0.2f),
            QColor::fromRgbF(1.0f, 0.584f, 0.0f),
            QColor::fromRgbF(0.204f, 0.78f, 0.349f),
            QColor::fromRgbF(0.0f, 0.478f, 1.0f),
            QColor(Qt::white),
            QColor(Qt::black)};
}

QStringList capturePaletteNames()
{
    return {localized(u"Red"_s, u"红色"_s),   localized(u"Orange"_s, u"橙色"_s),
            localized(u"Green"_s, u"绿色"_s), localized(u"Blue"_s, u"蓝色"_s),
            localized(u"White"_s, u"白色"_s), localized(u"Black"_s, u"黑色"_s)};
}

QList<qreal> captureSizeSteps()
{
    return {2, 3, 6};
}

QList<qreal> displayedWidths(bool textMode)
{
    // Reversed for text to agree with sizeLabels, which then runs from large to small; changing
    // one order without the other would mislabel the sizes.
    return textMode ? QList<qreal>{6, 3, 2} : captureSizeSteps();
}

QStringList sizeLabels(bool textMode)
{
    if (textMode)
        return {localized(u"Large"_s, u"大"_s), localized(u"Medium"_s, u"中"_s),
                localized(u"Small"_s, u"小"_s)};
    return {localized(u"Thin"_s, u"细"_s), localized(u"Medium"_s, u"中"_s), localized(u"Thick"_s, u"粗"_s)};
}

QString lineStyleLabel(CaptureLineStyle style)
{
    return style == CaptureLineStyle::solid ? localized(u"Solid"_s, u"实线"_s)
                                            : localized(u"Dashed"_s, u"虚线"_s);
}

QString arrowShapeLabel(CaptureArrowShape shape)
{
    return shape == CaptureArrowShape::uniform ? localized(u"Uniform"_s, u"等粗"_s)
                                               : localized(u"Tapered"_s, u"渐粗"_s);
}

bool isTextMode(CaptureTool tool, bool editingText)
{
    return tool == CaptureTool::text || editingText;
}

bool showsStyleRow(CaptureTool tool, bool editingText)
{
    switch (tool) {
    case CaptureTool::arrow:
    case CaptureTool::rectangle:
    case CaptureTool::ellipse:
    case CaptureTool::pen:
    case CaptureTool::redact:
    case CaptureTool::text:
    case CaptureTool::polyline:
        return true;
    default:
        // The remaining tools, such as select, show the row only while text is being edited.
        return editingText;
    }
}

bool showsSizePicker(CaptureTool tool)
{
    // A redaction is a filled rectangle, drawn without using its width.
    return tool != CaptureTool::redact;
}

bool showsLinePicker(CaptureTool tool)
{
    switch (tool) {
    case CaptureTool::arrow:
    case CaptureTool::rectangle:
    case CaptureTool::ellipse:
    case CaptureTool::pen:
    case CaptureTool::polyline:
        return true;
    default:
        return false;
    }
}

bool showsArrowPicker(CaptureTool tool)
{
    return tool == CaptureTool::arrow;
}

} // namespace gorvina

#pragma once

#include <QProxyStyle>

namespace gorvina {

// The desktop's widget style with selected and unselected states that read in the dark appearance:
// a checked segment (a checkable tool or push button) is filled with the accent over its button
// colour and framed in the accent, and an unchecked check box gets a frame halfway between the surface
// and the label colour, where the style would draw both in shades of the dark surface. Light palettes
// are drawn as the style draws them.
class GVControlStyle : public QProxyStyle
{
    Q_OBJECT
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

// Makes GVControlStyle the application's style once; later calls keep it.
void GVInstallControlStyle();

} // namespace gorvina

#pragma once

#include "GVTheme.h"

#include <QWidget>

#include <optional>

namespace gorvina {

// A rounded, filled surface (banners, setting groups, the panel tint). Colours resolve against the
// view's appearance whenever it paints. The setters only store: a caller that changes a visible
// surface asks for a repaint itself.
class GVSurfaceView : public QWidget
{
    Q_OBJECT
public:
    explicit GVSurfaceView(QWidget *parent = nullptr);

    const GVDynamicColor &fillColor() const { return m_fillColor; }
    void setFillColor(const GVDynamicColor &color) { m_fillColor = color; }
    const std::optional<GVDynamicColor> &strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const std::optional<GVDynamicColor> &color) { m_strokeColor = color; }
    double radius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    // 1 with a stroke colour, 0 without.
    double borderWidth() const { return m_strokeColor ? 1.0 : 0.0; }
    // Set while the window is cut to this surface's outline because nothing composites it: an
    // anti-aliased edge would be blended with a backdrop that is not there and show as a dark rim,
    // so the whole area is filled and the mask alone draws the outline.
    bool windowShaped() const { return m_windowShaped; }
    void setWindowShaped(bool shaped) { m_windowShaped = shaped; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    GVDynamicColor m_fillColor = GVTheme::surface();
    std::optional<GVDynamicColor> m_strokeColor;
    double m_radius = 12;
    bool m_windowShaped = false;
};

} // namespace gorvina

/*
 * Paints a rounded fill and an optional stroke, picking the light or dark values at paint time, so
 * appearance and palette changes need no more than an update().
 */
#include "GVSurfaceView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace gorvina {

GVSurfaceView::GVSurfaceView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Dynamic colours resolve while painting, so a new appearance only needs a repaint.
    connect(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::appearanceChanged, this,
            qOverload<>(&QWidget::update));
}

void GVSurfaceView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        update();
}

void GVSurfaceView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A shaped window needs hard edges, so smoothing is off for the stroke as well as the fill.
    painter.setRenderHint(QPainter::Antialiasing, !m_windowShaped);
    const GVAppearance appearance = GVEffectiveAppearance(this);
    const QRectF bounds = rect();
    if (m_windowShaped) {
        painter.fillRect(bounds, m_fillColor.resolved(appearance));
    } else {
        QPainterPath shape;
        shape.addRoundedRect(bounds, m_radius, m_radius);
        painter.fillPath(shape, m_fillColor.resolved(appearance));
    }
    if (m_strokeColor) {
        // The stroke lies inside the bounds, as a clipped layer border does.
        const double inset = borderWidth() / 2;
        // With a border of 1 the inset is 0.5, so a radius of 12 becomes 11.5 and the stroke's
        // outer edge meets the fill's outline. The clamp keeps a radius of 0 from turning
        // negative.
        const double radius = std::max(0.0, m_radius - inset);
        painter.setPen(QPen(m_strokeColor->resolved(appearance), borderWidth()));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius, radius);
    }
}

} // namespace gorvina

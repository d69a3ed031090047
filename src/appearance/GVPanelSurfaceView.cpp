/*
 * Composes a floating panel out of a tint child, the content children and the effects on the
 * native window, all fed from one GVPanelStyle. refreshStyle() is the central pass: it reads the
 * style, settles the content's appearance, colours the tint, updates blur and mask, then has the
 * content recompute its colours. It runs at construction, on appearance announcements, on
 * application palette changes and after children are added. Resizing rebuilds the rounded region
 * shared by blur and mask, so it reapplies the window effects without a full refresh.
 */
#include "GVPanelSurfaceView.h"

#include "GVAccessibilityDisplay.h"
#include "GVPanelStyle.h"
#include "GVSurfaceView.h"
#include "GVTheme.h"
#include "WindowEffects.h"

#include <QChildEvent>
#include <QPainterPath>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace gorvina {

void RefreshPanelContent(QWidget *view)
{
    if (!view)
        return;
    view->update();
    // GVPanelColorUpdating is a plain class outside Qt's meta-object system, so it takes
    // dynamic_cast rather than qobject_cast to find it.
    if (auto *updating = dynamic_cast<GVPanelColorUpdating *>(view))
        updating->applyColors();
    for (QObject *child : view->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            RefreshPanelContent(widget);
    }
}

GVPanelSurfaceView::GVPanelSurfaceView(GVPanelStyle *style, QWidget *parent)
    : QWidget(parent), m_style(style ? style : &GVPanelStyle::sharedStyle())
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Created before any content, so the tint sits at the bottom of the stacking order.
    m_tintView = new GVSurfaceView(this);
    m_tintView->setRadius(CornerRadius);
    m_tintView->setStrokeColor(std::nullopt);
    m_style->attachToPanel(this);
    connect(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::appearanceChanged, this,
            [this](const QObject *changed) {
                // Another style's panels are not this one's business.
                if (!changed || changed == m_style)
                    refreshStyle();
            });
    refreshStyle();
}

double GVPanelSurfaceView::relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

void GVPanelSurfaceView::refreshStyle()
{
    // Cleared first, so a child added from here on can queue another pass.
    m_refreshQueued = false;
    const GVAppearance appearance = GVEffectiveAppearance(this);
    QColor color = m_style->colorForAppearance(appearance);
    // A transparency of 30 gives an opacity of 0.7. Reduced transparency forces 1.0, which also
    // switches the blur off below.
    const double opacity =
        GVAccessibilityDisplay::shared().reduceTransparency() ? 1.0 : 1.0 - m_style->transparency() / 100.0;

    // Grey 128 has a luminance near 0.216 and forces Light; grey 100, near 0.127, forces Dark.
    m_contentAppearance.reset();
    if (m_style->palette() == GVPanelStyle::Custom)
        m_contentAppearance = relativeLuminance(color) < 0.179 ? GVAppearance::Dark : GVAppearance::Light;

    const QList<QWidget *> subviews = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : subviews)
        applyAppearance(child);

    color.setAlphaF(float(opacity));
    // The colour is already resolved, so the appearance just forced on the tint child must not
    // select another one.
    m_tintView->setFillColor(GVDynamicColor::fixed(color));
    m_tintView->update();

    m_blurVisible = opacity < 1.0 && m_style->blur();
    applyWindowEffects();

    for (QWidget *child : subviews)
        RefreshPanelContent(child);
}

void GVPanelSurfaceView::applyAppearance(QWidget *child) const
{
    GVSetAppearance(child, m_contentAppearance);
    child->setPalette(
        GVTheme::paletteForAppearance(m_contentAppearance.value_or(GVEffectiveAppearance(this))));
}

void GVPanelSurfaceView::applyWindowEffects()
{
    // Only the surface that is a window's whole background speaks for that window.
    QWidget *top = window();
    // A panel nested deeper than a direct child of the window leaves blur and mask alone.
    if (top != this && top != parentWidget())
        return;
    WindowEffects::setBlurBehind(top->windowHandle(), m_blurVisible, m_blurRegion);
    // Without a compositor the transparent corners would show black: cut them off instead.
    const bool shaped = !m_blurRegion.isEmpty() && GVAccessibilityDisplay::shared().reduceTransparency();
    if (shaped)
        top->setMask(m_blurRegion);
    else
        top->clearMask();
    if (m_tintView->windowShaped() != shaped) {
        m_tintView->setWindowShaped(shaped);
        m_tintView->update();
    }
}

void GVPanelSurfaceView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_tintView->setGeometry(rect());
    // An empty size keeps the last region, and an unchanged one saves the rebuild.
    if (width() > 0 && height() > 0 && size() != m_maskSize) {
        m_maskSize = size();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
        m_blurRegion = QRegion(shape.toFillPolygon().toPolygon());
        applyWindowEffects();
    }
}

void GVPanelSurfaceView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The blur is a property of the native window, which may be new.
    applyWindowEffects();
}

void GVPanelSurfaceView::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // The tint announces itself from its own constructor, before m_tintView is assigned; the null
    // test skips that event.
    if (event->type() != QEvent::ChildAdded || !event->child()->isWidgetType() || !m_tintView)
        return;
    // The child is still being constructed: give it the look now, and run the colour pass once it
    // is complete.
    applyAppearance(static_cast<QWidget *>(event->child()));
    // Several children added in a row share one queued pass.
    if (!m_refreshQueued) {
        m_refreshQueued = true;
        QTimer::singleShot(0, this, &GVPanelSurfaceView::refreshStyle);
    }
}

void GVPanelSurfaceView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        refreshStyle();
}

} // namespace gorvina

/*
 * Paints a rounded frame behind the image view and keeps that view inset from all four sides. The
 * border width is a property, so highlight() can animate it through setBorderWidth(), which
 * requests a repaint at each step. The colours are looked up during painting, so a change of look
 * needs no stored state updated, just the repaint that the notifier connection or changeEvent()
 * requests.
 */
#include "PinnedScreenshotContentView.h"

#include "GVAccessibilityDisplay.h"
#include "GVAppearance.h"
#include "Language.h"
#include "PinnedScreenshotGeometry.h"
#include "PinnedScreenshotImageView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

constexpr qreal cornerRadius = 7.0;

} // namespace

PinnedScreenshotContentView::PinnedScreenshotContentView(PinnedScreenshotImageView *imageView,
                                                         bool roundedCorners, QWidget *parent)
    : QWidget(parent), m_imageView(imageView), m_roundedCorners(roundedCorners)
{
    // Reparenting hands the view to this widget, which deletes it along with its other children.
    imageView->setParent(this);
    setToolTip(localized(
        u"Pinned Screenshot · Drag to move, drag edges to resize, click the top-left corner to close"_s,
        u"截图参考图 · 拖动图片可移动，拖动边缘可缩放，点击左上角关闭"_s));
    connect(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::appearanceChanged, this,
            qOverload<>(&QWidget::update));
}

void PinnedScreenshotContentView::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void PinnedScreenshotContentView::highlight()
{
    if (GVAccessibilityDisplay::shared().reduceMotion())
        return;
    // The property is found by name at run time, so the string must match the Q_PROPERTY
    // declaration. The animation ends at 2, the default of m_borderWidth, and then deletes itself.
    auto *animation = new QPropertyAnimation(this, "borderWidth", this);
    animation->setStartValue(5.0);
    animation->setEndValue(2.0);
    animation->setDuration(450);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QColor PinnedScreenshotContentView::backgroundColour() const
{
    return GVEffectiveAppearance(this) == GVAppearance::Dark ? QColor::fromRgbF(0.12f, 0.19f, 0.28f)
                                                             : QColor::fromRgbF(0.9f, 0.95f, 1.0f);
}

QColor PinnedScreenshotContentView::borderColour() const
{
    return GVEffectiveAppearance(this) == GVAppearance::Dark ? QColor::fromRgbF(0.56f, 0.77f, 1.0f)
                                                             : QColor::fromRgbF(0.09f, 0.41f, 0.76f);
}

void PinnedScreenshotContentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a compositor the window's corners cannot be transparent; they take the background.
    if (!m_roundedCorners)
        painter.fillRect(rect(), backgroundColour());
    // A pen is centred on its path, so the outline moves in by half the width to keep the stroke
    // inside the widget: at width 5 it lies 2.5 in and the stroke covers 0 to 5.
    const qreal half = m_borderWidth / 2;
    const QRectF outline = QRectF(rect()).adjusted(half, half, -half, -half);
    QPainterPath path;
    path.addRoundedRect(outline, cornerRadius, cornerRadius);
    painter.fillPath(path, backgroundColour());
    painter.setPen(QPen(borderColour(), m_borderWidth));
    painter.drawPath(path);
}

void PinnedScreenshotContentView::resizeEvent(QResizeEvent *)
{
    // The inset of 5 equals the widest border highlight() uses, so the picture can stay put while
    // the border narrows, without covering its straight sides.
    const int inset = PinnedScreenshotGeometry::inset;
    m_imageView->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
}

void PinnedScreenshotContentView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace gorvina

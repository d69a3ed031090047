/*
 * Mirrors a scroll area's vertical scroll bar in a second bar laid over the content. Range and
 * value flow from the area's bar to this one, and a drag here flows back; the loop ends because
 * setting an unchanged value emits no signal. A change of value reveals the bar and restarts a
 * one-shot timer that hides it again.
 */
#include "OverlayScroller.h"

#include "GVTheme.h"

#include <QAbstractScrollArea>
#include <QEvent>

using namespace Qt::StringLiterals;

namespace gorvina {

OverlayScroller::OverlayScroller(QAbstractScrollArea *area) : QScrollBar(Qt::Vertical, area), m_area(area)
{
    setObjectName(u"overlayScroller"_s);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar *source = area->verticalScrollBar();
    // Copied before the value signals are connected, so that construction neither scrolls the area
    // nor reveals the bar. The range comes first because setValue() clamps to it.
    followRange(source->minimum(), source->maximum());
    setValue(source->value());
    connect(source, &QScrollBar::rangeChanged, this, &OverlayScroller::followRange);
    connect(source, &QScrollBar::valueChanged, this, [this](int value) {
        setValue(value);
        reveal();
    });
    connect(this, &QScrollBar::valueChanged, source, &QScrollBar::setValue);
    connect(this, &QScrollBar::sliderReleased, this, &OverlayScroller::hideWhenIdle);
    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleMilliseconds);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        // If the pointer or a drag keeps the bar shown here, the timer is not running any more;
        // leaveEvent() or sliderReleased starts the wait again.
        if (!underMouse() && !isSliderDown())
            hide();
    });
    // The area does not lay out this child, so its resizes are watched to keep the bar on the
    // right edge.
    area->installEventFilter(this);
    applyColors();
    hide();
}

// The colour is written into the style sheet as a fixed value, so a change of appearance shows
// only after another call.
void OverlayScroller::applyColors()
{
    QColor thumb = GVTheme::label().resolved(m_area);
    thumb.setAlphaF(0.35f);
    setStyleSheet(
        u"QScrollBar:vertical { background: transparent; width: %1px; margin: 0; border: none; }"
        "QScrollBar::handle:vertical { background: %2; border-radius: %3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"_s
            .arg(Thickness)
            .arg(thumb.name(QColor::HexArgb))
            .arg(Thickness / 2));
}

void OverlayScroller::followRange(int minimum, int maximum)
{
    setRange(minimum, maximum);
    // The page step sets the thumb's length, so it is copied along with the range.
    setPageStep(m_area->verticalScrollBar()->pageStep());
    setSingleStep(m_area->verticalScrollBar()->singleStep());
    if (maximum <= minimum)
        hide();
}

void OverlayScroller::reveal()
{
    if (maximum() <= minimum())
        return;
    place();
    show();
    raise();
    hideWhenIdle();
}

void OverlayScroller::hideWhenIdle()
{
    m_idle.start();
}

void OverlayScroller::place()
{
    constexpr int inset = 2;
    // In an area 464 wide and 300 high the bar starts at x = 454 and is 296 high.
    setGeometry(m_area->width() - Thickness - inset, inset, Thickness,
                std::max(0, m_area->height() - 2 * inset));
}

bool OverlayScroller::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        place();
    return QScrollBar::eventFilter(watched, event);
}

void OverlayScroller::enterEvent(QEnterEvent *event)
{
    QScrollBar::enterEvent(event);
    m_idle.stop();
}

void OverlayScroller::leaveEvent(QEvent *event)
{
    QScrollBar::leaveEvent(event);
    hideWhenIdle();
}

} // namespace gorvina

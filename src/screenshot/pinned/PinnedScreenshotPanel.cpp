/*
 * Draws a picture in a frameless, always-on-top window that is dragged by its picture or its
 * edges. A left press stores the pointer's global position, the window's rectangle and the edges
 * hit; moves apply the whole offset since then to that stored rectangle, and the release ends the
 * gesture. Between gestures the same edge test picks the cursor shape. The content view is
 * refitted on each resize, and closing is announced before the window is deleted.
 */
#include "PinnedScreenshotPanel.h"

#include "Language.h"
#include "PinnedScreenshotContentView.h"
#include "PinnedScreenshotGeometry.h"
#include "PinnedScreenshotImageView.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// A round close button with a cross, shown while the pointer is over the window.
class PinnedCloseButton : public QAbstractButton
{
public:
    explicit PinnedCloseButton(QWidget *parent) : QAbstractButton(parent)
    {
        setFixedSize(16, 16);
        setCursor(Qt::ArrowCursor);
        setAccessibleName(localized(u"Close"_s, u"关闭"_s));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? QColor(0xbf, 0x40, 0x3a) : QColor(0xff, 0x5f, 0x57));
        // The half-pixel inset keeps the smoothed rim inside the widget: the circle spans 0.5 to
        // 15.5 of the 16 pixels.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(QPen(QColor(0x4d, 0x00, 0x00), 1.5, Qt::SolidLine, Qt::RoundCap));
        const QRectF cross = QRectF(rect()).adjusted(5, 5, -5, -5);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
};

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = (edges & Qt::LeftEdge) == bool(edges & Qt::TopEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal)
        return Qt::SizeHorCursor;
    if (vertical)
        return Qt::SizeVerCursor;
    // With no edge under the pointer a press would move the window, hence the hand.
    return Qt::OpenHandCursor;
}

} // namespace

PinnedScreenshotPanel::PinnedScreenshotPanel(const QImage &image, const QRect &selection, bool roundedCorners)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Showing the window leaves the keyboard with the window in use; a left press activates this
    // one, after which Ctrl+W reaches it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (roundedCorners)
        setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(localized(u"Screenshot · Reference"_s, u"截图 · 参考图"_s));
    // Resizing a hidden widget puts its resize event off until it is shown, so resizeEvent() does
    // not run before m_contentView exists.
    setGeometry(PinnedScreenshotGeometry::windowRect(selection));
    m_aspect = size();

    auto *imageView = new PinnedScreenshotImageView(image, selection.size());
    m_contentView = new PinnedScreenshotContentView(imageView, roundedCorners, this);
    m_contentView->setGeometry(rect());
    m_closeButton = new PinnedCloseButton(this);
    m_closeButton->move(2, 2);
    m_closeButton->hide();
    connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::close);

    // The picture and its frame leave presses and hovering to the window, which moves or resizes.
    setMouseTracking(true);
    // Mouse tracking is not inherited. A child without it gets no moves while no button is down,
    // so none would reach the window and the cursor shape would go stale.
    m_contentView->setMouseTracking(true);
    imageView->setMouseTracking(true);
}

void PinnedScreenshotPanel::present()
{
    // Set before show(), or the window would flash at full opacity before the fade begins.
    setWindowOpacity(0.0);
    show();
    raise();
    m_contentView->highlight();
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(200);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void PinnedScreenshotPanel::closeEvent(QCloseEvent *event)
{
    // Emitted while the panel is still whole, so receivers can still use it.
    Q_EMIT closing();
    QWidget::closeEvent(event);
}

void PinnedScreenshotPanel::keyPressEvent(QKeyEvent *event)
{
    // Only these modifiers count, so Ctrl+Shift+W is passed on, while a keypad flag does not get
    // in the way.
    constexpr Qt::KeyboardModifiers chords =
        Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->key() == Qt::Key_W && (event->modifiers() & chords) == Qt::ControlModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PinnedScreenshotPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    activateWindow();
    m_dragEdges = PinnedScreenshotGeometry::edgesAt(event->position().toPoint(), size());
    m_dragging = true;
    // Global coordinates, because the window moves under the pointer and local ones would shift
    // with it.
    m_pressPosition = event->globalPosition().toPoint();
    m_pressGeometry = geometry();
    if (!m_dragEdges)
        setCursor(Qt::ClosedHandCursor);
}

void PinnedScreenshotPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        updateCursor(event->position().toPoint());
        return;
    }
    // Measured from the press rather than the last move, so rounding cannot add up. A window
    // pressed at (100, 100) and dragged by (30, 10) goes to (130, 110).
    const QPoint delta = event->globalPosition().toPoint() - m_pressPosition;
    if (m_dragEdges)
        setGeometry(PinnedScreenshotGeometry::resized(m_pressGeometry, m_dragEdges, delta, m_aspect));
    else
        move(m_pressGeometry.topLeft() + delta);
}

void PinnedScreenshotPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        updateCursor(event->position().toPoint());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PinnedScreenshotPanel::enterEvent(QEnterEvent *event)
{
    m_closeButton->show();
    m_closeButton->raise();
    QWidget::enterEvent(event);
}

void PinnedScreenshotPanel::leaveEvent(QEvent *event)
{
    // A resize can let the pointer slip outside the window, and the button stays visible until the
    // gesture is over.
    if (!m_dragging)
        m_closeButton->hide();
    QWidget::leaveEvent(event);
}

void PinnedScreenshotPanel::resizeEvent(QResizeEvent *event)
{
    m_contentView->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void PinnedScreenshotPanel::updateCursor(const QPoint &position)
{
    setCursor(cursorFor(PinnedScreenshotGeometry::edgesAt(position, size())));
}

} // namespace gorvina

#include "X11ScreenCapture.h"

#include "Language.h"
#include "X11Connection.h"
#include "X11ScreenGrabber.h"
#include "X11WindowList.h"
#include "XcbReply.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Qt keeps a screen's native origin as its logical origin and divides only the size by the scale.
QRect nativeGeometry(const QScreen *screen)
{
    const QRect logical = screen->geometry();
    const qreal scale = screen->devicePixelRatio();
    return QRect(logical.topLeft(), QSize(qRound(logical.width() * scale), qRound(logical.height() * scale)));
}

QRect toLogical(const QRect &native)
{
    const QPoint centre = native.center();
    const QScreen *best = nullptr;
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (nativeGeometry(screen).contains(centre)) {
            best = screen;
            break;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    const qreal scale = best ? best->devicePixelRatio() : 1.0;
    if (qFuzzyCompare(scale, 1.0))
        return native;
    const QPoint origin = best->geometry().topLeft();
    const QPointF topLeft = origin + QPointF(native.topLeft() - origin) / scale;
    return QRectF(topLeft, QSizeF(native.size()) / scale).toAlignedRect();
}

void setProperty32(xcb_connection_t *c, QWindow *window, const QByteArray &name, std::uint32_t type,
                   const std::vector<std::uint32_t> &values)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), X11Connection::atom(c, name),
                        type, 32, std::uint32_t(values.size()), values.data());
}

// The EWMH states and desktop a window manager reads when it first maps the window; Qt adds its own
// states to these rather than replacing them.
void setInitialStates(xcb_connection_t *c, QWindow *window, const QList<QByteArray> &states)
{
    std::vector<std::uint32_t> atoms;
    for (const QByteArray &state : states)
        atoms.push_back(X11Connection::atom(c, "_NET_WM_STATE_" + state));
    setProperty32(c, window, "_NET_WM_STATE", XCB_ATOM_ATOM, atoms);
    setProperty32(c, window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {0xFFFFFFFFu});
    xcb_flush(c);
}

bool isViewable(xcb_connection_t *c, xcb_window_t window)
{
    const auto reply =
        adopt(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Gives the keyboard to a capture window as soon as it can take it: the window manager may map it
// some time after Qt asked.
class FocusOnExpose : public QObject
{
public:
    explicit FocusOnExpose(QWindow *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    // The window manager's activation honours its focus-stealing rules; a capture started by the
    // user's own key press must get the keyboard whatever was focused, so focus is set as well.
    static bool focusNow(QWindow *window)
    {
        xcb_connection_t *c = X11Connection::shared();
        const auto id = xcb_window_t(window->winId());
        if (!c || !isViewable(c, id))
            return false;
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        xcb_flush(c);
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed() &&
            focusNow(m_window))
            deleteLater();
        return false;
    }

private:
    QWindow *m_window;
};

} // namespace

QImage X11ScreenCapture::grabScreen(QScreen *screen, QString *error)
{
    if (!screen) {
        if (error)
            *error = localized(u"The screen is no longer connected."_s, u"屏幕已断开连接。"_s);
        return {};
    }
    QImage image = grabber().grab(nativeGeometry(screen), error);
    m_releaseTimer.start();
    image.setDevicePixelRatio(screen->devicePixelRatio());
    return image;
}

X11ScreenCapture::X11ScreenCapture()
{
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(30000);
    m_releaseTimer.callOnTimeout([this] {
        if (m_grabber)
            m_grabber->releaseSegment();
    });
}

X11ScreenCapture::~X11ScreenCapture() = default;

X11ScreenGrabber &X11ScreenCapture::grabber()
{
    if (!m_grabber)
        m_grabber = std::make_unique<X11ScreenGrabber>(X11Connection::shared());
    return *m_grabber;
}

QList<OnScreenWindow> X11ScreenCapture::onScreenWindows()
{
    xcb_connection_t *c = X11Connection::shared();
    if (!c)
        return {};
    QList<std::uint32_t> own;
    m_captureWindows.removeAll(nullptr);
    for (const QPointer<QWindow> &window : std::as_const(m_captureWindows)) {
        if (window->handle())
            own.append(std::uint32_t(window->winId()));
    }
    QList<OnScreenWindow> windows = X11WindowList::read(c, own);
    for (OnScreenWindow &window : windows)
        window.frame = toLogical(window.frame);
    return windows;
}

void X11ScreenCapture::prepareCaptureWindow(QWindow *window)
{
    window->setFlags(window->flags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_captureWindows.removeAll(nullptr);
    if (!m_captureWindows.contains(window))
        m_captureWindows.append(window);
    if (xcb_connection_t *c = X11Connection::shared()) {
        // Full screen lifts it over other full-screen windows once it has the focus; the window
        // manager also drops its decorations and keeps it out of task lists.
        setInitialStates(c, window, {"ABOVE", "FULLSCREEN", "STICKY", "SKIP_TASKBAR", "SKIP_PAGER"});
    }
}

void X11ScreenCapture::focusCaptureWindow(QWindow *window)
{
    window->raise();
    window->requestActivate();
    if (!FocusOnExpose::focusNow(window) &&
        !window->findChild<FocusOnExpose *>(QString(), Qt::FindDirectChildrenOnly))
        new FocusOnExpose(window);
}

void X11ScreenCapture::preparePinnedWindow(QWindow *window)
{
    window->setFlags(window->flags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (xcb_connection_t *c = X11Connection::shared())
        setInitialStates(c, window, {"ABOVE", "STICKY", "SKIP_TASKBAR", "SKIP_PAGER"});
}

void X11ScreenCapture::setClickThrough(QWindow *window, bool clickThrough)
{
    xcb_connection_t *c = X11Connection::shared();
    const xcb_query_extension_reply_t *shape = c ? xcb_get_extension_data(c, &xcb_shape_id) : nullptr;
    if (!shape || !shape->present) {
        window->setFlag(Qt::WindowTransparentForInput, clickThrough);
        return;
    }
    const auto id = xcb_window_t(window->winId());
    // An empty input region sends every click to whatever lies below; no mask restores the
    // window's whole area.
    if (clickThrough)
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 0,
                             nullptr);
    else
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_PIXMAP_NONE);
    xcb_flush(c);
}

} // namespace gorvina

/*
 * Sets window hints on the X server and tells whether a compositing manager is running. The
 * methods that talk to the server fetch the shared connection first and do nothing, or answer
 * false, when it or a needed atom is unavailable. Watching for compositor changes joins two parts:
 * an XFixes subscription makes the server send selection events, and a native event filter on the
 * application picks them out of Qt's stream and calls the stored callback.
 */
#include "X11WindowEffects.h"

#include "X11Connection.h"
#include "XcbReply.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <xcb/xcb.h>

#include <vector>

namespace gorvina {

namespace {

int defaultScreenNumber()
{
    // The display name ends in ".<screen>" only when a screen other than the first is meant.
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    const qsizetype colon = display.lastIndexOf(':');
    // A dot counts only after the last colon, since a host name may hold dots too: ":0.1" gives 1,
    // while "host.lan:0" gives 0.
    if (dot > colon && colon >= 0)
        return display.mid(dot + 1).toInt();
    return 0;
}

// The XFixes selection notify event as it arrives on the connection.
struct SelectionNotifyEvent
{
    // These are the first 24 bytes of the 32-byte event as sent. The raw event pointer is cast to
    // this struct, so the order and widths of the fields must stay as they are.
    std::uint8_t responseType;
    std::uint8_t subtype;
    std::uint16_t sequence;
    std::uint32_t window;
    std::uint32_t owner;
    std::uint32_t selection;
    std::uint32_t timestamp;
    std::uint32_t selectionTimestamp;
};

} // namespace

X11WindowEffects::~X11WindowEffects()
{
    // At exit the application object may already be gone, and then there is nothing to remove the
    // filter from.
    if (m_watching && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11WindowEffects::watchCompositor(std::function<void()> changed)
{
    xcb_connection_t *connection = X11Connection::shared();
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    // Once a watch is running, a further call keeps the first callback. A call that fails leaves
    // m_watching false, so a later one can try again.
    if (m_watching || !connection || !display)
        return;
    int errorBase = 0;
    // Extension event numbers are assigned by the server at run time; the filter needs the base to
    // recognise them.
    if (!XFixesQueryExtension(display, &m_xfixesEventBase, &errorBase))
        return;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(defaultScreenNumber());
    m_compositorSelection = X11Connection::atom(connection, name);
    if (!m_compositorSelection)
        return;
    m_watchedWindow = X11Connection::rootWindow(connection);
    XFixesSelectSelectionInput(display, m_watchedWindow, m_compositorSelection,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    // Xlib buffers the subscription, and without the flush it could stay unsent for a while.
    XFlush(display);
    // Stored before the filter is installed, because the filter calls it without testing whether
    // it is set.
    m_changed = std::move(changed);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_watching = true;
}

bool X11WindowEffects::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    if ((event->response_type & 0x7f) != m_xfixesEventBase + XFixesSelectionNotify)
        return false;
    const auto *notify = reinterpret_cast<const SelectionNotifyEvent *>(event);
    // Qt watches the same selection on a window of its own over this connection, so every change
    // arrives twice; answering both would report one change as two, the second one late.
    if (notify->selection == m_compositorSelection && notify->window == m_watchedWindow)
        m_changed();
    // Qt's clipboard follows its own selections through the same events.
    return false;
}

bool X11WindowEffects::compositorActive()
{
    xcb_connection_t *connection = X11Connection::shared();
    if (!connection)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(defaultScreenNumber());
    const std::uint32_t selection = X11Connection::atom(connection, name);
    if (!selection)
        return false;
    const auto reply = adopt(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    // Which window owns the selection does not matter, only that there is one.
    return reply && reply->owner != XCB_WINDOW_NONE;
}

void X11WindowEffects::setBlurBehind(QWindow *window, bool enabled, const QRegion &region)
{
    xcb_connection_t *connection = X11Connection::shared();
    // The handle is tested because winId() would otherwise create the native window.
    if (!connection || !window || !window->handle())
        return;
    const std::uint32_t property = X11Connection::atom(connection, "_KDE_NET_WM_BLUR_BEHIND_REGION");
    if (!property)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!enabled) {
        xcb_delete_property(connection, id, property);
        xcb_flush(connection);
        return;
    }
    // The property holds device pixels; the region comes in the window's logical coordinates.
    const qreal scale = window->devicePixelRatio();
    // Each rectangle adds four values: x, y, width and height. At scale 1.5, a rectangle at 10, 20
    // of size 101 by 40 becomes 15, 30, 152, 60. An empty region still sets the property, with no
    // values, which is not the same as deleting it.
    std::vector<std::uint32_t> values;
    for (const QRect &rect : region) {
        values.push_back(static_cast<std::uint32_t>(qRound(rect.x() * scale)));
        values.push_back(static_cast<std::uint32_t>(qRound(rect.y() * scale)));
        values.push_back(static_cast<std::uint32_t>(qRound(rect.width() * scale)));
        values.push_back(static_cast<std::uint32_t>(qRound(rect.height() * scale)));
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_CARDINAL, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
    xcb_flush(connection);
}

void X11WindowEffects::setOnAllWorkspaces(QWindow *window)
{
    xcb_connection_t *connection = X11Connection::shared();
    if (!connection || !window)
        return;
    const std::uint32_t desktop = X11Connection::atom(connection, "_NET_WM_DESKTOP");
    if (!desktop)
        return;
    constexpr std::uint32_t allDesktops = 0xFFFFFFFF;
    // winId() creates the native window if there is none yet, so the property can be in place
    // before the window is first shown.
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Before mapping the window manager reads the property; afterwards only a request counts.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    if (window->isVisible()) {
        // The request goes to the root window with the substructure masks, which is how it reaches
        // the window manager. xcb_send_event reads 32 bytes from the pointer, exactly the size of
        // this struct.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = desktop;
        message.data.data32[0] = allDesktops;
        message.data.data32[1] = 2;
        xcb_send_event(connection, 0, X11Connection::rootWindow(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    }
    xcb_flush(connection);
}

} // namespace gorvina

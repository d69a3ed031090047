/*
 * Builds the list of windows on screen, frontmost first, from the X server's answers about each
 * one. The window ids are fetched and reversed, the requests for all wanted windows are queued,
 * and only then are the answers read and turned into frames, layer and opacity. Windows that are
 * gone, hidden, unviewable or input-only drop out at that last step. Each set of cookies is good
 * for one reading, so every Pending is collected exactly once.
 */
#include "X11WindowList.h"

#include "X11Connection.h"
#include "XcbReply.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <vector>

namespace gorvina::X11WindowList {

namespace {

// A property that is not set comes back with format 0 and so gives an empty list, the same as a
// missing reply. T must be 4 bytes wide: the length is in bytes, so 16 bytes make four values.
template <typename T> QList<T> values32(const xcb_get_property_reply_t *reply)
{
    if (!reply || reply->format != 32)
        return {};
    const auto *data = static_cast<const T *>(xcb_get_property_value(reply));
    return QList<T>(data, data + xcb_get_property_value_length(reply) / 4);
}

// The requests for one window, sent together for every window before any answer is read, so the
// whole list costs one round trip.
struct Pending
{
    xcb_window_t window = 0;
    xcb_get_window_attributes_cookie_t attributes{};
    xcb_get_geometry_cookie_t geometry{};
    xcb_translate_coordinates_cookie_t origin{};
    xcb_get_property_cookie_t type{};
    xcb_get_property_cookie_t state{};
    xcb_get_property_cookie_t opacity{};
    xcb_get_property_cookie_t frameExtents{};
    xcb_get_property_cookie_t shadowExtents{};
};

// Looked up once for each read(), before the window requests are queued, so that no lookup has to
// wait for the server in the middle of the batch.
struct Atoms
{
    explicit Atoms(xcb_connection_t *c)
        : type(X11Connection::atom(c, "_NET_WM_WINDOW_TYPE")), state(X11Connection::atom(c, "_NET_WM_STATE")),
          hidden(X11Connection::atom(c, "_NET_WM_STATE_HIDDEN")),
          opacity(X11Connection::atom(c, "_NET_WM_WINDOW_OPACITY")),
          frameExtents(X11Connection::atom(c, "_NET_FRAME_EXTENTS")),
          shadowExtents(X11Connection::atom(c, "_GTK_FRAME_EXTENTS")),
          normalTypes{X11Connection::atom(c, "_NET_WM_WINDOW_TYPE_NORMAL"),
                      X11Connection::atom(c, "_NET_WM_WINDOW_TYPE_DIALOG")}
    {
        // These types are known but not normal. They are listed so that isNormalType() can tell
        // them from unknown types, which it passes over.
        for (const char *name : {"DESKTOP", "DOCK", "TOOLBAR", "MENU", "UTILITY", "SPLASH", "DROPDOWN_MENU",
                                 "POPUP_MENU", "TOOLTIP", "NOTIFICATION", "COMBO", "DND"})
            otherTypes.append(X11Connection::atom(c, QByteArray("_NET_WM_WINDOW_TYPE_") + name));
    }

    std::uint32_t type, state, hidden, opacity, frameExtents, shadowExtents;
    std::array<std::uint32_t, 2> normalTypes;
    QList<std::uint32_t> otherTypes;
};

QList<xcb_window_t> bottomToTop(xcb_connection_t *c, xcb_window_t root)
{
    // The length limit counts 32-bit units, so up to 65536 window ids are read.
    auto stacking = adopt(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, root, X11Connection::atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0,
                         65536),
        nullptr));
    // A property that exists but is empty gives an empty list; the fallback below is for a root
    // that does not have it.
    if (stacking && stacking->type == XCB_ATOM_WINDOW)
        return values32<xcb_window_t>(stacking.get());
    // Without a window manager the top-level windows are the root's children, already in
    // stacking order.
    auto tree = adopt(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    return QList<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

Pending request(xcb_connection_t *c, xcb_window_t root, xcb_window_t window, const Atoms &atoms)
{
    Pending p;
    p.window = window;
    p.attributes = xcb_get_window_attributes(c, window);
    p.geometry = xcb_get_geometry(c, window);
    // A window's geometry is relative to its parent, often a frame of the window manager, so its
    // corner is translated to root coordinates separately.
    p.origin = xcb_translate_coordinates(c, window, root, 0, 0);
    // The last argument is again a limit in 32-bit units: up to 32 atoms for type and state, one
    // value for opacity, four for each set of extents.
    p.type = xcb_get_property(c, 0, window, atoms.type, XCB_ATOM_ATOM, 0, 32);
    p.state = xcb_get_property(c, 0, window, atoms.state, XCB_ATOM_ATOM, 0, 32);
    p.opacity = xcb_get_property(c, 0, window, atoms.opacity, XCB_ATOM_CARDINAL, 0, 1);
    p.frameExtents = xcb_get_property(c, 0, window, atoms.frameExtents, XCB_ATOM_CARDINAL, 0, 4);
    p.shadowExtents = xcb_get_property(c, 0, window, atoms.shadowExtents, XCB_ATOM_CARDINAL, 0, 4);
    return p;
}

bool isNormalType(const QList<std::uint32_t> &types, bool overrideRedirect, const Atoms &atoms)
{
    // The list is in order of preference: the first type this program knows decides.
    for (const std::uint32_t type : types) {
        if (std::find(atoms.normalTypes.begin(), atoms.normalTypes.end(), type) != atoms.normalTypes.end())
            return true;
        // An unknown type followed by DOCK therefore gives false, and one followed by DIALOG gives
        // true.
        if (atoms.otherTypes.contains(type))
            return false;
    }
    // Menus and tooltips of programs without a window manager bypass it and set no type.
    return !overrideRedirect;
}

// Left, right, top, bottom.
QMargins extents(const xcb_get_property_reply_t *reply)
{
    const QList<std::uint32_t> values = values32<std::uint32_t>(reply);
    // Anything but four values counts as no margins and leaves the rectangle unchanged.
    if (values.size() != 4)
        return {};
    // QMargins takes left, top, right, bottom, hence the swapped indexes: the values 1, 2, 30, 4
    // become QMargins(1, 30, 2, 4).
    return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
}

std::optional<OnScreenWindow> collect(xcb_connection_t *c, const Pending &p, const Atoms &atoms)
{
    // All replies are fetched before the first early return, because xcb would keep an unclaimed
    // reply in memory.
    auto attributes = adopt(xcb_get_window_attributes_reply(c, p.attributes, nullptr));
    auto geometry = adopt(xcb_get_geometry_reply(c, p.geometry, nullptr));
    auto origin = adopt(xcb_translate_coordinates_reply(c, p.origin, nullptr));
    auto type = adopt(xcb_get_property_reply(c, p.type, nullptr));
    auto state = adopt(xcb_get_property_reply(c, p.state, nullptr));
    auto opacity = adopt(xcb_get_property_reply(c, p.opacity, nullptr));
    auto frameExtents = adopt(xcb_get_property_reply(c, p.frameExtents, nullptr));
    auto shadowExtents = adopt(xcb_get_property_reply(c, p.shadowExtents, nullptr));
    // A window that went away meanwhile has no answers.
    if (!attributes || !geometry || !origin)
        return std::nullopt;
    // Viewable means that the window and all its ancestors are mapped; an input-only window never
    // has pixels to show.
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
        return std::nullopt;
    // Some window managers keep a minimised window mapped, so the test above does not catch it. A
    // window without the state property passes.
    if (values32<std::uint32_t>(state.get()).contains(atoms.hidden))
        return std::nullopt;

    OnScreenWindow window;
    window.id = p.window;
    const int border = geometry->border_width;
    const QRect client(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    // Client-side decorations draw their shadow inside the window; the frame starts within it.
    const QRect drawn = client.marginsRemoved(extents(shadowExtents.get()));
    // X gives the size without the border and the origin inside it, so the border is added on
    // every side. A client at 100, 100 of 800 by 600 with border 1 and extents of 4 left, 4 right,
    // 24 top and 4 bottom gets a frame at 95, 75 of 810 by 630.
    window.frame = drawn.marginsAdded(QMargins(border, border, border, border))
                       .marginsAdded(extents(frameExtents.get()));
    window.normalLayer =
        isNormalType(values32<std::uint32_t>(type.get()), attributes->override_redirect, atoms);
    const QList<std::uint32_t> opacityValue = values32<std::uint32_t>(opacity.get());
    // The full 32-bit value means opaque: 0xFFFFFFFF gives 1.0 and 0x7FFFFFFF about 0.5. Without
    // the property the struct's initial opacity stays.
    if (!opacityValue.isEmpty())
        window.opacity = qreal(opacityValue.first()) / qreal(0xFFFFFFFFu);
    return window;
}

} // namespace

QList<OnScreenWindow> read(xcb_connection_t *connection, const QList<std::uint32_t> &leftOut)
{
    const xcb_window_t root = X11Connection::rootWindow(connection);
    const Atoms atoms(connection);
    QList<xcb_window_t> windows = bottomToTop(connection, root);
    // Both sources list the bottom window first, while callers get the front one first.
    std::reverse(windows.begin(), windows.end());
    std::vector<Pending> pending;
    pending.reserve(size_t(windows.size()));
    for (const xcb_window_t window : std::as_const(windows)) {
        // Windows to leave out are skipped before any request is made for them.
        if (!leftOut.contains(window))
            pending.push_back(request(connection, root, window, atoms));
    }
    QList<OnScreenWindow> result;
    // The first wait also sends what is still queued. Reading must not move into the loop above,
    // or each window would cost a round trip of its own.
    for (const Pending &p : pending) {
        if (std::optional<OnScreenWindow> window = collect(connection, p, atoms))
            result.append(*window);
    }
    return result;
}

} // namespace gorvina::X11WindowList

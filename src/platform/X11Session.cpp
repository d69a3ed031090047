#include "X11Session.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace gorvina::X11Session {

namespace {

xcb_connection_t *connection()
{
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool isActive()
{
    return connection() != nullptr;
}

bool hasXTest()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_query_extension_reply_t *reply = xcb_get_extension_data(c, &xcb_test_id);
    return reply && reply->present;
}

bool primaryButtonHeld()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
    const bool held = reply && (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1);
    free(reply);
    return held;
}

} // namespace gorvina::X11Session

#include "X11Session.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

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

} // namespace gorvina::X11Session

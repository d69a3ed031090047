/*
 * Answers questions about the X session by asking over the shared connection at each call; without
 * a connection the answers are false.
 */
#include "X11SessionFacts.h"

#include "X11Connection.h"
#include "XcbReply.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace gorvina {

bool X11SessionFacts::isActive()
{
    return X11Connection::shared() != nullptr;
}

bool X11SessionFacts::canPostKeys()
{
    xcb_connection_t *c = X11Connection::shared();
    if (!c)
        return false;
    const xcb_query_extension_reply_t *reply = xcb_get_extension_data(c, &xcb_test_id);
    return reply && reply->present;
}

bool X11SessionFacts::primaryButtonHeld()
{
    xcb_connection_t *c = X11Connection::shared();
    if (!c)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    const auto reply = adopt(xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr));
    // The mask holds modifier keys as well as buttons, so the first button's bit is singled out; a
    // failed query counts as not held.
    return reply && (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1);
}

} // namespace gorvina

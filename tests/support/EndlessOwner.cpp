// A hostile clipboard owner: offers UTF8_STRING and answers every request for it with an INCR
// transfer that never ends. "trickle" sends a small piece every 100 ms (always inside any idle
// limit), "flood" sends large pieces as fast as they are taken. Writes "ready" once it owns the
// clipboard and serves until it is ended.
// Usage: gorvina-test-endless-owner trickle|flood
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Waits for the server's reply, which the caller of xcb must free. Without a reply the result is
// XCB_ATOM_NONE.
xcb_atom_t intern(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// One running INCR transfer: the window and property that the pieces are written to. Entries are
// not removed, as no transfer is ever completed.
struct Transfer
{
    xcb_window_t requestor;
    xcb_atom_t property;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2 || (std::strcmp(argv[1], "trickle") != 0 && std::strcmp(argv[1], "flood") != 0)) {
        std::fputs("usage: gorvina-test-endless-owner trickle|flood\n", stderr);
        return 2;
    }
    const bool flood = std::strcmp(argv[1], "flood") == 0;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // Used twice: on our own window to obtain a timestamp, and on each requestor's window to see
    // it delete the property.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t clipboard = intern(c, "CLIPBOARD");
    const xcb_atom_t targets = intern(c, "TARGETS");
    const xcb_atom_t utf8 = intern(c, "UTF8_STRING");
    const xcb_atom_t incr = intern(c, "INCR");

    // A property change on our own window gives a server time to take the selection with.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    // xcb buffers requests; without the flush the wait below could block for an event the server
    // was never asked to cause.
    xcb_flush(c);
    xcb_timestamp_t now = XCB_CURRENT_TIME;
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        // The top bit marks events sent by another client; masking it off leaves the event type.
        const bool stamp = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
        if (stamp)
            now = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
        std::free(event);
        if (stamp)
            break;
    }
    xcb_set_selection_owner(c, window, clipboard, now);
    // Taking a selection reports no success, so the owner is asked for. The reply also proves that
    // the server has handled the request before "ready" is written.
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    const bool owns = owner && owner->owner == window;
    std::free(owner);
    if (!owns)
        return 1;
    std::puts("ready");
    std::fflush(stdout);

    // 262144 bytes for a flood, 4096 for a trickle. It must not be empty, since a zero-length
    // piece is how INCR marks the end of a transfer.
    const std::vector<char> piece(flood ? 256 * 1024 : 4096, 'x');
    std::vector<Transfer> transfers;
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_REQUEST) {
            const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            notify.property = request->property;
            if (request->target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                    XCB_ATOM_ATOM, 32, 2, offered);
            } else if (request->target == utf8) {
                // In an INCR property this number is a lower bound on the size of the data: 1024 *
                // 1024 * 1024 bytes, or 1 GiB. No data is sent yet.
                const uint32_t announced = 1024 * 1024 * 1024;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, incr, 32,
                                    1, &announced);
                // Must come before the notification below: the requestor starts the transfer by
                // deleting the property, and a deletion that happened before we listened would be
                // missed, leaving the transfer stuck.
                xcb_change_window_attributes(c, request->requestor, XCB_CW_EVENT_MASK, &mask);
                transfers.push_back({request->requestor, request->property});
            } else {
                // A notification without a property tells the requestor that the conversion was
                // refused.
                notify.property = XCB_ATOM_NONE;
            }
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&notify));
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event);
            for (const Transfer &transfer : transfers) {
                // Only a deletion asks for the next piece. Our own write to the property also
                // raises a PropertyNotify, with another state, and answering that would overwrite
                // data not yet read.
                if (change->window != transfer.requestor || change->atom != transfer.property ||
                    change->state != XCB_PROPERTY_DELETE)
                    continue;
                // Sleeps in the only event loop, so other requests wait too. At 4096 bytes per 100
                // ms or more, a trickle stays at or below about 40 KB a second.
                if (!flood)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, utf8, 8,
                                    static_cast<uint32_t>(piece.size()), piece.data());
            }
        } else if (type == XCB_SELECTION_CLEAR) {
            // Another client has taken the clipboard. Leaving the loop skips the free at its end,
            // so the event is released here.
            std::free(event);
            break;
        }
        std::free(event);
        // Sends the replies queued in this round before the loop blocks again; the requestor would
        // otherwise wait for data still in our buffer.
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return 0;
}

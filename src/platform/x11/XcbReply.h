#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// xcb hands out replies, errors, events and key-code lists in memory the caller must give back with
// free(). Every file of the backend holds such memory through the owners here, so none is forgotten
// on an early return or given back twice.
namespace gorvina {

// Gives back memory xcb handed out. Also the cleanup function of an object that takes such memory
// over, as a QImage does with the pixels of a GetImage reply.
inline void releaseXcbMemory(void *memory)
{
    std::free(memory);
}

struct XcbFree
{
    void operator()(void *memory) const { releaseXcbMemory(memory); }
};

template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;
using XcbError = XcbReply<xcb_generic_error_t>;
using XcbEvent = XcbReply<xcb_generic_event_t>;

// Takes over memory xcb handed out; null stays null.
template <typename T> XcbReply<T> adopt(T *memory)
{
    return XcbReply<T>(memory);
}

// The reply to a request, or the error the server sent instead.
template <typename T> struct XcbAnswer
{
    XcbReply<T> reply;
    XcbError error;
};

// Waits for the answer to `cookie` through the request's reply function (xcb_get_image_reply and
// the like) and keeps the error, which xcb drops when asked without a place for it.
template <typename T, typename Cookie>
XcbAnswer<T> awaitAnswer(xcb_connection_t *connection, Cookie cookie,
                         T *(*replyFunction)(xcb_connection_t *, Cookie, xcb_generic_error_t **))
{
    xcb_generic_error_t *error = nullptr;
    T *reply = replyFunction(connection, cookie, &error);
    return {adopt(reply), adopt(error)};
}

} // namespace gorvina

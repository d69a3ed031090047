/*
 * Fetches clipboard data from other X clients by asking the selection owner to convert it into a
 * property on a window of this reader's own. A read drains old events, requests the conversion,
 * waits for the owner's notification and then collects the property, either in one piece or, if
 * its type is INCR, chunk by chunk. The waits for the owner go through nextEvent, which enforces
 * the deadline and runs the caller's hook in between. A transfer that times out costs the window,
 * which is replaced so that late data can't mix with the next read. Atom names and values are
 * cached in both directions for the life of the connection.
 */
#include "SelectionReader.h"

#include "X11Connection.h"
#include "XcbReply.h"

#include <QClipboard>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace gorvina {

namespace {

using Clock = std::chrono::steady_clock;

// Largest property read in one request, in 32-bit units; the server sends what there is.
constexpr std::uint32_t kWholeProperty = 0x1FFFFFFF;

// How often a waiting read hands control to the caller's hook.
constexpr std::chrono::milliseconds kHookInterval{10};

// Waits for the next event until the deadline. A steady stream of events must not starve the
// hook, so it runs by the clock, not only when the connection is quiet.
XcbEvent nextEvent(xcb_connection_t *c, Clock::time_point deadline, const std::function<void()> &whileWaiting,
                   Clock::time_point &lastHook)
{
    // Null means that the deadline has passed or the connection is broken; callers tell the two
    // apart with isAvailable(). lastHook belongs to the caller, so the hook interval carries over
    // from one wait to the next.
    for (;;) {
        if (whileWaiting && Clock::now() - lastHook >= kHookInterval) {
            whileWaiting();
            lastHook = Clock::now();
        }
        // Checked before the queue: an owner that floods events must still meet the deadline.
        auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        // The rest is rounded up, so 0.3 ms left still counts as 1 ms; rounded down it would end
        // the wait early.
        if (remaining.count() <= 0)
            return nullptr;
        if (XcbEvent event = adopt(xcb_poll_for_event(c)))
            return event;
        if (xcb_connection_has_error(c))
            return nullptr;
        if (whileWaiting)
            remaining = std::min(remaining, kHookInterval);
        // Sleeping is right only after xcb_poll_for_event found nothing: events xcb has already
        // read into its queue would not wake poll(). The cap of 1000 ms keeps a distant deadline
        // within the range of int, and the loop simply comes round again.
        pollfd descriptor{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(std::min<std::int64_t>(remaining.count(), 1000)));
    }
}

Clock::time_point earlier(Clock::time_point a, Clock::time_point b)
{
    return std::min(a, b);
}

std::uint8_t eventType(const xcb_generic_event_t *event)
{
    // The top bit marks events sent by another client with SendEvent, which is how a selection
    // owner delivers its SelectionNotify. Unmasked, 31 would arrive as 159 and never match.
    return event->response_type & 0x7F;
}

} // namespace

SelectionReader::SelectionReader()
{
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and that object must still be released.
    // m_connection stays null from then on, which isAvailable() reports.
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    // Walks to the screen named by the display string; rem reaches 0 if the server has fewer
    // screens than that.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    m_root = screens.data->root;
    createWindow();
    m_selection = atom("CLIPBOARD");
    m_property = atom("GORVINA_SELECTION");
    m_incr = atom("INCR");
}

void SelectionReader::createWindow()
{
    // The window is never mapped and serves just as requestor and holder of the property. Without
    // the property-change mask waitForNewValue would get no events and incremental transfers would
    // stall until the deadline.
    m_window = xcb_generate_id(m_connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
}

void SelectionReader::abandonTransfer()
{
    // An owner whose transfer was given up on may keep sending increments to the old window; a new
    // window keeps them from being taken for the answer to the next conversion.
    xcb_destroy_window(m_connection, m_window);
    createWindow();
    xcb_flush(m_connection);
}

void SelectionReader::setWhileWaiting(std::function<void()> hook)
{
    m_whileWaiting = std::move(hook);
}

SelectionReader::~SelectionReader()
{
    // Closing the connection also makes the server destroy the window.
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool SelectionReader::isAvailable() const
{
    return m_connection && !xcb_connection_has_error(m_connection);
}

// Costs a round trip to the server for the first use of a name and creates the atom if it doesn't
// exist. A failure is not cached, so the next call asks again.
std::uint32_t SelectionReader::atom(const QByteArray &name)
{
    const auto known = m_atoms.constFind(name);
    if (known != m_atoms.cend())
        return *known;
    auto reply = adopt(xcb_intern_atom_reply(
        m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
        nullptr));
    const std::uint32_t value = reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
    if (value != XCB_ATOM_NONE) {
        m_atoms.insert(name, value);
        m_names.insert(value, name);
    }
    return value;
}

QByteArray SelectionReader::atomName(std::uint32_t value)
{
    return m_names.value(value);
}

std::uint32_t SelectionReader::owner()
{
    if (!isAvailable())
        return 0;
    auto reply = adopt(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr));
    return reply ? reply->owner : 0;
}

bool SelectionReader::ownerIsThisProgram()
{
    xcb_connection_t *own = X11Connection::shared();
    if (!isAvailable() || !own)
        return QGuiApplication::clipboard()->ownsClipboard();
    // The server gives each client a range of ids: the base is fixed and the mask covers the bits
    // the client chooses. With base 0x04600000 and mask 0x001FFFFF, owner 0x04600007 reduces to
    // 0x04600000 and so belongs to Qt's connection.
    const xcb_setup_t *setup = xcb_get_setup(own);
    return (owner() & ~setup->resource_id_mask) == setup->resource_id_base;
}

void SelectionReader::drainEvents()
{
    // Answers to conversions given up on earlier may still arrive; they must not be taken for the
    // answer to the next one.
    while (XcbEvent stale = adopt(xcb_poll_for_event(m_connection)))
        stale.reset();
}

bool SelectionReader::waitForNotify(Clock::time_point deadline, std::uint32_t *property)
{
    // The deadline is fixed for the whole loop, so unrelated events don't extend it. Requestor,
    // selection and target must all match, which drops a late answer for another target. True
    // means that the owner answered, possibly with a refusal, in which case *property is
    // XCB_ATOM_NONE.
    while (const XcbEvent event = nextEvent(m_connection, deadline, m_whileWaiting, m_lastHook)) {
        const bool answer = eventType(event.get()) == XCB_SELECTION_NOTIFY;
        const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event.get());
        if (answer && notify->requestor == m_window && notify->selection == m_selection &&
            notify->target == m_pendingTarget) {
            *property = notify->property;
            return true;
        }
    }
    return false;
}

bool SelectionReader::waitForNewValue(Clock::time_point deadline)
{
    // Deleting the property raises a notification as well, with the state "deleted"; checking for
    // a new value keeps this reader's own deletions from passing as increments.
    while (const XcbEvent event = nextEvent(m_connection, deadline, m_whileWaiting, m_lastHook)) {
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
        if (eventType(event.get()) == XCB_PROPERTY_NOTIFY && change->window == m_window &&
            change->atom == m_property && change->state == XCB_PROPERTY_NEW_VALUE)
            return true;
    }
    return false;
}

SelectionReader::Result SelectionReader::read(const QByteArray &target, const Limits &limits)
{
    if (!isAvailable())
        return {Status::Unavailable, {}};
    drainEvents();
    m_pendingTarget = atom(target);
    if (m_pendingTarget == XCB_ATOM_NONE)
        return {Status::Absent, {}};
    // Clears what an earlier read may have left, so the property can hold just the answer to this
    // request.
    xcb_delete_property(m_connection, m_window, m_property);
    xcb_convert_selection(m_connection, m_window, m_selection, m_pendingTarget, m_property, XCB_CURRENT_TIME);
    xcb_flush(m_connection);

    std::uint32_t property = XCB_ATOM_NONE;
    if (!waitForNotify(earlier(Clock::now() + limits.idleLimit, limits.deadline), &property)) {
        if (!isAvailable())
            return {Status::Unavailable, {}};
        abandonTransfer();
        return {Status::TimedOut, {}};
    }
    // The owner refuses a target by answering with no property.
    if (property == XCB_ATOM_NONE)
        return {Status::Absent, {}};

    // Asks for slightly more than the limit so that an excess shows. With maxBytes 8 this is 3
    // units, or 12 bytes: a 9-byte value arrives whole and fails the length check, and a longer
    // one leaves bytes_after above 0. The 64-bit arithmetic and the minimum keep a huge limit from
    // overflowing the field.
    const auto units =
        static_cast<std::uint32_t>(std::min<qint64>(qint64(limits.maxBytes) / 4 + 1, kWholeProperty));
    auto reply = adopt(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, units),
        nullptr));
    // Deleting the property tells the owner the value was taken (and, for INCR, to start sending).
    xcb_delete_property(m_connection, m_window, m_property);
    xcb_flush(m_connection);
    if (!reply)
        return {Status::Absent, {}};
    const int length = xcb_get_property_value_length(reply.get());
    // The type INCR announces chunks instead of holding data. The deletion above has already told
    // the owner to begin, so reading must continue at once.
    if (reply->type == m_incr)
        return readIncrementally(limits);
    const auto *value = static_cast<const char *>(xcb_get_property_value(reply.get()));
    if (reply->bytes_after > 0 || length > limits.maxBytes) {
        if (!limits.keepPrefix)
            return {Status::TooLarge, {}};
        // The final true marks the data as cut off at maxBytes.
        return {Status::Ok, QByteArray(value, std::min<qsizetype>(length, limits.maxBytes)), true};
    }
    return {Status::Ok, QByteArray(value, length)};
}

SelectionReader::Result SelectionReader::readIncrementally(const Limits &limits)
{
    // An owner whose transfer is abandoned half-way may stop serving anyone (xclip does), so a
    // transfer beyond the limit is taken to its end (or the deadline) and its excess thrown away.
    QByteArray data;
    bool overLimit = false;
    for (;;) {
        // The idle limit starts afresh for each chunk, while limits.deadline bounds the transfer
        // as a whole.
        if (!waitForNewValue(earlier(Clock::now() + limits.idleLimit, limits.deadline))) {
            const bool available = isAvailable();
            if (available)
                abandonTransfer();
            // The prefix was already complete when the limit was passed, so a timeout while
            // discarding the rest does not spoil it.
            if (overLimit && limits.keepPrefix)
                return {Status::Ok, data, true};
            return {available ? Status::TimedOut : Status::Unavailable, {}};
        }
        // The 1 deletes the property along with the read, which asks the owner for the next chunk.
        // The server deletes only when nothing is left unread, hence the request for the whole
        // property.
        auto reply =
            adopt(xcb_get_property_reply(m_connection,
                                         xcb_get_property(m_connection, 1, m_window, m_property,
                                                          XCB_GET_PROPERTY_TYPE_ANY, 0, kWholeProperty),
                                         nullptr));
        if (!reply)
            return {Status::Absent, {}};
        const int length = xcb_get_property_value_length(reply.get());
        // A chunk of zero length is the owner's sign that the transfer is complete.
        if (length == 0) {
            if (overLimit && !limits.keepPrefix)
                return {Status::TooLarge, {}};
            return {Status::Ok, data, overLimit};
        }
        // The chunk has been fetched and deleted by now, so the owner keeps going although its
        // data is dropped.
        if (overLimit)
            continue;
        const auto *value = static_cast<const char *>(xcb_get_property_value(reply.get()));
        // With maxBytes 10 and 8 bytes collected, room is 2: a 5-byte chunk adds its first 2 bytes
        // if a prefix is wanted, and otherwise everything gathered is released. A chunk that fits
        // exactly does not count as over the limit.
        const qsizetype room = limits.maxBytes - data.size();
        if (length <= room) {
            data.append(value, length);
            continue;
        }
        overLimit = true;
        if (limits.keepPrefix)
            data.append(value, room);
        else
            data = QByteArray();
    }
}

QList<QByteArray> SelectionReader::formats(const Limits &limits, Status *status)
{
    // Room for 16384 atoms of 4 bytes. A longer list is reported as TooLarge, not cut, because
    // keepPrefix is turned off; deadline and idle limit stay the caller's.
    constexpr qsizetype kTargetListLimit = 64 * 1024;
    Limits listLimits = limits;
    listLimits.maxBytes = kTargetListLimit;
    listLimits.keepPrefix = false;
    const Result result = read("TARGETS", listLimits);
    *status = result.status;
    QList<QByteArray> names;
    if (result.status != Status::Ok)
        return names;
    // The division drops an incomplete atom at the end, and the copy avoids relying on the
    // alignment of the byte array.
    const auto count = result.data.size() / qsizetype(sizeof(std::uint32_t));
    std::vector<std::uint32_t> atoms(static_cast<size_t>(count));
    std::memcpy(atoms.data(), result.data.constData(), atoms.size() * sizeof(std::uint32_t));
    // All name requests go out before the first reply is awaited, so many unknown atoms cost about
    // one round trip instead of one each. Names cached by earlier calls are not requested again.
    QList<std::pair<std::uint32_t, xcb_get_atom_name_cookie_t>> requests;
    for (qsizetype i = 0; i < count; ++i) {
        const std::uint32_t value = atoms[static_cast<size_t>(i)];
        if (!m_names.contains(value) && value != XCB_ATOM_NONE)
            requests.append({value, xcb_get_atom_name(m_connection, value)});
    }
    for (const auto &[value, cookie] : requests) {
        auto reply = adopt(xcb_get_atom_name_reply(m_connection, cookie, nullptr));
        if (!reply)
            continue;
        const QByteArray name(xcb_get_atom_name_name(reply.get()),
                              xcb_get_atom_name_name_length(reply.get()));
        // Filling both caches lets a later read() of this name skip the request for its atom.
        m_names.insert(value, name);
        m_atoms.insert(name, value);
    }
    // Keeps the owner's order and lists a repeated target once. Atoms whose name could not be
    // fetched come back empty from atomName() and are left out.
    for (const std::uint32_t value : atoms) {
        const QByteArray name = atomName(value);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

} // namespace gorvina

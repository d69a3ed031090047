/*
 * Copies one Wayland output into a QImage by way of a screencopy frame and a shared-memory buffer.
 * create() binds the manager and wl_shm, then makes two round trips, so that the outputs have
 * their names and positions before the first grab. A grab finds its output in that list, waits
 * until the compositor has described its buffers, allocates matching memory, asks for the copy and
 * waits for the outcome. The C listeners just record what arrives, in a FrameState on grab()'s
 * stack or in a listed Output, and grab() decides what it means.
 */
#include "ScreencopyGrabber.h"

#include "Language.h"
#include "WaylandConnection.h"
#include "WaylandLogging.h"

#include <wayland-client.h>
#include <wlr-screencopy-unstable-v1-client-protocol.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Version 3 announces every buffer kind before the copy may start (buffer_done).
constexpr std::uint32_t kScreencopyVersion = 3;
// Version 4 names the output as Qt names its screen.
constexpr std::uint32_t kOutputVersion = 4;
// A compositor copies an output in a few milliseconds; one that takes this long is stuck.
constexpr std::chrono::seconds kGrabDeadline{3};

// What one copy of an output learns from the compositor, then the copy's outcome.
struct FrameState
{
    // The four buffer fields mean something only once shmOffered is set. The stride is in bytes
    // and may exceed the width times four when rows are padded.
    std::uint32_t format = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t stride = 0;
    bool shmOffered = false;
    // Set by buffer_done. Until then more buffer kinds may still be announced, so no copy is
    // requested.
    bool buffersKnown = false;
    bool yInverted = false;
    // A copy ends in either ready or failed. The frame can also fail before its buffers are known,
    // so both waits in grab() watch for failed.
    bool ready = false;
    bool failed = false;
};

void frameBuffer(void *data, zwlr_screencopy_frame_v1 *, std::uint32_t format, std::uint32_t width,
                 std::uint32_t height, std::uint32_t stride)
{
    auto *state = static_cast<FrameState *>(data);
    state->format = format;
    state->width = width;
    state->height = height;
    state->stride = stride;
    state->shmOffered = true;
}

// The flags come after the copy is requested and before ready, so yInverted may be read only once
// ready is set.
void frameFlags(void *data, zwlr_screencopy_frame_v1 *, std::uint32_t flags)
{
    static_cast<FrameState *>(data)->yInverted = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}

void frameReady(void *data, zwlr_screencopy_frame_v1 *, std::uint32_t, std::uint32_t, std::uint32_t)
{
    static_cast<FrameState *>(data)->ready = true;
}

void frameFailed(void *data, zwlr_screencopy_frame_v1 *)
{
    static_cast<FrameState *>(data)->failed = true;
}

// Empty handlers are still needed: libwayland aborts the program when an event arrives whose
// listener entry is null.
void frameDamage(void *, zwlr_screencopy_frame_v1 *, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t)
{
}

void frameDmabuf(void *, zwlr_screencopy_frame_v1 *, std::uint32_t, std::uint32_t, std::uint32_t) {}

void frameBufferDone(void *data, zwlr_screencopy_frame_v1 *)
{
    static_cast<FrameState *>(data)->buffersKnown = true;
}

// The entries follow the order of the events in the protocol, because libwayland picks the handler
// by event number.
const zwlr_screencopy_frame_v1_listener kFrameListener = {
    frameBuffer, frameFlags, frameReady, frameFailed, frameDamage, frameDmabuf, frameBufferDone};

void outputGeometry(void *data, wl_output *, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                    std::int32_t, const char *, const char *, std::int32_t)
{
    static_cast<ScreencopyGrabber::Output *>(data)->position = QPoint(x, y);
}

void outputMode(void *, wl_output *, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}

void outputDone(void *, wl_output *) {}

void outputScale(void *, wl_output *, std::int32_t) {}

// Outputs bound below version 4 never send this event. Their name stays empty, which outputFor()
// takes as leave to compare positions instead.
void outputName(void *data, wl_output *, const char *name)
{
    static_cast<ScreencopyGrabber::Output *>(data)->name = QString::fromUtf8(name);
}

void outputDescription(void *, wl_output *, const char *) {}

const wl_output_listener kOutputListener = {outputGeometry, outputMode, outputDone,
                                            outputScale,    outputName, outputDescription};

const wl_registry_listener kRegistryListener = {ScreencopyGrabber::announceGlobalFor,
                                                ScreencopyGrabber::withdrawGlobalFor};

// The Qt image format whose bytes are laid out as the shared-memory format, Invalid for others.
QImage::Format imageFormat(std::uint32_t shmFormat)
{
    // wl_shm describes pixels as little-endian words: XBGR8888 lies in memory as R, G, B, X, the
    // byte order of Format_RGBX8888. The ARGB and ABGR variants map to opaque Qt formats too, so
    // alpha written by the compositor has no effect on the picture.
    switch (shmFormat) {
    case WL_SHM_FORMAT_XRGB8888:
    case WL_SHM_FORMAT_ARGB8888:
        return QImage::Format_RGB32;
    case WL_SHM_FORMAT_XBGR8888:
    case WL_SHM_FORMAT_ABGR8888:
        return QImage::Format_RGBX8888;
    default:
        return QImage::Format_Invalid;
    }
}

// Shared memory for one frame, unmapped and closed when it goes.
class SharedFrameMemory
{
public:
    // Failure leaves data() null instead of throwing, so the caller must test data() before using
    // fd(). The destructor copes with either half missing.
    explicit SharedFrameMemory(std::size_t size) : m_size(size)
    {
        m_fd = memfd_create("gorvina-screencopy", MFD_CLOEXEC);
        // A new memory file is empty. It needs its full size before it is used, since touching
        // mapped pages past its end raises SIGBUS.
        if (m_fd < 0 || ftruncate(m_fd, off_t(size)) != 0)
            return;
        // MAP_SHARED makes the pixels the compositor writes through its own mapping of the
        // descriptor visible here.
        void *mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
        if (mapped != MAP_FAILED)
            m_data = static_cast<uchar *>(mapped);
    }
    ~SharedFrameMemory()
    {
        if (m_data)
            munmap(m_data, m_size);
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would unmap and close the same memory twice.
    SharedFrameMemory(const SharedFrameMemory &) = delete;
    SharedFrameMemory &operator=(const SharedFrameMemory &) = delete;

    int fd() const { return m_fd; }
    const uchar *data() const { return m_data; }

private:
    std::size_t m_size = 0;
    int m_fd = -1;
    uchar *m_data = nullptr;
};

QString unreadable()
{
    return localized(u"The compositor could not copy the screen."_s, u"合成器未能复制屏幕。"_s);
}

} // namespace

std::unique_ptr<ScreencopyGrabber> ScreencopyGrabber::create(WaylandConnection &connection)
{
    // Below version 3 there is no buffer_done event, and each grab would wait for it until the
    // deadline.
    if (connection.version(zwlr_screencopy_manager_v1_interface.name) < kScreencopyVersion)
        return nullptr;
    auto *shm = connection.bind<wl_shm>(wl_shm_interface, 1);
    if (!shm)
        return nullptr;
    auto *manager =
        connection.bind<zwlr_screencopy_manager_v1>(zwlr_screencopy_manager_v1_interface, kScreencopyVersion);
    std::unique_ptr<ScreencopyGrabber> grabber(new ScreencopyGrabber(connection, manager, shm));
    // The first round trip delivers the globals, and announceGlobalFor() binds the outputs while
    // it is handled.
    connection.roundtrip();
    // The second round trip brings the events of the outputs bound in answer to the first.
    connection.roundtrip();
    return grabber;
}

ScreencopyGrabber::ScreencopyGrabber(WaylandConnection &connection, zwlr_screencopy_manager_v1 *manager,
                                     wl_shm *shm)
    : m_connection(connection), m_manager(manager), m_shm(shm)
{
    m_registry = wl_display_get_registry(connection.display());
    wl_registry_add_listener(m_registry, &kRegistryListener, this);
}

ScreencopyGrabber::~ScreencopyGrabber()
{
    // wl_output has a release request only from version 3 on. For an older one just the client's
    // proxy can be destroyed.
    for (const std::unique_ptr<Output> &output : m_outputs) {
        if (wl_output_get_version(output->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(output->output);
        else
            wl_output_destroy(output->output);
    }
    wl_registry_destroy(m_registry);
    zwlr_screencopy_manager_v1_destroy(m_manager);
    wl_shm_destroy(m_shm);
    m_connection.flush();
}

void ScreencopyGrabber::announceGlobalFor(void *data, wl_registry *registry, std::uint32_t name,
                                          const char *interface, std::uint32_t version)
{
    if (std::strcmp(interface, wl_output_interface.name) != 0)
        return;
    auto *self = static_cast<ScreencopyGrabber *>(data);
    auto output = std::make_unique<Output>();
    output->globalName = name;
    // Binding a higher version than the one announced is a protocol error, hence the minimum: an
    // output offered at 3 is bound at 3 and stays unnamed, one offered at 5 is bound at 4.
    output->output = static_cast<wl_output *>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min(version, kOutputVersion)));
    // The listener keeps a raw pointer to the Output. It stays valid when m_outputs grows, because
    // the vector moves the unique_ptr and not the object behind it.
    wl_output_add_listener(output->output, &kOutputListener, output.get());
    self->m_outputs.push_back(std::move(output));
}

void ScreencopyGrabber::withdrawGlobalFor(void *data, wl_registry *, std::uint32_t name)
{
    auto *self = static_cast<ScreencopyGrabber *>(data);
    for (auto it = self->m_outputs.begin(); it != self->m_outputs.end(); ++it) {
        Output &output = **it;
        // Withdrawals of other kinds of globals arrive here as well; they match no entry and
        // change nothing.
        if (output.globalName != name)
            continue;
        if (wl_output_get_version(output.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(output.output);
        else
            wl_output_destroy(output.output);
        // The proxy is gone before its Output is freed, so no event can reach a dead listener
        // target. Erasing invalidates the iterator, so the loop must end here.
        self->m_outputs.erase(it);
        return;
    }
}

// A position counts only for an output without a name. If DP-1 sits at (0, 0) and HDMI-1 is asked
// for at (0, 0), the result is null and not the picture of the wrong screen.
wl_output *ScreencopyGrabber::outputFor(const QString &name, QPoint position) const
{
    for (const std::unique_ptr<Output> &output : m_outputs) {
        if (!name.isEmpty() && output->name == name)
            return output->output;
    }
    for (const std::unique_ptr<Output> &output : m_outputs) {
        if (output->name.isEmpty() && output->position == position)
            return output->output;
    }
    return nullptr;
}

QImage ScreencopyGrabber::grab(const QString &name, QPoint position, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QImage();
    };
    wl_output *output = outputFor(name, position);
    if (!output || m_connection.isBroken())
        return fail(localized(u"The screen is no longer connected."_s, u"屏幕已断开连接。"_s));

    // The frame's listener writes into this local, so the frame must be destroyed before the
    // function returns, whatever the outcome.
    FrameState state;
    zwlr_screencopy_frame_v1 *frame = zwlr_screencopy_manager_v1_capture_output(m_manager, 0, output);
    zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &state);
    // One deadline covers both waits: if describing the buffers takes one second, two are left for
    // the copy.
    const auto deadline = WaylandConnection::Clock::now() + kGrabDeadline;
    m_connection.flush();
    // The flags in the state tell how the wait ended. After a timeout buffersKnown is still false
    // and the image stays null.
    m_connection.dispatchUntil([&state] { return state.buffersKnown || state.failed; }, deadline, {});

    const QImage::Format format = imageFormat(state.format);
    QImage image;
    if (state.buffersKnown && state.shmOffered && format != QImage::Format_Invalid) {
        // Widened before multiplying, so the product is not computed in 32 bits. A stride of 7680
        // and a height of 1080 give 8294400 bytes.
        const std::size_t size = std::size_t(state.stride) * state.height;
        SharedFrameMemory memory(size);
        if (memory.data()) {
            wl_shm_pool *pool = wl_shm_create_pool(m_shm, memory.fd(), std::int32_t(size));
            // Size, stride and format must be exactly those the frame announced; the protocol
            // treats a buffer that differs as an error.
            wl_buffer *buffer =
                wl_shm_pool_create_buffer(pool, 0, std::int32_t(state.width), std::int32_t(state.height),
                                          std::int32_t(state.stride), state.format);
            // The pool can go at once, as the buffer keeps the compositor's hold on the memory.
            wl_shm_pool_destroy(pool);
            zwlr_screencopy_frame_v1_copy(frame, buffer);
            m_connection.flush();
            m_connection.dispatchUntil([&state] { return state.ready || state.failed; }, deadline, {});
            if (state.ready) {
                // The view only borrows the mapping, which ends with this block. Both branches
                // below therefore produce an image that owns its pixels; an inverted frame has its
                // rows flipped top to bottom on the way.
                const QImage view(memory.data(), int(state.width), int(state.height), int(state.stride),
                                  format);
                image = state.yInverted ? view.mirrored(false, true) : view.copy();
            }
            wl_buffer_destroy(buffer);
        }
    } else if (state.buffersKnown) {
        qCWarning(lcWayland, "screencopy offers no shared-memory format we read (format 0x%x)", state.format);
    }
    zwlr_screencopy_frame_v1_destroy(frame);
    m_connection.flush();
    // A timeout, a failed frame, an unknown format and failed memory all arrive here as a null
    // image and share one message.
    if (image.isNull())
        return fail(unreadable());
    return image;
}

} // namespace gorvina

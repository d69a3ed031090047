/*
 * Copies a rectangle of the X root window into a QImage. A grab clips the rectangle to the screen,
 * works out the pixel layout from the server's setup data, and then reads either through a System
 * V shared memory segment or through a plain GetImage reply. The segment is kept between grabs and
 * replaced when a larger picture is asked for; failing to set one up switches the object to the
 * plain path for later grabs too. Both read paths rely on the rectangle and layout already checked
 * in the entry method.
 */
#include "X11ScreenGrabber.h"

#include "Language.h"
#include "XcbReply.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

xcb_screen_t *defaultScreen(xcb_connection_t *connection)
{
    // `rem` counts the screens left, so a setup without screens gives null here.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return it.rem ? it.data : nullptr;
}

const xcb_visualtype_t *rootVisual(const xcb_screen_t *screen)
{
    // Visuals are listed under the depth they belong to, so the search goes through the depths one
    // by one until the root's visual id turns up.
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual)
                return visuals.data;
        }
    }
    return nullptr;
}

QString readFailure(int code)
{
    return localized(u"The screen could not be read (X error %1)."_s, u"无法读取屏幕（X 错误 %1）。"_s)
        .arg(code);
}

} // namespace

X11ScreenGrabber::X11ScreenGrabber(xcb_connection_t *connection) : m_connection(connection) {}

X11ScreenGrabber::~X11ScreenGrabber()
{
    // The connection may already be closed at exit, and closing it releases the server's side; only
    // our own mapping is undone here.
    if (m_segment.address)
        shmdt(m_segment.address);
}

X11ScreenGrabber::PixelLayout X11ScreenGrabber::rootLayout() const
{
    PixelLayout layout;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const xcb_screen_t *screen = defaultScreen(m_connection);
    const xcb_visualtype_t *visual = screen ? rootVisual(screen) : nullptr;
    if (!visual)
        return layout;
    // Set before the format is known, so that grab() can name the depth in its message when the
    // layout stays Format_Invalid.
    layout.depth = screen->root_depth;
    // Bits per pixel can exceed the depth: a root of depth 24 usually stores each pixel in 32
    // bits. The row padding is also given in bits.
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
        if (formats.data->depth == screen->root_depth) {
            layout.bitsPerPixel = formats.data->bits_per_pixel;
            layout.scanlinePad = formats.data->scanline_pad;
        }
    }
    // QImage reads 32- and 16-bit pixels in the host's byte order, as does every local server.
    const bool hostOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) ==
                           (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
    if (!hostOrder)
        return layout;
    // The masks must match QImage's channel order exactly, because the pixels are used without
    // conversion. A root with 10 bits per channel also takes 32 bits per pixel, but its masks
    // differ and it is refused.
    if (layout.bitsPerPixel == 32 && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 &&
        visual->blue_mask == 0xff)
        layout.format = QImage::Format_RGB32;
    else if (layout.bitsPerPixel == 16 && visual->red_mask == 0xf800 && visual->green_mask == 0x7e0 &&
             visual->blue_mask == 0x1f)
        layout.format = QImage::Format_RGB16;
    return layout;
}

bool X11ScreenGrabber::sharedMemoryOffered()
{
    if (m_sharedMemoryRefused)
        return false;
    // xcb caches this reply and keeps owning it, so it must not be adopted or freed.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_shm_id);
    return extension && extension->present;
}

QImage X11ScreenGrabber::grab(const QRect &nativeRect, QString *error)
{
    // Cleared first so that each early return reports false; only a finished shared copy sets it
    // again.
    m_usedSharedMemory = false;
    const xcb_screen_t *screen = m_connection ? defaultScreen(m_connection) : nullptr;
    if (!screen) {
        if (error)
            *error = localized(u"The screen could not be read: there is no X display."_s,
                               u"无法读取屏幕：没有 X 显示。"_s);
        return {};
    }
    // The server answers a rectangle reaching beyond the root with an error. On a 1920 pixel wide
    // screen, x 1800 with width 400 is cut to width 120, so the image can be smaller than asked
    // for.
    const QRect rect = nativeRect.intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    if (rect.isEmpty()) {
        if (error)
            *error = localized(u"The screen lies outside the X display."_s, u"屏幕不在 X 显示范围内。"_s);
        return {};
    }
    const PixelLayout layout = rootLayout();
    if (layout.format == QImage::Format_Invalid) {
        if (error)
            *error = localized(u"The screen's pixel format (depth %1) cannot be read."_s,
                               u"无法读取此屏幕的像素格式（深度 %1）。"_s)
                         .arg(layout.depth);
        return {};
    }
    if (m_method == Method::Automatic && sharedMemoryOffered()) {
        QImage image = grabShared(rect, layout, error);
        // The plain path is tried only when grabShared() has just given up on shared memory. If
        // the segment was fine but the read failed, the null image goes back with the reason
        // already filled in.
        if (!image.isNull() || !m_sharedMemoryRefused)
            return image;
    }
    return grabPlain(rect, layout, error);
}

void X11ScreenGrabber::releaseSegment()
{
    if (!m_segment.address)
        return;
    // xcb only queues the detach, hence the flush. Clearing the struct afterwards makes a second
    // call do nothing and the next reservation start afresh.
    xcb_shm_detach(m_connection, m_segment.id);
    xcb_flush(m_connection);
    shmdt(m_segment.address);
    m_segment = {};
}

bool X11ScreenGrabber::reserveSegment(qsizetype size)
{
    // A larger segment also serves a smaller picture, since the row length comes from the layout
    // and the bytes left over are ignored.
    if (m_segment.address && m_segment.size >= size)
        return true;
    releaseSegment();
    const int segmentId = shmget(IPC_PRIVATE, size_t(size), IPC_CREAT | 0600);
    if (segmentId < 0)
        return false;
    void *address = shmat(segmentId, nullptr, 0);
    // shmat reports failure as -1, not null. A System V segment outlives its process, so it has to
    // be removed here.
    if (address == reinterpret_cast<void *>(-1)) {
        shmctl(segmentId, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(m_connection);
    // The checked request waits for the server's verdict, so the removal below cannot overtake the
    // attach. The final 0 asks for write access, which the server needs to store the picture.
    const XcbError attachError = adopt(xcb_request_check(
        m_connection, xcb_shm_attach_checked(m_connection, segment, std::uint32_t(segmentId), 0)));
    // Once the server holds the segment it may be marked for removal: it then disappears with the
    // last mapping, whatever happens to either process.
    shmctl(segmentId, IPC_RMID, nullptr);
    // The segment is already marked for removal, so dropping our mapping frees it.
    if (attachError) {
        shmdt(address);
        return false;
    }
    m_segment = {segment, address, size};
    return true;
}

QImage X11ScreenGrabber::grabShared(const QRect &rect, const PixelLayout &layout, QString *error)
{
    const qsizetype stride = layout.stride(rect.width());
    if (!reserveSegment(stride * rect.height())) {
        // A server on another machine cannot map our memory; it is not asked again.
        m_sharedMemoryRefused = true;
        return {};
    }
    const xcb_screen_t *screen = defaultScreen(m_connection);
    // The server writes the pixels into the segment from offset 0, and they are complete only once
    // the reply has arrived.
    const auto [reply, failure] = awaitAnswer(
        m_connection,
        xcb_shm_get_image(m_connection, screen->root, std::int16_t(rect.x()), std::int16_t(rect.y()),
                          std::uint16_t(rect.width()), std::uint16_t(rect.height()), ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment.id, 0),
        xcb_shm_get_image_reply);
    if (!reply) {
        if (error)
            *error = readFailure(failure ? failure->error_code : 0);
        return {};
    }
    // The pixels are copied out because the next grab overwrites the segment.
    QImage image(rect.size(), layout.format);
    if (image.isNull()) {
        if (error)
            *error = localized(u"There is not enough memory for the screen's picture."_s,
                               u"内存不足，无法保存屏幕图像。"_s);
        return {};
    }
    const auto *source = static_cast<const uchar *>(m_segment.address);
    // QImage pads rows to 4 bytes, the server to its own scanline pad, so rows are copied singly
    // at the shorter length. For 101 pixels of 16 bits, a pad of 8 gives 202 bytes against
    // QImage's 204.
    const qsizetype rowBytes = std::min(stride, image.bytesPerLine());
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(image.scanLine(y), source + y * stride, size_t(rowBytes));
    m_usedSharedMemory = true;
    return image;
}

QImage X11ScreenGrabber::grabPlain(const QRect &rect, const PixelLayout &layout, QString *error)
{
    const xcb_screen_t *screen = defaultScreen(m_connection);
    auto [reply, failure] = awaitAnswer(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, std::int16_t(rect.x()),
                      std::int16_t(rect.y()), std::uint16_t(rect.width()), std::uint16_t(rect.height()), ~0u),
        xcb_get_image_reply);
    const qsizetype stride = layout.stride(rect.width());
    // A reply with fewer bytes than the rows need is refused, as QImage would read past its end.
    // With no X error to report, the message then shows code 0.
    if (!reply || xcb_get_image_data_length(reply.get()) < stride * rect.height()) {
        if (error)
            *error = readFailure(failure ? failure->error_code : 0);
        return {};
    }
    // The reply already holds the picture; the image takes it over instead of copying it.
    xcb_get_image_reply_t *pixels = reply.release();
    // The cleanup receives the start of the reply, not the pixel pointer inside it, because free()
    // takes only the address that was allocated. It runs when the last QImage sharing these pixels
    // goes.
    return QImage(xcb_get_image_data(pixels), rect.width(), rect.height(), stride, layout.format,
                  &releaseXcbMemory, pixels);
}

} // namespace gorvina

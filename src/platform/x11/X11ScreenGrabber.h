#pragma once

#include <QImage>
#include <QRect>
#include <QString>

struct xcb_connection_t;

namespace gorvina {

// Reads pixels of the root window. Shared memory (MIT-SHM) spares the server copying the picture
// through the socket; a server that does not offer it, or a client on another machine, is read with
// a plain GetImage. Neither includes the cursor.
class X11ScreenGrabber
{
public:
    enum class Method { Automatic, PlainGetImage };

    explicit X11ScreenGrabber(xcb_connection_t *connection);
    ~X11ScreenGrabber();
    X11ScreenGrabber(const X11ScreenGrabber &) = delete;
    X11ScreenGrabber &operator=(const X11ScreenGrabber &) = delete;

    // The root's pixels inside `nativeRect` (device pixels); a null image and a readable reason
    // when they cannot be read.
    QImage grab(const QRect &nativeRect, QString *error);
    void setMethod(Method method) { m_method = method; }
    // Gives the shared segment back; the next grab makes a new one.
    void releaseSegment();
    // Whether the last grab went through shared memory.
    bool usedSharedMemory() const { return m_usedSharedMemory; }

private:
    struct PixelLayout
    {
        QImage::Format format = QImage::Format_Invalid;
        int bitsPerPixel = 0;
        int scanlinePad = 0;
        int depth = 0;

        // Bytes per row of a ZPixmap image, padded as the server pads it.
        qsizetype stride(int width) const
        {
            return (qsizetype(width) * bitsPerPixel + scanlinePad - 1) / scanlinePad * scanlinePad / 8;
        }
    };

    PixelLayout rootLayout() const;
    bool sharedMemoryOffered();
    bool reserveSegment(qsizetype size);
    QImage grabShared(const QRect &rect, const PixelLayout &layout, QString *error);
    QImage grabPlain(const QRect &rect, const PixelLayout &layout, QString *error);

    xcb_connection_t *m_connection;
    Method m_method = Method::Automatic;
    // Set once attaching a segment failed (a server on another machine); later grabs go plain.
    bool m_sharedMemoryRefused = false;
    bool m_usedSharedMemory = false;
    // One segment kept attached on both sides: fresh shared pages cost the server and us a page
    // fault each, which made every grab slower than a plain GetImage.
    struct Segment
    {
        std::uint32_t id = 0;
        void *address = nullptr;
        qsizetype size = 0;
    } m_segment;
};

} // namespace gorvina

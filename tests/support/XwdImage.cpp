/*
 * Decodes an X window dump into a QImage. The header is read into an array indexed by Field,
 * checked against the one colour layout handled here, and used to find the pixel rows, which are
 * then converted one by one. A dump in another layout, or one too short, gives a null image.
 */
#include "XwdImage.h"

#include <QtEndian>

#include <array>

namespace {

// The header's fields, each a big-endian 32-bit number, in the order the format defines them.
enum Field {
    HeaderSize,
    FileVersion,
    PixmapFormat,
    PixmapDepth,
    PixmapWidth,
    PixmapHeight,
    XOffset,
    ByteOrder,
    BitmapUnit,
    BitmapBitOrder,
    BitmapPad,
    BitsPerPixel,
    BytesPerLine,
    VisualClass,
    RedMask,
    GreenMask,
    BlueMask,
    BitsPerRgb,
    ColormapEntries,
    ColorCount,
    // Fields after ColorCount are not named but belong to the header, whose 25 numbers take 100
    // bytes.
    FieldCount = 25,
};

constexpr quint32 kZPixmap = 2;
constexpr quint32 kLeastSignificantFirst = 0;
constexpr qsizetype kColorEntrySize = 12;

} // namespace

QImage imageFromXwd(const QByteArray &dump)
{
    if (dump.size() < FieldCount * 4)
        return {};
    std::array<quint32, FieldCount> header{};
    for (int i = 0; i < FieldCount; ++i)
        header[static_cast<size_t>(i)] = qFromBigEndian<quint32>(dump.constData() + i * 4);
    const auto field = [&header](Field f) { return header[static_cast<size_t>(f)]; };
    const qsizetype width = field(PixmapWidth);
    const qsizetype height = field(PixmapHeight);
    const qsizetype stride = field(BytesPerLine);
    const qsizetype pixelBytes = field(BitsPerPixel) / 8;
    if (field(PixmapFormat) != kZPixmap || field(PixmapDepth) != 24 ||
        (field(BitsPerPixel) != 24 && field(BitsPerPixel) != 32) ||
        field(ByteOrder) != kLeastSignificantFirst || field(RedMask) != 0xff0000 ||
        field(GreenMask) != 0xff00 || field(BlueMask) != 0xff)
        return {};
    // Pixels follow the header and the colour table: a header size of 107 with 256 colours puts
    // them at 107 + 256 * 12 = 3179.
    const qsizetype start = field(HeaderSize) + qsizetype(field(ColorCount)) * kColorEntrySize;
    // Rows may be padded, so the stride can exceed the pixels' bytes: 5 pixels of 3 bytes take 15,
    // perhaps in a stride of 16.
    if (stride < width * pixelBytes || dump.size() < start + stride * height)
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    for (qsizetype y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const uchar *>(dump.constData() + start + y * stride);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(static_cast<int>(y)));
        for (qsizetype x = 0; x < width; ++x) {
            const uchar *pixel = line + x * pixelBytes;
            // Least significant byte first under these masks means blue, green, red; at 32 bits
            // the fourth byte is ignored.
            out[x] = qRgb(pixel[2], pixel[1], pixel[0]);
        }
    }
    return image;
}

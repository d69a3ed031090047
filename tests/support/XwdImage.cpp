#include "XwdImage.h"

#include <QtEndian>

#include <array>
#include <cstring>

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
    if (field(PixmapFormat) != kZPixmap || field(BitsPerPixel) != 32 ||
        field(ByteOrder) != kLeastSignificantFirst || field(RedMask) != 0xff0000 ||
        field(GreenMask) != 0xff00 || field(BlueMask) != 0xff)
        return {};
    const qsizetype width = field(PixmapWidth);
    const qsizetype height = field(PixmapHeight);
    const qsizetype stride = field(BytesPerLine);
    const qsizetype start = field(HeaderSize) + qsizetype(field(ColorCount)) * kColorEntrySize;
    if (stride < width * 4 || dump.size() < start + stride * height)
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    for (qsizetype y = 0; y < height; ++y)
        std::memcpy(image.scanLine(static_cast<int>(y)), dump.constData() + start + y * stride,
                    static_cast<size_t>(width * 4));
    return image;
}

#pragma once

#include <QByteArray>

// PNG files made by hand, for readers that must refuse what a header claims before decoding it.

inline quint32 pngCrc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngBigEndian(quint32 value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, sizeof bytes);
}

// An RGB PNG that claims the given size in its header and holds no picture data.
inline QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    QByteArray header("IHDR");
    header.append(pngBigEndian(width)).append(pngBigEndian(height)).append("\x08\x02\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(pngBigEndian(13)).append(header).append(pngBigEndian(pngCrc32(header)));
    png.append(pngBigEndian(0)).append("IEND").append(pngBigEndian(pngCrc32("IEND")));
    return png;
}

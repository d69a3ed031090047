#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace gorvina {

// Writes a picture as PNG with the work split across threads: the rows are cut into bands, each
// band is filtered and compressed on its own thread, and the compressed bands are joined into the
// one zlib stream a PNG holds (as parallel gzip does). The result is an ordinary 8-bit RGB PNG, or
// RGBA when the picture has an alpha channel, in sRGB. The same picture and band count always give
// the same bytes, so equal copies hash equally.
class BandedPngWriter
{
public:
    // `bands` of at most that many rows each are worth a thread; fewer rows make one band.
    static constexpr int SmallestBand = 128;

    // `bands` ≤ 0 uses one band per processor core.
    static std::optional<QByteArray> write(const QImage &image, int bands = 0);
};

} // namespace gorvina

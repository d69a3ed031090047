#include "BandedPngWriter.h"

#include <QColorSpace>
#include <QThread>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace gorvina {

namespace {

// zlib level 1: on a 2400 x 1600 screenshot the file is as small as Qt's level 2 gave (about
// 1 MiB) and compressing takes a fifth less time.
constexpr int kLevel = 1;
// The largest IDAT chunk written; readers accept any size, this keeps each chunk's CRC cheap to
// check in pieces.
constexpr qsizetype kChunkBytes = 1 << 20;

struct Band
{
    QByteArray deflated;
    uLong adler = 1;
    uLong length = 0;
    bool ok = false;
};

// The Paeth predictor without branches, so the loop below vectorises.
inline int paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int ab = pa <= pb ? a : b;
    const int abc = pa <= pb ? pa : pb;
    return abc <= pc ? ab : c;
}

inline int magnitude(uchar filtered)
{
    return std::abs(int(qint8(filtered)));
}

// Filters one row with each of the five PNG filters and keeps the one whose bytes, read as signed,
// have the smallest sum of magnitudes: libpng's own choice, which suits deflate. `previous` is a
// row of zeros above the first row.
void filterRow(const uchar *row, const uchar *previous, int rowBytes, int bpp, uchar *out,
               std::vector<uchar> (&trial)[4])
{
    uchar *sub = trial[0].data();
    uchar *up = trial[1].data();
    uchar *average = trial[2].data();
    uchar *pth = trial[3].data();
    // The first pixel has no left neighbour; every later byte does, so the main loop has no branch.
    for (int i = 0; i < bpp && i < rowBytes; ++i) {
        const int x = row[i];
        const int b = previous[i];
        sub[i] = uchar(x);
        up[i] = uchar(x - b);
        average[i] = uchar(x - (b >> 1));
        pth[i] = uchar(x - b);
    }
    for (int i = bpp; i < rowBytes; ++i) {
        const int x = row[i];
        const int b = previous[i];
        const int a = row[i - bpp];
        const int c = previous[i - bpp];
        sub[i] = uchar(x - a);
        up[i] = uchar(x - b);
        average[i] = uchar(x - ((a + b) >> 1));
        pth[i] = uchar(x - paeth(a, b, c));
    }
    quint32 sums[5] = {0, 0, 0, 0, 0};
    const uchar *candidates[5] = {row, sub, up, average, pth};
    for (int f = 0; f < 5; ++f) {
        const uchar *t = candidates[f];
        quint32 sum = 0;
        for (int i = 0; i < rowBytes; ++i)
            sum += quint32(magnitude(t[i]));
        sums[f] = sum;
    }
    const int best = int(std::min_element(std::begin(sums), std::end(sums)) - std::begin(sums));
    out[0] = uchar(best);
    std::copy_n(best == 0 ? row : trial[best - 1].data(), rowBytes, out + 1);
}

// Filters and compresses rows [first, last) as raw deflate data. A band that is not the last ends
// on a byte boundary without a final block, so the next band's data can follow it directly.
Band compressBand(const QImage &image, int bpp, int first, int last, bool lastBand)
{
    Band band;
    const qsizetype rowBytes = qsizetype(image.width()) * bpp;
    QByteArray filtered(qsizetype(last - first) * (rowBytes + 1), Qt::Uninitialized);
    std::vector<uchar> trial[4];
    for (std::vector<uchar> &t : trial)
        t.resize(size_t(rowBytes));
    const std::vector<uchar> zeros(size_t(rowBytes), 0);
    for (int y = first; y < last; ++y) {
        auto *out = reinterpret_cast<uchar *>(filtered.data()) + qsizetype(y - first) * (rowBytes + 1);
        filterRow(image.constScanLine(y), y > 0 ? image.constScanLine(y - 1) : zeros.data(), int(rowBytes),
                  bpp, out, trial);
    }
    band.length = uLong(filtered.size());
    band.adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef *>(filtered.constData()),
                         uInt(filtered.size()));

    z_stream stream{};
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return band;
    band.deflated.resize(qsizetype(deflateBound(&stream, band.length)) + 16);
    stream.next_in = reinterpret_cast<Bytef *>(filtered.data());
    stream.avail_in = uInt(filtered.size());
    stream.next_out = reinterpret_cast<Bytef *>(band.deflated.data());
    stream.avail_out = uInt(band.deflated.size());
    const int result = deflate(&stream, lastBand ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok =
        lastBand ? result == Z_STREAM_END : (result == Z_OK && stream.avail_in == 0 && stream.avail_out > 0);
    band.deflated.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return band;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char *>(&big), 4);
}

void appendChunk(QByteArray &out, const char *type, const char *data, qsizetype size)
{
    appendBigEndian(out, quint32(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    appendBigEndian(
        out, quint32(crc32(0, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(size + 4))));
}

} // namespace

std::optional<QByteArray> BandedPngWriter::write(const QImage &picture, int bands)
{
    if (picture.isNull())
        return std::nullopt;
    QImage image = picture;
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
        image.convertToColorSpace(QColorSpace::SRgb);
    const bool alpha = image.hasAlphaChannel();
    image.convertTo(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull())
        return std::nullopt;
    const int bpp = alpha ? 4 : 3;
    const int height = image.height();

    if (bands <= 0)
        bands = std::max(1, QThread::idealThreadCount());
    bands = std::clamp(height / SmallestBand, 1, bands);
    std::vector<Band> results(size_t(bands), Band{});
    std::vector<std::thread> workers;
    const auto bandRows = [height, bands](int i) {
        return std::pair{height * i / bands, height * (i + 1) / bands};
    };
    for (int i = 1; i < bands; ++i) {
        workers.emplace_back([&image, &results, bpp, bandRows, bands, i] {
            const auto [first, last] = bandRows(i);
            results[size_t(i)] = compressBand(image, bpp, first, last, i == bands - 1);
        });
    }
    {
        const auto [first, last] = bandRows(0);
        results[0] = compressBand(image, bpp, first, last, bands == 1);
    }
    for (std::thread &worker : workers)
        worker.join();

    QByteArray idat;
    // A zlib header for the fastest level and a 32 KiB window.
    idat.append('\x78');
    idat.append('\x01');
    uLong adler = adler32(0, nullptr, 0);
    for (const Band &band : results) {
        if (!band.ok)
            return std::nullopt;
        idat.append(band.deflated);
        adler = adler32_combine(adler, band.adler, z_off_t(band.length));
    }
    appendBigEndian(idat, quint32(adler));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(image.width()));
    appendBigEndian(header, quint32(height));
    // 8 bits per sample; truecolour (2) or truecolour with alpha (6); deflate, adaptive filters, no
    // interlacing.
    header.append(char(8));
    header.append(char(alpha ? 6 : 2));
    header.append(char(0));
    header.append(char(0));
    header.append(char(0));
    appendChunk(png, "IHDR", header.constData(), header.size());
    // sRGB with the perceptual rendering intent, as the pixels now are.
    const char intent = 0;
    appendChunk(png, "sRGB", &intent, 1);
    for (qsizetype at = 0; at < idat.size(); at += kChunkBytes)
        appendChunk(png, "IDAT", idat.constData() + at, std::min(kChunkBytes, idat.size() - at));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace gorvina

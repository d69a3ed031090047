/*
 * Writes generated pictures with BandedPngWriter, reads them back through Qt's own PNG decoder and
 * compares the pixels. The rows vary size, pixel format and number of bands, since joins between
 * bands and conversions between formats are where pixels could be lost. The result must also be
 * the same bytes on a second run, so it may not depend on the order in which threads finish.
 */
#include "BandedPngWriter.h"

#include <QColorSpace>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// Flat areas, gradients and noise, so every filter gets chosen somewhere.
QImage picture(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // The fixed seed makes the noise the same in every run.
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Alpha varies only for ARGB32, wrapping at 256: x = 37, y = 0 gives 259 % 256 = 3.
            // The premultiplied format gets opaque pixels, whose colours survive the conversion
            // without rounding.
            const int alpha = format == QImage::Format_ARGB32 ? (x * 7 + y) % 256 : 255;
            if (x < width / 3)
                line[x] = qRgba(40, 44, 52, alpha);
            else if (x < 2 * width / 3)
                line[x] = qRgba(x % 256, y % 256, (x + y) % 256, alpha);
            else
                line[x] = qRgba(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)),
                                alpha);
        }
    }
    return image.convertToFormat(format);
}

} // namespace

// The PNG writer that spreads filtering and compression over several threads.
class BandedPngTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The heights are chosen against the bands: 999 rows do not divide by 2 nor 1001 by 3, and a
    // single row cannot fill two bands.
    void decodesToTheSamePixels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("bands");
        QTest::newRow("one pixel") << QSize(1, 1) << int(QImage::Format_RGB32) << 2;
        QTest::newRow("rows too few to split") << QSize(300, 200) << int(QImage::Format_RGB32) << 2;
        QTest::newRow("two bands, opaque") << QSize(641, 999) << int(QImage::Format_RGB32) << 2;
        QTest::newRow("three bands of uneven height") << QSize(333, 1001) << int(QImage::Format_RGB32) << 3;
        QTest::newRow("two bands, translucent") << QSize(500, 700) << int(QImage::Format_ARGB32) << 2;
        QTest::newRow("premultiplied") << QSize(200, 300) << int(QImage::Format_ARGB32_Premultiplied) << 2;
        QTest::newRow("grey") << QSize(257, 513) << int(QImage::Format_Grayscale8) << 2;
        QTest::newRow("a band per core") << QSize(1200, 1600) << int(QImage::Format_RGB32) << 0;
    }

    void decodesToTheSamePixels()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        QFETCH(int, bands);
        const QImage image = picture(size.width(), size.height(), QImage::Format(format));
        const auto png = BandedPngWriter::write(image, bands);
        QVERIFY(png);
        QVERIFY(png->startsWith("\x89PNG\r\n\x1a\n"));
        const QImage decoded = QImage::fromData(*png, "PNG");
        QCOMPARE(decoded.size(), size);
        // Alpha follows the format, not the content: the premultiplied picture is fully opaque,
        // yet its file must still have an alpha channel.
        QCOMPARE(decoded.hasAlphaChannel(), image.hasAlphaChannel());
        const QImage::Format compared =
            image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        // A picture without a colour space is taken as sRGB, which the file states.
        QImage expected = image.convertToFormat(compared);
        // Only labels the picture and leaves its pixel values alone, so that both sides of the
        // comparison carry the same colour space.
        expected.setColorSpace(QColorSpace::SRgb);
        QCOMPARE(decoded.colorSpace(), QColorSpace(QColorSpace::SRgb));
        QCOMPARE(decoded.convertToFormat(compared), expected);
        // The same picture gives the same bytes, so equal copies are recognised.
        QCOMPARE(*BandedPngWriter::write(image, bands), *png);
    }

    // Pixels in another colour space are stored as sRGB, which the file says.
    void anotherColourSpaceIsStoredAsSRGB()
    {
        QImage image = picture(64, 64, QImage::Format_RGB32);
        // The numbers stay and now mean Display P3 colours, so the writer has to convert them; the
        // expected picture below is converted by Qt.
        image.setColorSpace(QColorSpace::DisplayP3);
        const auto png = BandedPngWriter::write(image, 1);
        QVERIFY(png);
        const QImage decoded = QImage::fromData(*png, "PNG");
        QCOMPARE(decoded.colorSpace(), QColorSpace(QColorSpace::SRgb));
        QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), image.convertedToColorSpace(QColorSpace::SRgb)
                                                                    .convertToFormat(QImage::Format_RGB888)
                                                                    .convertToFormat(QImage::Format_RGB32));
    }

    // A default QImage is null, and the writer reports this with an empty result instead of a file
    // without pixels.
    void nothingForANullPicture() { QVERIFY(!BandedPngWriter::write(QImage())); }
};

// QImage works without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(BandedPngTest)
#include "tst_bandedpng.moc"

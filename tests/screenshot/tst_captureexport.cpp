#include "CaptureExport.h"
#include "CaptureGeometry.h"

#include <QPainter>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gorvina;

namespace {

// A screen image in which every pixel tells where it is, so a wrong cut shows at once.
QImage positionedImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Red and green repeat every 256 pixels and blue tells the repeats apart: (600, 300)
        // becomes (88, 44, 33). Colours stay unique up to 4096 pixels each way.
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256);
    }
    return image;
}

} // namespace

class CaptureExportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Without marks the result is exactly the grabbed pixels under the snapped selection.
    void unmarkedSelectionIsTheScreensPixels_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("ratio 1") << 1.0 << QRectF(100, 50, 400, 300) << QRect(100, 50, 400, 300);
        // The left edge 100.3 × 2 = 200.6 goes down to 200 and the right edge 140.3 × 2 = 280.6 up
        // to 281, which makes 81 pixels.
        QTest::newRow("ratio 2") << 2.0 << QRectF(100.3, 50, 40, 30) << QRect(200, 100, 81, 60);
        QTest::newRow("ratio 1.5") << 1.5 << QRectF(3, 5, 7, 9) << QRect(4, 7, 11, 14);
    }

    void unmarkedSelectionIsTheScreensPixels()
    {
        QFETCH(qreal, ratio);
        QFETCH(QRectF, selection);
        QFETCH(QRect, pixels);
        const QSizeF view(640, 400);
        const QImage screen = positionedImage((view * ratio).toSize());
        const std::optional<RenderedSelection> rendered = renderSelection(screen, selection, view, {});
        QVERIFY(rendered);
        QCOMPARE(rendered->image, screen.copy(pixels));
        // The rectangle is the snapped pixel area converted back to points, not the selection as
        // it was passed in.
        QCOMPARE(rendered->rect, QRectF(pixels.x() / ratio, pixels.y() / ratio, pixels.width() / ratio,
                                        pixels.height() / ratio));
    }

    // Marks are painted in canvas points and land on the image pixels under them, at the image's
    // full resolution, in an opaque picture.
    void marksLandOnTheirPixels()
    {
        const QSizeF view(640, 400);
        const QImage screen = positionedImage(QSize(1280, 800));
        const auto drawMarks = [](QPainter &painter) {
            // Without antialiasing the square's edges fall on whole pixels, so the neighbours
            // checked below stay untouched.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillRect(QRectF(110, 60, 5, 5), QColor(255, 0, 0, 128));
        };
        const std::optional<RenderedSelection> rendered =
            renderSelection(screen, QRectF(100, 50, 40, 30), view, drawMarks);
        QVERIFY(rendered);
        const QImage &image = rendered->image;
        QCOMPARE(image.size(), QSize(80, 60));
        QVERIFY(!image.hasAlphaChannel());
        const auto blended = [&](int x, int y) {
            // The cut starts at (100, 50) points, which is pixel (200, 100) at ratio 2.
            const QRgb under = screen.pixel(x + 200, y + 100);
            // Red at alpha 128 over the screen: an underlying red of 100 gives (255 × 128 + 100 ×
            // 127) / 255 = 177. The checks allow a difference of 1 for rounding.
            return qRgb((255 * 128 + qRed(under) * 127) / 255, (qGreen(under) * 127) / 255,
                        (qBlue(under) * 127) / 255);
        };
        // The 5-point square at (110, 60) covers pixels 20…29 × 20…29 of the cut.
        for (const QPoint p : {QPoint(20, 20), QPoint(29, 29)}) {
            const QRgb got = image.pixel(p);
            QVERIFY2(std::abs(qRed(got) - qRed(blended(p.x(), p.y()))) <= 1 &&
                         std::abs(qGreen(got) - qGreen(blended(p.x(), p.y()))) <= 1,
                     qPrintable(u"pixel %1,%2"_s.arg(p.x()).arg(p.y())));
        }
        // The first two points lie just outside the square's left and right edges.
        for (const QPoint p : {QPoint(19, 20), QPoint(30, 29), QPoint(0, 0)})
            QCOMPARE(image.pixel(p), screen.pixel(p + QPoint(200, 100)));
    }

    // On a scaled screen the frozen image carries the screen's pixel ratio; the result is still the
    // screen's own pixels, one for one, marked or not, and a mark covers only the pixels under it.
    void resultIsTheFrozenPixelsAtEveryRatio_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("marked");
        for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
            QTest::addRow("ratio %g, no marks", ratio) << ratio << false;
            QTest::addRow("ratio %g, a mark", ratio) << ratio << true;
        }
    }

    void resultIsTheFrozenPixelsAtEveryRatio()
    {
        QFETCH(qreal, ratio);
        QFETCH(bool, marked);
        const QSizeF view(640, 400);
        QImage screen = positionedImage((view * ratio).toSize());
        screen.setDevicePixelRatio(ratio);
        const QRectF selection(100, 40, 300, 200);
        const QRectF markRect(120, 60, 40, 20);
        std::function<void(QPainter &)> drawMarks;
        if (marked) {
            drawMarks = [&](QPainter &painter) {
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.fillRect(markRect, QColor(255, 0, 255));
            };
        }
        const std::optional<RenderedSelection> rendered = renderSelection(screen, selection, view, drawMarks);
        QVERIFY(rendered);
        const std::optional<PixelSelection> cut = pixelSelection(selection, screen.size(), view);
        QVERIFY(cut);
        QCOMPARE(rendered->image.size(), cut->pixels.size());
        // The mark's pixels in the cut, with one pixel of slack for the edge's rounding.
        const QRect markPixels = QRectF(markRect.topLeft() * ratio, markRect.size() * ratio)
                                     .toAlignedRect()
                                     .translated(-cut->pixels.topLeft())
                                     .adjusted(-1, -1, 1, 1);
        const QImage frozen = screen.copy(cut->pixels).convertToFormat(QImage::Format_RGB32);
        const QImage result = rendered->image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < result.height(); ++y) {
            for (int x = 0; x < result.width(); ++x) {
                const bool underMark = marked && markPixels.contains(x, y);
                const bool insideMark = marked && markPixels.adjusted(2, 2, -2, -2).contains(x, y);
                if (insideMark)
                    QCOMPARE(result.pixel(x, y), qRgb(255, 0, 255));
                else if (!underMark && result.pixel(x, y) != frozen.pixel(x, y))
                    QFAIL(qPrintable(u"pixel %1,%2 is not the screen's"_s.arg(x).arg(y)));
            }
        }
        // Shown at the screen's size wherever it goes: a pinned window, a drag image.
        QCOMPARE(rendered->image.devicePixelRatio(), ratio);
    }

    void thinSelectionRendersNothing()
    {
        const QImage screen = positionedImage(QSize(100, 100));
        QVERIFY(!renderSelection(screen, QRectF(10, 10, 1, 50), QSizeF(100, 100), {}));
    }

    void pngKeepsEveryPixel()
    {
        const QImage screen = positionedImage(QSize(300, 200));
        const QByteArray png = encodePng(screen);
        QVERIFY(png.startsWith("\x89PNG"));
        QImage decoded;
        QVERIFY(decoded.loadFromData(png, "PNG"));
        QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), screen);
    }

    void nameCarriesTheTime()
    {
        const QDateTime time(QDate(2024, 5, 1), QTime(14, 3, 9));
        QCOMPARE(screenshotName(time), u"Screenshot 2024-05-01 14.03.09.png"_s);
        // Not the reader's own digits or separators.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        QCOMPARE(screenshotName(time), u"Screenshot 2024-05-01 14.03.09.png"_s);
        // The default locale is shared by the whole process, so it is put back for whatever runs
        // next.
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(CaptureExportTest)
#include "tst_captureexport.moc"

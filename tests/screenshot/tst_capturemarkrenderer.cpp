/*
 * Paints capture marks onto small white in-memory images and checks the resulting pixels, either
 * against stored pictures or against a second rendering that should look the same. The helpers at
 * the top build marks and a synthetic screenshot, render() turns a list of marks into an image,
 * and differingPixels() counts where two images disagree. The checks on the mosaic's size and
 * caching look at CaptureMosaic directly instead of going through render(). Setting
 * CAPTURE_GOLDEN_UPDATE makes the reference test write its pictures instead of comparing them.
 */
#include "CaptureMarkGeometry.h"
#include "CaptureMarkRenderer.h"

#include <QPainter>
#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(gorvina::CaptureMark)

namespace {

// The width is exactly 8 mosaic blocks of 12 points, while the height of 64 leaves a partial sixth
// row, so both cases occur in the renderings.
const QSize canvas(96, 64);

// Fields not passed in, such as line style, arrow shape, points and text, keep the defaults of
// CaptureMark; styled() and withPoints() take the mark by value and return a changed copy, so a
// shared base mark stays as it was.
CaptureMark mark(CaptureTool tool, QPointF start, QPointF end, qreal width = 3,
                 QColor color = QColor(230, 40, 40))
{
    CaptureMark result;
    result.tool = tool;
    result.start = start;
    result.end = end;
    result.color = color;
    result.width = width;
    return result;
}

CaptureMark styled(CaptureMark base, CaptureLineStyle line,
                   CaptureArrowShape shape = CaptureArrowShape::uniform)
{
    base.lineStyle = line;
    base.arrowShape = shape;
    return base;
}

CaptureMark withPoints(CaptureMark base, QList<QPointF> points)
{
    base.points = std::move(points);
    return base;
}

CaptureMark text(QPointF start, const QString &content, qreal textWidth = 0)
{
    CaptureMark result = mark(CaptureTool::text, start, start, 3, QColor(20, 90, 200));
    result.text = content;
    result.textWidth = textWidth;
    return result;
}

// A screenshot with colour changing in both directions, so every mosaic block averages something
// different.
QImage screenshot(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // The factors make neighbouring pixels differ and the modulo wraps each channel: red at x
        // = 36 is 252, and at x = 37 it is 259 % 256 = 3.
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
    }
    return image;
}

QImage render(const CaptureMarks &marks, QSize size = canvas, qreal scale = 1, const QRectF &clip = QRectF())
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The mosaic is built from the unscaled size, so its blocks cover the same view points at any
    // scale.
    CaptureMosaic mosaic(screenshot(size), QSizeF(size));
    QPainter painter(&image);
    // Scaling has to come before setClipRect(), because the clip is then read in view points as
    // well.
    painter.scale(scale, scale);
    if (clip.isValid())
        painter.setClipRect(clip);
    drawMarks(painter, marks, mosaic);
    painter.end();
    return image;
}

// How many pixels differ by more than anti-aliasing noise.
int differingPixels(const QImage &a, const QImage &b, const QRect &area)
{
    // The area must lie inside both images, since the same coordinates are read from each. A pixel
    // counts once, by its largest channel difference: 24 is still accepted, 25 is not.
    int count = 0;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int delta = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (delta > 24)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestCaptureMarkRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesReferenceImages_data();
    void matchesReferenceImages();
    void mosaicCellSize_data();
    void mosaicCellSize();
    void mosaicIsMadeOnce();
    void overlappingMosaicsShareBlocks();
    void redactionsArePixelAlignedAndOnTop();
    void partialRepaintMatchesFullRender_data();
    void partialRepaintMatchesFullRender();
};

void TestCaptureMarkRenderer::matchesReferenceImages_data()
{
    QTest::addColumn<CaptureMarks>("marks");

    const CaptureMark arrow = mark(CaptureTool::arrow, {10, 54}, {84, 12});
    QTest::newRow("arrow-tapered") << CaptureMarks{
        styled(arrow, CaptureLineStyle::solid, CaptureArrowShape::tapered)};
    QTest::newRow("arrow-tapered-dashed")
        << CaptureMarks{styled(arrow, CaptureLineStyle::dashed, CaptureArrowShape::tapered)};
    QTest::newRow("arrow-uniform") << CaptureMarks{arrow};
    QTest::newRow("arrow-uniform-dashed") << CaptureMarks{styled(arrow, CaptureLineStyle::dashed)};
    QTest::newRow("rectangle") << CaptureMarks{mark(CaptureTool::rectangle, {12, 10}, {80, 50}, 2)};
    QTest::newRow("rectangle-dashed") << CaptureMarks{
        styled(mark(CaptureTool::rectangle, {12, 10}, {80, 50}, 3), CaptureLineStyle::dashed)};
    QTest::newRow("ellipse") << CaptureMarks{mark(CaptureTool::ellipse, {8, 8}, {88, 56}, 6)};
    QTest::newRow("pen") << CaptureMarks{
        withPoints(mark(CaptureTool::pen, {8, 40}, {88, 30}), {{20, 20}, {35, 48}, {50, 14}, {70, 50}})};
    QTest::newRow("polyline-dashed") << CaptureMarks{
        styled(withPoints(mark(CaptureTool::polyline, {8, 56}, {88, 56}, 2), {{30, 8}, {60, 40}}),
               CaptureLineStyle::dashed)};
    QTest::newRow("mosaic") << CaptureMarks{mark(CaptureTool::mosaic, {5, 7}, {70, 58})};
    // The fractional corners and the alpha of 90 make the picture depend on how a redaction is
    // aligned to pixels and made opaque.
    QTest::newRow("redact") << CaptureMarks{
        mark(CaptureTool::redact, {10.4, 8.6}, {60.5, 40.2}, 3, QColor(0, 0, 0, 90))};
}

// Text is left out here: its pixels depend on the fonts installed, its layout is tested elsewhere.
void TestCaptureMarkRenderer::matchesReferenceImages()
{
    QFETCH(CaptureMarks, marks);

    const QImage image = render(marks).convertToFormat(QImage::Format_ARGB32);
    const QString path =
        QString::fromUtf8(CAPTURE_GOLDEN_DIR "/") + QString::fromLatin1(QTest::currentDataTag()) + u".png"_s;
    // In update mode the test returns before any comparison, so it passes whenever the file can be
    // written. The row name serves as the file name; renaming a row therefore needs a renamed
    // picture.
    if (qEnvironmentVariableIsSet("CAPTURE_GOLDEN_UPDATE")) {
        QVERIFY(image.save(path));
        return;
    }
    const QImage reference = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!reference.isNull(), qPrintable(u"missing reference "_s + path));
    // The sizes must agree before pixels are compared at shared coordinates; a failed QCOMPARE
    // leaves the function here. The limit that follows is 96 * 64 / 100 = 61 pixels in integer
    // division.
    QCOMPARE(reference.size(), image.size());
    // A little room for anti-aliasing differences between rasteriser versions.
    QVERIFY2(differingPixels(image, reference, image.rect()) <= image.width() * image.height() / 100,
             qPrintable(path));
}

void TestCaptureMarkRenderer::mosaicCellSize_data()
{
    QTest::addColumn<QSize>("screenshotSize");
    QTest::addColumn<QSizeF>("viewSize");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("full HD view") << QSize(1920, 1080) << QSizeF(1920, 1080) << QSize(160, 90);
    // Blocks are measured in view points, not screenshot pixels: 1920 / 12 = 160 columns, each
    // averaging 24 screenshot pixels across.
    QTest::newRow("double-density screenshot") << QSize(3840, 2160) << QSizeF(1920, 1080) << QSize(160, 90);
    // 100 / 12 is 8.33 and 50 / 12 is 4.17, which round up to 9 and 5.
    QTest::newRow("partial blocks round up") << QSize(100, 50) << QSizeF(100, 50) << QSize(9, 5);
    QTest::newRow("tiny view keeps one pixel") << QSize(5, 5) << QSizeF(5, 5) << QSize(1, 1);
    // A default QSize is -1 x -1 and so invalid, which makes the test pass a null QImage. The
    // expected 0 x 0 is the size a null image reports.
    QTest::newRow("no screenshot") << QSize() << QSizeF(100, 100) << QSize(0, 0);
    QTest::newRow("empty view") << QSize(100, 100) << QSizeF(0, 100) << QSize(0, 0);
}

void TestCaptureMarkRenderer::mosaicCellSize()
{
    QFETCH(QSize, screenshotSize);
    QFETCH(QSizeF, viewSize);
    QFETCH(QSize, expected);

    CaptureMosaic mosaic(screenshotSize.isValid() ? screenshot(screenshotSize) : QImage(), viewSize);
    QCOMPARE(mosaic.viewSize(), viewSize);
    QCOMPARE(mosaic.image().size(), expected);
    QCOMPARE(mosaic.image().hasAlphaChannel(), false);
}

void TestCaptureMarkRenderer::mosaicIsMadeOnce()
{
    CaptureMosaic mosaic(screenshot(QSize(240, 120)), QSizeF(240, 120));
    // constBits() does not detach, so an equal address on the second call shows that the same
    // pixel data is handed out again.
    const uchar *first = mosaic.image().constBits();
    QCOMPARE(mosaic.image().constBits(), first);
    // Each block shows the average of its 12 x 12 points: a flat image gives its own colour back.
    QImage flat(240, 120, QImage::Format_RGB32);
    flat.fill(qRgb(10, 200, 30));
    CaptureMosaic plain(flat, QSizeF(240, 120));
    // Pixel (3, 4) of the mosaic stands for the block from x = 36 to 47 and y = 48 to 59.
    QCOMPARE(plain.image().pixel(3, 4), qRgb(10, 200, 30));

    // Without an image the mosaic area is filled black.
    CaptureMosaic missing{QImage(), QSizeF(canvas)};
    QImage target(canvas, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    drawMarks(painter, {mark(CaptureTool::mosaic, {10, 10}, {30, 30})}, missing);
    painter.end();
    QCOMPARE(target.pixel(20, 20), qRgb(0, 0, 0));
    QCOMPARE(target.pixel(40, 20), qRgb(255, 255, 255));
}

void TestCaptureMarkRenderer::overlappingMosaicsShareBlocks()
{
    // Two overlapping marks show the same blocks as one mark over both: the grid belongs to the view.
    const CaptureMark a = mark(CaptureTool::mosaic, {5, 3}, {50, 40});
    const CaptureMark b = mark(CaptureTool::mosaic, {31, 22}, {90, 60});
    const CaptureMark whole = mark(CaptureTool::mosaic, {0, 0}, {96, 64});
    for (const qreal scale : {1.0, 2.0}) {
        const QImage pair = render({a, b}, canvas, scale);
        const QImage single = render({whole}, canvas, scale);
        // The overlap of both marks: x from 31 to 50 and y from 22 to 40, hence 19 x 18 points.
        const QRect inside = QRectF(31 * scale, 22 * scale, 19 * scale, 18 * scale).toAlignedRect();
        QCOMPARE(differingPixels(pair, single, inside), 0);
        // The 96-point-wide view has 8 blocks of 12 points across, starting at the view's left edge,
        // not at the marks.
        QCOMPARE(pair.pixel(int(36 * scale), int(25 * scale)),
                 pair.pixel(int(47.5 * scale), int(31 * scale)));
        // x = 35 is the last column of the block from 24 to 35, and 36.5 lies in the next one.
        // Were the grid to start at a mark's left edge of 5, the border would fall at 41 instead.
        QVERIFY(pair.pixel(int(35 * scale), int(25 * scale)) !=
                pair.pixel(int(36.5 * scale), int(25 * scale)));
    }
}

void TestCaptureMarkRenderer::redactionsArePixelAlignedAndOnTop()
{
    // Translucent black, listed below a text and a rectangle: drawn opaque, above both, with no fringe.
    const CaptureMark redaction =
        mark(CaptureTool::redact, {10.3, 10.7}, {40.2, 30.1}, 3, QColor(0, 0, 0, 60));
    // The redaction comes first in the list, so painting in plain list order would put the text
    // over it and fail the test.
    const CaptureMarks marks{redaction, text({12, 12}, u"secret"_s),
                             mark(CaptureTool::rectangle, {5, 5}, {45, 35}, 6, Qt::green)};
    for (const qreal scale : {1.0, 1.5, 2.0}) {
        const QImage image = render(marks, canvas, scale);
        const QRectF device(10.3 * scale, 10.7 * scale, 29.9 * scale, 19.4 * scale);
        // Edges round outwards, and the -1 is there because QRect takes its second corner as
        // included. At scale 1, x from 10.3 to 40.2 becomes columns 10 to 40; at 1.5, 15.45 to
        // 60.3 becomes 15 to 60.
        const QRect pixels(QPoint(int(std::floor(device.left())), int(std::floor(device.top()))),
                           QPoint(int(std::ceil(device.right())) - 1, int(std::ceil(device.bottom())) - 1));
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                QCOMPARE(image.pixel(x, y), qRgb(0, 0, 0));
        }
        // Just outside the rounded-out rectangle nothing of the redaction shows.
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            // This row must stay clear of the green outline too, whose grey value is only 127. At
            // scale 1 it is row 31, while a 6-point stroke centred on y = 35 begins at 32.
            QVERIFY(qGray(image.pixel(x, pixels.bottom() + 1)) > 200);
        }
    }
    // An empty redaction draws nothing.
    const QImage flat = render({mark(CaptureTool::redact, {10, 10}, {10, 50}, 3, Qt::black)});
    QCOMPARE(differingPixels(flat, render({}), flat.rect()), 0);
}

void TestCaptureMarkRenderer::partialRepaintMatchesFullRender_data()
{
    QTest::addColumn<QRectF>("clip");

    QTest::newRow("middle") << QRectF(40, 30, 20, 15);
    QTest::newRow("corner") << QRectF(0, 0, 12, 9);
    QTest::newRow("stroke end") << QRectF(76, 46, 20, 18);
    QTest::newRow("thin strip") << QRectF(10, 20, 80, 3);
}

void TestCaptureMarkRenderer::partialRepaintMatchesFullRender()
{
    QFETCH(QRectF, clip);

    // A long pen stroke, a long polyline and one of every other kind: a clipped repaint skips what
    // lies elsewhere and still paints exactly the pixels of a full render inside the clip.
    QList<QPointF> zigzag;
    // Gives 199 points whose x climbs from 6 to 90 in steps of 2 and then jumps back to 4 at i =
    // 44, while y creeps from 4.28 to 59.72. The stroke thus crosses each of the clips many times
    // or in part.
    for (int i = 1; i < 200; ++i)
        zigzag.append(QPointF(4 + (i % 44) * 2, 4 + i * 0.28));
    CaptureMarks marks{withPoints(mark(CaptureTool::pen, {4, 4}, {90, 60}, 3, Qt::blue), zigzag),
                       withPoints(mark(CaptureTool::polyline, {90, 4}, {6, 60}, 2), zigzag.mid(0, 120)),
                       mark(CaptureTool::mosaic, {30, 20}, {70, 55}),
                       styled(mark(CaptureTool::arrow, {10, 60}, {80, 5}, 3), CaptureLineStyle::dashed,
                              CaptureArrowShape::tapered),
                       mark(CaptureTool::ellipse, {20, 10}, {70, 50}, 6),
                       text({44, 26}, u"Label"_s),
                       mark(CaptureTool::redact, {60.5, 40.5}, {80.5, 50.5}, 3, Qt::black)};
    for (const qreal scale : {1.0, 2.0}) {
        const QImage full = render(marks, canvas, scale);
        const QImage partial = render(marks, canvas, scale, clip);
        // The clips have whole-number edges and the scales are 1 and 2, so toAlignedRect() adds no
        // pixels beyond the clip; any extra ones would still be white in the partial image.
        const QRect inside = QRectF(clip.topLeft() * scale, clip.size() * scale).toAlignedRect();
        QCOMPARE(differingPixels(full, partial, inside), 0);
    }
}

// Supplies main() with an application object, which drawing text needs. The moc file is included
// afterwards because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestCaptureMarkRenderer)
#include "tst_capturemarkrenderer.moc"

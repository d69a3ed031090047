#include "CaptureScenePainter.h"

#include <QFontInfo>
#include <QPainter>
#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(gorvina::CaptureScene)

namespace {

const QSize canvas(400, 160);

// Blocks of four colours: the dimming, the bright selection and every frame drawn over them show,
// and the reference pictures stay small.
QImage screenshot(QSize size)
{
    const QRgb colours[] = {qRgb(236, 112, 48), qRgb(40, 150, 220), qRgb(250, 236, 120), qRgb(70, 70, 80)};
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, colours[(x / 20 + y / 20 * 3) % 4]);
    }
    return image;
}

CaptureScene scene(bool dark = false)
{
    CaptureScene scene;
    scene.size = canvas;
    scene.dark = dark;
    scene.font = QFont(u"DejaVu Sans"_s);
    return scene;
}

CaptureScene selected(bool dark = false)
{
    CaptureScene result = scene(dark);
    result.selection = QRectF(60.5, 40, 180, 90.5);
    result.handles = true;
    return result;
}

CaptureScene selecting(bool dark)
{
    CaptureScene result = selected(dark);
    result.selecting = true;
    return result;
}

CaptureScene suggested()
{
    CaptureScene result = scene();
    result.suggestion = QRectF(40, 50, 150, 80);
    return result;
}

CaptureScene buildingPolyline()
{
    CaptureScene result = selected();
    result.handles = false;
    result.polyline = {{{90, 70}, {150, 110}, {200, 60}}, QPointF(225, 100), QColor(230, 40, 40), 3};
    return result;
}

// At the thick size the dashes must keep their gaps: a square cap would close them.
CaptureScene buildingThickPolyline()
{
    CaptureScene result = buildingPolyline();
    result.polyline.pointer = QPointF(230, 120);
    result.polyline.width = 6;
    return result;
}

CaptureScene pickedMark()
{
    CaptureScene result = selected();
    result.handles = false;
    CaptureMark mark;
    mark.tool = CaptureTool::rectangle;
    mark.start = QPointF(70, 50);
    mark.end = QPointF(230, 120);
    mark.color = QColor(230, 40, 40);
    mark.width = 3;
    result.marks = {mark};
    result.pickedMark = QRectF(68.5, 48.5, 163, 73);
    return result;
}

CaptureScene readingText()
{
    CaptureScene result = selected();
    result.handles = false;
    result.recognizedText = {{QRectF(75, 55, 120, 16), {QRectF(135, 55, 12, 16), QRectF(147, 55, 12, 16)}},
                             {QRectF(75, 80, 90, 16), {QRectF(75, 80, 10, 16), QRectF(85, 80, 10, 16)}},
                             {QRectF(75, 105, 140, 16), {}}};
    return result;
}

// The canvas as a screen with the given pixel ratio shows it.
QImage render(const CaptureScene &scene, const QImage &screen, qreal ratio = 1)
{
    CaptureScenePainter painter(screen);
    CaptureMosaic mosaic(screen, QSizeF(scene.size));
    QImage image(scene.size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter target(&image);
    painter.paint(target, scene, QRect(QPoint(0, 0), scene.size), mosaic);
    target.end();
    return image;
}

// How many pixels differ by more than rounding noise.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int delta = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q))});
            if (delta > 8)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestCaptureScenePainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesReferenceImages_data();
    void matchesReferenceImages();
    void pickedFrameDashesKeepTheirLength_data();
    void pickedFrameDashesKeepTheirLength();
};

void TestCaptureScenePainter::matchesReferenceImages_data()
{
    QTest::addColumn<CaptureScene>("scene");

    QTest::newRow("scene-no-selection") << scene();
    QTest::newRow("scene-handles-light") << selected(false);
    QTest::newRow("scene-handles-dark") << selected(true);
    QTest::newRow("scene-size-badge-light") << selecting(false);
    QTest::newRow("scene-size-badge-dark") << selecting(true);
    QTest::newRow("scene-suggestion") << suggested();
    QTest::newRow("scene-polyline") << buildingPolyline();
    QTest::newRow("scene-polyline-thick") << buildingThickPolyline();
    QTest::newRow("scene-picked-mark") << pickedMark();
    QTest::newRow("scene-text-boxes") << readingText();
}

// The badges write with the font the references were made with; elsewhere their pixels would differ.
void TestCaptureScenePainter::matchesReferenceImages()
{
    QFETCH(CaptureScene, scene);
    if (QFontInfo(scene.font).family() != scene.font.family())
        QSKIP("the badges' font is not installed");

    const QImage image = render(scene, screenshot(scene.size));
    const QString path =
        QString::fromUtf8(CAPTURE_GOLDEN_DIR "/") + QString::fromLatin1(QTest::currentDataTag()) + u".png"_s;
    if (qEnvironmentVariableIsSet("CAPTURE_GOLDEN_UPDATE")) {
        QVERIFY(image.save(path));
        return;
    }
    const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!reference.isNull(), qPrintable(u"missing reference "_s + path));
    QCOMPARE(reference.size(), image.size());
    // A little room for anti-aliasing differences between rasteriser versions, and not more: a
    // handle or a frame a few points off, or a lighter dimming, must show.
    QVERIFY2(differingPixels(image, reference) <= image.width() * image.height() / 1000, qPrintable(path));
}

// The frame around a picked mark is dashed 4 on, 3 off; a square cap would lengthen every dash and
// shorten every gap by the pen's width.
void TestCaptureScenePainter::pickedFrameDashesKeepTheirLength_data()
{
    QTest::addColumn<int>("ratio");
    QTest::newRow("ratio 1") << 1;
    QTest::newRow("ratio 2") << 2;
}

void TestCaptureScenePainter::pickedFrameDashesKeepTheirLength()
{
    QFETCH(int, ratio);
    CaptureScene scene = selected();
    scene.handles = false;
    // Enlarged by 4, its top edge runs along y = 44.5 from x = 64, so no dash ends mid-pixel; the
    // runs are counted short of the corner, where the right edge begins.
    scene.pickedMark = QRectF(68, 48.5, 160, 70);
    QImage plain(scene.size, QImage::Format_RGB32);
    plain.fill(qRgb(200, 200, 200));
    const QImage image = render(scene, plain, ratio);
    const int row = int(44.5 * ratio);
    QList<int> dashes, gaps;
    int run = 0;
    bool onDash = true;
    for (int x = 64 * ratio; x < (64 + 160) * ratio; ++x) {
        const QRgb pixel = image.pixel(x, row);
        const bool dash = qBlue(pixel) - qRed(pixel) > 100;
        if (dash == onDash) {
            ++run;
            continue;
        }
        (onDash ? dashes : gaps).append(run);
        onDash = dash;
        run = 1;
    }
    QVERIFY(dashes.size() > 10);
    QCOMPARE(dashes, QList<int>(dashes.size(), 4 * ratio));
    QCOMPARE(gaps, QList<int>(gaps.size(), 3 * ratio));
}

QTEST_MAIN(TestCaptureScenePainter)
#include "tst_capturescenepainter.moc"

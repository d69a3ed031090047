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

CaptureScene readingText()
{
    CaptureScene result = selected();
    result.handles = false;
    result.recognizedText = {{QRectF(75, 55, 120, 16), {QRectF(135, 55, 12, 16), QRectF(147, 55, 12, 16)}},
                             {QRectF(75, 80, 90, 16), {QRectF(75, 80, 10, 16), QRectF(85, 80, 10, 16)}},
                             {QRectF(75, 105, 140, 16), {}}};
    return result;
}

QImage render(const CaptureScene &scene)
{
    const QImage screen = screenshot(scene.size);
    CaptureScenePainter painter(screen);
    CaptureMosaic mosaic(screen, QSizeF(scene.size));
    QImage image(scene.size, QImage::Format_RGB32);
    QPainter target(&image);
    painter.paint(target, scene, image.rect(), mosaic);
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
    QTest::newRow("scene-text-boxes") << readingText();
}

// The badges write with the font the references were made with; elsewhere their pixels would differ.
void TestCaptureScenePainter::matchesReferenceImages()
{
    QFETCH(CaptureScene, scene);
    if (QFontInfo(scene.font).family() != scene.font.family())
        QSKIP("the badges' font is not installed");

    const QImage image = render(scene);
    const QString path =
        QStringLiteral(CAPTURE_GOLDEN_DIR "/") + QString::fromLatin1(QTest::currentDataTag()) + u".png"_s;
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

QTEST_MAIN(TestCaptureScenePainter)
#include "tst_capturescenepainter.moc"

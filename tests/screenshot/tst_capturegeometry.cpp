#include "CaptureGeometry.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gorvina;

namespace {

OnScreenWindow window(std::uint32_t id, QRect frame, bool normal = true, std::optional<qreal> opacity = {})
{
    return {id, frame, normal, opacity};
}

} // namespace

class CaptureGeometryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What is offered: normal windows that can be seen and are big enough, and pinned screenshots,
    // which float above normal windows; the front-to-back order stays.
    void visibleFramesKeepSelectableWindowsInOrder()
    {
        const QList<OnScreenWindow> windows{
            window(1, {0, 0, 300, 200}),
            window(2, {10, 10, 39, 200}),              // too narrow
            window(3, {10, 10, 200, 23}),              // too low
            window(4, {10, 10, 40, 24}),               // just big enough
            window(5, {50, 50, 300, 300}, true, 0.0),  // fully transparent
            window(6, {60, 60, 300, 300}, true, 0.3),  // faint but visible
            window(7, {70, 70, 300, 300}, false),      // a dock or a menu
            window(8, {80, 80, 320, 200}, false),      // a pinned screenshot
            window(9, {90, 90, 320, 200}, false, 0.0), // a pinned screenshot made invisible
        };
        const QList<QRect> frames = visibleWindowFrames(windows, {8, 9});
        const QList<QRect> expected{
            {0, 0, 300, 200}, {10, 10, 40, 24}, {60, 60, 300, 300}, {80, 80, 320, 200}};
        QCOMPARE(frames, expected);
    }

    void suggestionsAreClippedPerScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSizeF>("viewSize");
        QTest::addColumn<QList<QRectF>>("expected");

        // Two screens side by side, 1920 × 1080 on the left and 1280 × 1024 on the right; one window
        // straddles the border, one lies on the right screen only, one entirely on the left.
        QTest::newRow("left screen") << QRect(0, 0, 1920, 1080) << QSizeF(1920, 1080)
                                     << QList<QRectF>{{1800, 100, 120, 400}, {100, 100, 500, 300}};
        QTest::newRow("right screen") << QRect(1920, 0, 1280, 1024) << QSizeF(1280, 1024)
                                      << QList<QRectF>{{0, 100, 200, 400}, {300, 500, 400, 300}};
        // A canvas drawn at half the screen's size scales every suggestion with it.
        QTest::newRow("scaled canvas") << QRect(1920, 0, 1280, 1024) << QSizeF(640, 512)
                                       << QList<QRectF>{{0, 50, 100, 200}, {150, 250, 200, 150}};
        QTest::newRow("screen with no area") << QRect(0, 0, 0, 0) << QSizeF(10, 10) << QList<QRectF>{};
    }

    void suggestionsAreClippedPerScreen()
    {
        QFETCH(QRect, screen);
        QFETCH(QSizeF, viewSize);
        QFETCH(QList<QRectF>, expected);
        const QList<QRect> frames{{1800, 100, 320, 400}, {2220, 500, 400, 300}, {100, 100, 500, 300}};
        QCOMPARE(windowSuggestions(frames, screen, viewSize), expected);
    }

    // A window in front covers those behind it, so the first frame under the pointer wins; the
    // right and bottom borders belong to the neighbour.
    void suggestionUnderThePointer_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<std::optional<QRectF>>("expected");
        const QRectF front(100, 100, 200, 100);
        const QRectF back(0, 0, 400, 400);
        QTest::newRow("both windows") << QPointF(150, 150) << std::optional<QRectF>(front);
        QTest::newRow("back window only") << QPointF(50, 50) << std::optional<QRectF>(back);
        QTest::newRow("front window's right border") << QPointF(300, 150) << std::optional<QRectF>(back);
        QTest::newRow("front window's top-left corner") << QPointF(100, 100) << std::optional<QRectF>(front);
        QTest::newRow("no window") << QPointF(450, 10) << std::optional<QRectF>();
    }

    void suggestionUnderThePointer()
    {
        QFETCH(QPointF, point);
        QFETCH(std::optional<QRectF>, expected);
        QCOMPARE(windowSuggestionAt({{100, 100, 200, 100}, {0, 0, 400, 400}}, point), expected);
    }

    // The cut covers every pixel the selection touches, and the snapped rectangle (the pinned
    // window's place) is those pixels in points.
    void selectionSnapsToWholePixels_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<QRectF>("view");

        QTest::newRow("ratio 1, whole points")
            << QRectF(10, 20, 400, 300) << 1.0 << QRect(10, 20, 400, 300) << QRectF(10, 20, 400, 300);
        QTest::newRow("ratio 1, half points widen")
            << QRectF(10.5, 20.5, 100, 50) << 1.0 << QRect(10, 20, 101, 51) << QRectF(10, 20, 101, 51);
        QTest::newRow("ratio 2") << QRectF(10.25, 20, 100.5, 50) << 2.0 << QRect(20, 40, 202, 100)
                                 << QRectF(10, 20, 101, 50);
        QTest::newRow("ratio 1.25") << QRectF(10, 10, 101, 33) << 1.25 << QRect(12, 12, 127, 42)
                                    << QRectF(9.6, 9.6, 101.6, 33.6);
        QTest::newRow("ratio 1.5, edges between pixels") << QRectF(3, 5, 7, 9) << 1.5 << QRect(4, 7, 11, 14)
                                                         << QRectF(4 / 1.5, 7 / 1.5, 11 / 1.5, 14 / 1.5);
        // 50 × 1.1 is a hair above 55 in binary; that must not add a pixel.
        QTest::newRow("ratio 1.1, products off by a hair")
            << QRectF(10, 10, 40, 40) << 1.1 << QRect(11, 11, 44, 44) << QRectF(10, 10, 40, 40);
        QTest::newRow("clipped to the image")
            << QRectF(790, 590, 50, 50) << 1.0 << QRect(790, 590, 10, 10) << QRectF(790, 590, 10, 10);
    }

    void selectionSnapsToWholePixels()
    {
        QFETCH(QRectF, selection);
        QFETCH(qreal, ratio);
        QFETCH(QRect, pixels);
        QFETCH(QRectF, view);
        const QSizeF viewSize(800, 600);
        const QSize imageSize = (viewSize * ratio).toSize();
        const std::optional<PixelSelection> cut = pixelSelection(selection, imageSize, viewSize);
        QVERIFY(cut);
        QCOMPARE(cut->pixels, pixels);
        QCOMPARE(cut->view, view);
    }

    void thinSelectionsCutNothing_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::newRow("1 point wide") << QRectF(10, 10, 1, 100);
        QTest::newRow("1.99 points high") << QRectF(10, 10, 100, 1.99);
        QTest::newRow("nothing selected") << QRectF();
        QTest::newRow("outside the image") << QRectF(900, 10, 50, 50);
    }

    void thinSelectionsCutNothing()
    {
        QFETCH(QRectF, selection);
        QVERIFY(!pixelSelection(selection, QSize(1600, 1200), QSizeF(800, 600)));
    }

    void sizeBadgeCountsImagePixels()
    {
        QCOMPARE(selectionSizeText({0, 0, 640, 360}, {2560, 1440}, {1280, 720}), u"1280 × 720 px"_s);
        // Halves round away from zero.
        QCOMPARE(selectionSizeText({0, 0, 100.25, 10.75}, {3000, 2000}, {1500, 1000}), u"201 × 22 px"_s);
    }

    void toolbarPlacement_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QPointF>("origin");
        // Canvas 1000 × 800, toolbar 300 × 60.
        QTest::newRow("below, right-aligned") << QRectF(400, 100, 400, 300) << QPointF(500, 409);
        QTest::newRow("exactly fits below") << QRectF(400, 100, 400, 623) << QPointF(500, 732);
        QTest::newRow("above when it does not fit below") << QRectF(400, 300, 400, 424) << QPointF(500, 231);
        QTest::newRow("top edge when neither fits") << QRectF(400, 30, 400, 740) << QPointF(500, 8);
        QTest::newRow("right edge of the canvas") << QRectF(600, 100, 400, 300) << QPointF(692, 409);
        QTest::newRow("narrow selection at the left edge") << QRectF(0, 100, 50, 50) << QPointF(8, 159);
        QTest::newRow("selection past the left edge") << QRectF(-20, 100, 200, 50) << QPointF(8, 159);
    }

    void toolbarPlacement()
    {
        QFETCH(QRectF, selection);
        QFETCH(QPointF, origin);
        QCOMPARE(toolbarOrigin(selection, {300, 60}, {1000, 800}), origin);
    }

    void badgesStayInsideTheCanvas_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QRectF>("rect");
        // Text 75.2 wide: the badge is 76 + 24 = 100 wide and 26 high, in a 500 wide canvas.
        QTest::newRow("centred") << QPointF(250, 100) << QRectF(200, 87, 100, 26);
        QTest::newRow("left edge") << QPointF(20, 100) << QRectF(8, 87, 100, 26);
        QTest::newRow("right edge") << QPointF(480, 100) << QRectF(392, 87, 100, 26);
    }

    void badgesStayInsideTheCanvas()
    {
        QFETCH(QPointF, centre);
        QFETCH(QRectF, rect);
        QCOMPARE(badgeRect(75.2, centre, 500), rect);
    }

    void sizeBadgeAboveOrBelowTheSelection_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<QPointF>("centre");
        QTest::newRow("room above") << QRectF(100, 38, 200, 100) << QPointF(200, 19);
        QTest::newRow("no room above") << QRectF(100, 37, 200, 100) << QPointF(200, 156);
        QTest::newRow("whole height") << QRectF(100, 0, 200, 600) << QPointF(200, 583);
    }

    void sizeBadgeAboveOrBelowTheSelection()
    {
        QFETCH(QRectF, selection);
        QFETCH(QPointF, centre);
        QCOMPARE(sizeBadgeCentre(selection, 600), centre);
    }
};

QTEST_GUILESS_MAIN(CaptureGeometryTest)
#include "tst_capturegeometry.moc"

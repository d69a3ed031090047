/*
 * Runs tables of rectangles through the geometry functions for pinned windows and compares exact
 * integer results. The functions wrap a selection in its frame, fit a window to a screen, choose
 * the screen it belongs to, resize it by its edges and tell which edges a point grips. Each slot
 * ending in _data fills the rows for the slot of the same base name, which runs once per row.
 * Rounding, minimum sizes and empty input are fixed by these rows, so a change to any of them
 * shows up here.
 */
#include "PinnedScreenshotGeometry.h"

#include <QtTest>

using namespace gorvina;

class PinnedGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowCoversSelectionWithFrame_data();
    void windowCoversSelectionWithFrame();
    void fittedFrameKeepsProportionsInside_data();
    void fittedFrameKeepsProportionsInside();
    void bestScreenOverlapsMost_data();
    void bestScreenOverlapsMost();
    void resizeKeepsAspectAndOppositeEdges_data();
    void resizeKeepsAspectAndOppositeEdges();
    void edgesAt_data();
    void edgesAt();
};

void PinnedGeometryTest::windowCoversSelectionWithFrame_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QRect>("window");
    QTest::newRow("large") << QRect(300, 200, 400, 300) << QRect(295, 195, 410, 310);
    // The minimum size grows the window to the right and downwards only.
    QTest::newRow("tiny") << QRect(50, 60, 30, 10) << QRect(45, 55, 120, 40);
    // Each side is held to its minimum separately: 20 + 10 is raised to 120, while 400 + 10 stays
    // as it is.
    QTest::newRow("narrow and tall") << QRect(0, 0, 20, 400) << QRect(-5, -5, 120, 410);
    QTest::newRow("wide and flat") << QRect(10, 10, 500, 12) << QRect(5, 5, 510, 40);
}

void PinnedGeometryTest::windowCoversSelectionWithFrame()
{
    QFETCH(QRect, selection);
    QFETCH(QRect, window);
    QCOMPARE(PinnedScreenshotGeometry::windowRect(selection), window);
}

void PinnedGeometryTest::fittedFrameKeepsProportionsInside_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("visible");
    QTest::addColumn<QRect>("fitted");
    // Covers x from 0 to 1600 and y from 30 to 1000, with a strip at the top left out.
    const QRect visible(0, 30, 1600, 970);
    QTest::newRow("inside stays") << QRect(100, 100, 400, 300) << visible << QRect(100, 100, 400, 300);
    // Moved only as far as needed: 1600 - 400 = 1200 and 1000 - 300 = 700.
    QTest::newRow("past the right and bottom")
        << QRect(1400, 900, 400, 300) << visible << QRect(1200, 700, 400, 300);
    QTest::newRow("past the left and top") << QRect(-50, 0, 400, 300) << visible << QRect(0, 30, 400, 300);
    // Twice as wide as the screen: half the size, proportions kept, then pushed inside.
    QTest::newRow("too wide") << QRect(-100, 500, 3200, 400) << visible << QRect(0, 500, 1600, 200);
    // Half of 485 is 242.5 and the fraction is dropped, so the result cannot stick out of the
    // screen.
    QTest::newRow("too tall") << QRect(10, 10, 485, 1940) << visible << QRect(10, 30, 242, 970);
    QTest::newRow("on a screen further right")
        << QRect(1500, 100, 400, 300) << QRect(1600, 0, 1280, 1024) << QRect(1600, 100, 400, 300);
    QTest::newRow("no visible frame") << QRect(10, 10, 100, 100) << QRect() << QRect(10, 10, 100, 100);
    // An empty frame comes back untouched and is not even pushed below y = 30. An empty visible
    // area has the same effect.
    QTest::newRow("empty frame") << QRect(10, 10, 0, 100) << visible << QRect(10, 10, 0, 100);
}

void PinnedGeometryTest::fittedFrameKeepsProportionsInside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, visible);
    QFETCH(QRect, fitted);
    const QRect result = PinnedScreenshotGeometry::fittedFrame(frame, visible);
    QCOMPARE(result, fitted);
    // The rows with an empty rectangle return their input, for which being inside has no meaning.
    if (!visible.isEmpty() && !frame.isEmpty())
        QVERIFY(visible.contains(result));
}

void PinnedGeometryTest::bestScreenOverlapsMost_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<int>("primary");
    QTest::addColumn<int>("best");
    const QList<QRect> sideBySide = {QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800)};
    // The frame spans x from 900 to 1300: 100 columns on the first screen and 300 on the second.
    QTest::newRow("mostly on the second") << QRect(900, 100, 400, 300) << sideBySide << 0 << 1;
    QTest::newRow("mostly on the first") << QRect(700, 100, 400, 300) << sideBySide << 1 << 0;
    // Each screen gets 200 columns, and the earlier one wins although the second is the primary.
    QTest::newRow("equal halves: the earlier") << QRect(800, 100, 400, 300) << sideBySide << 1 << 0;
    QTest::newRow("off every screen: the primary") << QRect(5000, 100, 400, 300) << sideBySide << 1 << 1;
    QTest::newRow("off every screen, no primary") << QRect(5000, 100, 400, 300) << sideBySide << -1 << 0;
    // The second screen ends where the frame begins, at x = 2000, so the overlap is empty and the
    // primary is taken.
    QTest::newRow("only touching is no overlap") << QRect(2000, 0, 100, 100) << sideBySide << 0 << 0;
    // Without screens there is no valid index, so -1 is returned; callers must check for it before
    // indexing.
    QTest::newRow("no screens") << QRect(0, 0, 100, 100) << QList<QRect>() << -1 << -1;
}

void PinnedGeometryTest::bestScreenOverlapsMost()
{
    QFETCH(QRect, frame);
    QFETCH(QList<QRect>, screens);
    QFETCH(int, primary);
    QFETCH(int, best);
    QCOMPARE(PinnedScreenshotGeometry::bestScreen(frame, screens, primary), best);
}

void PinnedGeometryTest::resizeKeepsAspectAndOppositeEdges_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<int>("edges");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QSize>("aspect");
    QTest::addColumn<QRect>("result");
    const QRect start(100, 100, 400, 200);
    const QSize twoToOne(400, 200);
    // Only the movement across the dragged edge counts: 400 + 100 = 500 wide gives 250 high, and
    // the 7 downwards is ignored.
    QTest::newRow("right edge wider")
        << start << int(Qt::RightEdge) << QPoint(100, 7) << twoToOne << QRect(100, 100, 500, 250);
    QTest::newRow("left edge wider keeps the right edge")
        << start << int(Qt::LeftEdge) << QPoint(-100, 0) << twoToOne << QRect(0, 100, 500, 250);
    QTest::newRow("bottom edge taller")
        << start << int(Qt::BottomEdge) << QPoint(3, 50) << twoToOne << QRect(100, 100, 500, 250);
    // The height shrinks to 150 and the width follows to 300. The bottom stays at 300, so the top
    // moves to 150.
    QTest::newRow("top edge shorter keeps the bottom edge")
        << start << int(Qt::TopEdge) << QPoint(0, 50) << twoToOne << QRect(100, 150, 300, 150);
    // The pulls ask for factors of 440 / 400 = 1.1 and 260 / 200 = 1.3, and the larger applies to
    // both sides. Right and bottom stay at 500 and 300, so the corner lands on (-20, 40).
    QTest::newRow("top-left corner follows the larger pull")
        << start << int(Qt::TopEdge | Qt::LeftEdge) << QPoint(-40, -60) << twoToOne
        << QRect(-20, 40, 520, 260);
    QTest::newRow("bottom-right corner") << start << int(Qt::BottomEdge | Qt::RightEdge) << QPoint(200, 10)
                                         << twoToOne << QRect(100, 100, 600, 300);
    // Shrinking stops at the minimum, with the proportions still kept.
    QTest::newRow("no smaller than the minimum")
        << start << int(Qt::RightEdge) << QPoint(-1000, 0) << twoToOne << QRect(100, 100, 120, 60);
    // The minimum width of 120 would leave a 6 to 1 picture only 20 high, so the minimum height of
    // 40 decides and makes it 240 wide.
    QTest::newRow("minimum height sets the width for a wide picture")
        << QRect(0, 0, 600, 100) << int(Qt::RightEdge) << QPoint(-590, 0) << QSize(600, 100)
        << QRect(0, 0, 240, 40);
    QTest::newRow("no edge") << start << 0 << QPoint(50, 50) << twoToOne << start;
}

void PinnedGeometryTest::resizeKeepsAspectAndOppositeEdges()
{
    QFETCH(QRect, start);
    QFETCH(int, edges);
    QFETCH(QPoint, delta);
    QFETCH(QSize, aspect);
    QFETCH(QRect, result);
    QCOMPARE(PinnedScreenshotGeometry::resized(start, Qt::Edges(edges), delta, aspect), result);
}

void PinnedGeometryTest::edgesAt_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("edges");
    QTest::newRow("picture") << QPoint(50, 40) << 0;
    // The grip band is 4 pixels wide, columns 0 to 3, so column 4 grips nothing although it still
    // belongs to the 5 pixel frame. On the right, the band of the 200 wide window starts at 196.
    QTest::newRow("inner frame") << QPoint(4, 40) << 0;
    QTest::newRow("left band") << QPoint(3, 40) << int(Qt::LeftEdge);
    QTest::newRow("right band") << QPoint(196, 40) << int(Qt::RightEdge);
    QTest::newRow("bottom-right corner") << QPoint(199, 99) << int(Qt::RightEdge | Qt::BottomEdge);
    QTest::newRow("top band") << QPoint(100, 0) << int(Qt::TopEdge);
}

void PinnedGeometryTest::edgesAt()
{
    QFETCH(QPoint, point);
    QFETCH(int, edges);
    QCOMPARE(int(PinnedScreenshotGeometry::edgesAt(point, QSize(200, 100))), edges);
}

// The functions only calculate, so no application object is created.
QTEST_APPLESS_MAIN(PinnedGeometryTest)

#include "tst_pinnedgeometry.moc"

#include "SelectionGesture.h"

#include <QtTest>

using namespace gorvina;

namespace {

const QSizeF kView(1000, 800);
const QRectF kSelection(100, 100, 200, 100); // x 100…300, y 100…200

SelectionGesture withSelection(const QRectF &selection = kSelection)
{
    SelectionGesture gesture;
    gesture.setSelection(selection);
    return gesture;
}

} // namespace

class SelectionGestureTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dragDrawsANewRectangle_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("down right") << QPointF(10, 20) << QPointF(410, 320) << QRectF(10, 20, 400, 300);
        QTest::newRow("up left") << QPointF(410, 320) << QPointF(10, 20) << QRectF(10, 20, 400, 300);
        QTest::newRow("past the canvas edge")
            << QPointF(900, 700) << QPointF(1200, -50) << QRectF(900, 0, 100, 700);
        // The pointer's last position is the screen's last pixel: reaching it selects to the edge.
        QTest::newRow("whole screen") << QPointF(0, 0) << QPointF(999, 799) << QRectF(0, 0, 1000, 800);
        QTest::newRow("whole screen, up left")
            << QPointF(999, 799) << QPointF(0, 0) << QRectF(0, 0, 1000, 800);
        QTest::newRow("last column") << QPointF(600, 100) << QPointF(999, 400) << QRectF(600, 100, 400, 300);
        QTest::newRow("last row, scaled screen")
            << QPointF(600, 100) << QPointF(200, 799.5) << QRectF(200, 100, 400, 700);
        QTest::newRow("one short of the last column")
            << QPointF(598, 100) << QPointF(998, 400) << QRectF(598, 100, 400, 300);
    }

    void dragDrawsANewRectangle()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QRectF, expected);
        SelectionGesture gesture;
        QCOMPARE(gesture.press(from, {}), SelectionGesture::Press::NewSelection);
        QVERIFY(gesture.inProgress());
        QVERIFY(gesture.drag(to, kView));
        QCOMPARE(gesture.selection(), expected);
        gesture.release();
        QVERIFY(!gesture.inProgress());
        QCOMPARE(gesture.selection(), expected);
    }

    // A press within 7 points of an edge moves that edge (two at a corner); the other axis keeps
    // the old selection's extent.
    void pressNearAnEdgeResizes_data()
    {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QPointF>("release");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("left edge") << QPointF(103, 150) << QPointF(50, 400) << QRectF(50, 100, 250, 100);
        QTest::newRow("right edge, from outside")
            << QPointF(306, 150) << QPointF(500, 10) << QRectF(100, 100, 400, 100);
        QTest::newRow("top edge") << QPointF(200, 94) << QPointF(700, 20) << QRectF(100, 20, 200, 180);
        QTest::newRow("bottom edge") << QPointF(200, 206) << QPointF(0, 300) << QRectF(100, 100, 200, 200);
        QTest::newRow("top-left corner") << QPointF(98, 97) << QPointF(20, 30) << QRectF(20, 30, 280, 170);
        QTest::newRow("top-right corner")
            << QPointF(302, 103) << QPointF(400, 50) << QRectF(100, 50, 300, 150);
        QTest::newRow("bottom-left corner")
            << QPointF(97, 203) << QPointF(150, 150) << QRectF(150, 100, 150, 50);
        QTest::newRow("bottom-right corner")
            << QPointF(300, 200) << QPointF(600, 500) << QRectF(100, 100, 500, 400);
        // Dragging the right edge past the left one flips the rectangle around the fixed edge.
        QTest::newRow("right edge past the left")
            << QPointF(299, 150) << QPointF(40, 150) << QRectF(40, 100, 60, 100);
        QTest::newRow("bottom-right corner to the last pixel")
            << QPointF(300, 200) << QPointF(999, 799) << QRectF(100, 100, 900, 700);
    }

    void pressNearAnEdgeResizes()
    {
        QFETCH(QPointF, press);
        QFETCH(QPointF, release);
        QFETCH(QRectF, expected);
        SelectionGesture gesture = withSelection();
        QCOMPARE(gesture.press(press, {}), SelectionGesture::Press::Resize);
        QVERIFY(gesture.resizing());
        gesture.drag(release, kView);
        gesture.release();
        QCOMPARE(gesture.selection(), expected);
    }

    // In a selection thinner than twice the grab distance, a press is near both edges; the nearer
    // one moves, and on a tie the right (bottom) one does.
    void nearestEdgeMovesAndTiesGoRightAndDown_data()
    {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QRectF>("expected");
        // Selection x 100…110, y 100…110; every drag ends at (200, 200).
        QTest::newRow("nearer the left and top") << QPointF(102, 102) << QRectF(110, 110, 90, 90);
        QTest::newRow("nearer the right and bottom") << QPointF(108, 108) << QRectF(100, 100, 100, 100);
        QTest::newRow("tie") << QPointF(105, 105) << QRectF(100, 100, 100, 100);
    }

    void nearestEdgeMovesAndTiesGoRightAndDown()
    {
        QFETCH(QPointF, press);
        QFETCH(QRectF, expected);
        SelectionGesture gesture = withSelection({100, 100, 10, 10});
        QCOMPARE(gesture.press(press, {}), SelectionGesture::Press::Resize);
        gesture.drag({200, 200}, kView);
        gesture.release();
        QCOMPARE(gesture.selection(), expected);
    }

    // Inside the selection away from its edges, and more than 7 points outside it, a press starts
    // over; a click without movement then leaves nothing selected.
    void pressAwayFromTheEdgesStartsOver_data()
    {
        QTest::addColumn<QPointF>("press");
        QTest::newRow("inside") << QPointF(200, 150);
        QTest::newRow("7 points outside") << QPointF(200, 207);
        QTest::newRow("beside the corner, outside the grab area") << QPointF(308, 208);
    }

    void pressAwayFromTheEdgesStartsOver()
    {
        QFETCH(QPointF, press);
        SelectionGesture gesture = withSelection();
        QCOMPARE(gesture.press(press, {}), SelectionGesture::Press::NewSelection);
        QVERIFY(gesture.selection().isEmpty());
        gesture.release();
        QVERIFY(gesture.selection().isEmpty());
    }

    void resizeEndingTooThinIsUndone_data()
    {
        QTest::addColumn<QPointF>("release");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("1 point wide") << QPointF(101, 150) << kSelection;
        QTest::newRow("exactly 2 wide") << QPointF(102, 150) << QRectF(100, 100, 2, 100);
    }

    void resizeEndingTooThinIsUndone()
    {
        QFETCH(QPointF, release);
        QFETCH(QRectF, expected);
        SelectionGesture gesture = withSelection();
        gesture.press({300, 150}, {});
        gesture.drag(release, kView);
        gesture.release();
        QCOMPARE(gesture.selection(), expected);
    }

    // A click on a suggested window selects it exactly; moving 4 points turns the click into a
    // free rectangle from the press point.
    void clickOnASuggestedWindow_data()
    {
        QTest::addColumn<QPointF>("release");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("no movement") << QPointF(200, 200) << QRectF(150, 120, 300, 250);
        QTest::newRow("moved 3.9 points") << QPointF(203.9, 200) << QRectF(150, 120, 300, 250);
        QTest::newRow("moved 4 points") << QPointF(200, 204) << QRectF(200, 200, 0, 4);
        QTest::newRow("dragged") << QPointF(260, 280) << QRectF(200, 200, 60, 80);
    }

    void clickOnASuggestedWindow()
    {
        QFETCH(QPointF, release);
        QFETCH(QRectF, expected);
        SelectionGesture gesture;
        gesture.press({200, 200}, {{150, 120, 300, 250}, {0, 0, 1000, 800}});
        QCOMPARE(gesture.clickedWindow(), std::optional<QRectF>(QRectF(150, 120, 300, 250)));
        gesture.drag(release, kView);
        gesture.release();
        QCOMPARE(gesture.selection(), expected);
    }

    // Windows are offered only while nothing is selected: with a selection, a click on a window
    // starts an empty new selection instead.
    void windowsAreNotTakenOverASelection()
    {
        SelectionGesture gesture = withSelection();
        gesture.press({600, 600}, {{500, 500, 300, 250}});
        QVERIFY(!gesture.clickedWindow());
        gesture.release();
        QVERIFY(gesture.selection().isEmpty());
    }
};

QTEST_GUILESS_MAIN(SelectionGestureTest)
#include "tst_selectiongesture.moc"

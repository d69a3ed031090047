/*
 * Drives a CaptureAnnotator the way a canvas would, with presses, drags, releases, hovers and text
 * requests, and checks the marks, undo history, signals and repaint areas that come out. Mouse
 * tests end a gesture with release, while lines grow by presses alone and text goes from a press
 * through startText to finishText. Every test builds its own annotator, so what carries over
 * between steps is the state inside that one object: draft, unfinished line, edited text, selected
 * mark and history. Many expected values are worked out from the view and selection constants, so
 * a change to either shifts them.
 */
#include "CaptureAnnotator.h"
#include "CaptureMarkGeometry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

// Registers the type with Qt's meta-type system so that it can serve as a column type in the data
// tables.
Q_DECLARE_METATYPE(gorvina::CaptureTool)
Q_DECLARE_METATYPE(std::optional<QPointF>)

namespace {

// The whole canvas. Marks drawn with this as their area may lie outside the selection, and repaint
// areas are cut to it.
const QRectF view(0, 0, 800, 600);
// Spans x 100 to 500 and y 100 to 400. Clamped ends, move limits and text positions below follow
// from these four edges.
const QRectF selection(100, 100, 400, 300);

// One drag of the mouse: pressed at the first point, dragged through the middle ones, released at
// the last.
void drag(CaptureAnnotator &annotator, CaptureTool tool, const QList<QPointF> &path)
{
    annotator.press(tool, path.first(), 1, selection);
    // The last point is left to release, so a path of two points has no drag at all and release
    // itself has to set the mark's end.
    for (qsizetype i = 1; i + 1 < path.size(); ++i)
        annotator.drag(path.at(i), selection);
    annotator.release(path.last(), selection);
}

// The area a drag asks to repaint; an impossible rectangle when the drag was not a mark gesture.
QRectF repainted(const std::optional<QRectF> &area)
{
    // Keeps two answers apart: no value means no gesture was running, while an empty rectangle
    // means the gesture runs but nothing changed on screen.
    return area.value_or(QRectF(-1, -1, -1, -1));
}

} // namespace

// QtTest calls a slot ending in _data to fill a table and then runs the slot of the same name once
// per row, so the two names must stay matched.
class TestCaptureMarkEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawingKeepsOnlyLargeEnoughMarks_data();
    void drawingKeepsOnlyLargeEnoughMarks();
    void newMarksTakeTheStyle();
    void penStoresEachPointOnce();
    void repaintAreas();
    void polylineClicks_data();
    void polylineClicks();
    void polylineUndoAndToolChange();
    void rubberBandRepaintsItsWholeLength_data();
    void rubberBandRepaintsItsWholeLength();
    void pickAndMove_data();
    void pickAndMove();
    void moveUndoesInOneStep();
    void textPlacement_data();
    void textPlacement();
    void textCommit_data();
    void textCommit();
    void textBoxStaysInTheSelection();
    void undoRedoAndSignals();
    void newSelectionStartsOver();
    void styleChoices();
    void hugeInputStaysResponsive();
};

// A row gives the tool, the mouse path, whether a mark must remain, and where it must end. Rows
// that keep nothing leave the end empty, as it is not compared.
void TestCaptureMarkEditing::drawingKeepsOnlyLargeEnoughMarks_data()
{
    QTest::addColumn<CaptureTool>("tool");
    QTest::addColumn<QList<QPointF>>("path");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QPointF>("end");

    const QPointF p(200, 200);
    QTest::newRow("rectangle dragged")
        << CaptureTool::rectangle << QList<QPointF>{p, {250, 260}} << true << QPointF(250, 260);
    QTest::newRow("rectangle click") << CaptureTool::rectangle << QList<QPointF>{p, p} << false << QPointF();
    // 60 wide but 0 high: an area mark needs extent in both directions, whereas the arrow rows
    // below are just as flat and are judged by length.
    QTest::newRow("rectangle flat") << CaptureTool::rectangle << QList<QPointF>{p, {260, 200}} << false
                                    << QPointF();
    QTest::newRow("ellipse dragged") << CaptureTool::ellipse << QList<QPointF>{p, {150, 150}} << true
                                     << QPointF(150, 150);
    QTest::newRow("mosaic thin column")
        << CaptureTool::mosaic << QList<QPointF>{p, {200, 300}} << false << QPointF();
    // One point each way is already enough for an area mark.
    QTest::newRow("redaction dragged")
        << CaptureTool::redact << QList<QPointF>{p, {201, 201}} << true << QPointF(201, 201);
    // Together with the next row this pins the limit for arrows: a length of 1.5 is dropped and
    // exactly 2 is kept.
    QTest::newRow("arrow of 1.5") << CaptureTool::arrow << QList<QPointF>{p, {201.5, 200}} << false
                                  << QPointF();
    QTest::newRow("arrow of 2") << CaptureTool::arrow << QList<QPointF>{p, {202, 200}} << true
                                << QPointF(202, 200);
    QTest::newRow("arrow of 0") << CaptureTool::arrow << QList<QPointF>{p, p} << false << QPointF();
    QTest::newRow("pen dot") << CaptureTool::pen << QList<QPointF>{p, {201, 200}} << false << QPointF();
    // Start and end are the same point here, so a pen stroke cannot be judged by the distance
    // between its ends; the detour through (230, 230) is what keeps it.
    QTest::newRow("pen loop back to start")
        << CaptureTool::pen << QList<QPointF>{p, {230, 230}, p} << true << p;
    // The release at (900, -40) is pulled to the nearest point of the selection: x down to 500 and
    // y up to 100.
    QTest::newRow("end clamped to the selection")
        << CaptureTool::rectangle << QList<QPointF>{p, {700, 50}, {900, -40}} << true << QPointF(500, 100);
    // The press decides: one at (50, 50) starts no gesture, so the later release inside the
    // selection has nothing to finish.
    QTest::newRow("press outside the selection")
        << CaptureTool::rectangle << QList<QPointF>{{50, 50}, p} << false << QPointF();
    QTest::newRow("select tool draws nothing")
        << CaptureTool::select << QList<QPointF>{p, {300, 300}} << false << QPointF();
}

void TestCaptureMarkEditing::drawingKeepsOnlyLargeEnoughMarks()
{
    QFETCH(CaptureTool, tool);
    QFETCH(QList<QPointF>, path);
    QFETCH(bool, kept);
    QFETCH(QPointF, end);

    CaptureAnnotator annotator(view);
    QSignalSpy added(&annotator, &CaptureAnnotator::markAdded);
    drag(annotator, tool, path);
    // The draft has to be gone after release whether it became a mark or was dropped.
    QVERIFY(!annotator.draft());
    QCOMPARE(annotator.marks().size(), kept ? 1 : 0);
    QCOMPARE(added.size(), kept ? 1 : 0);
    // A dropped mark must leave no undo entry either, or the user would press undo and see nothing
    // happen.
    QCOMPARE(annotator.history().undoCount(), kept ? 1 : 0);
    if (kept) {
        QCOMPARE(annotator.marks().first().tool, tool);
        QCOMPARE(annotator.marks().first().start, path.first());
        QCOMPARE(annotator.marks().first().end, end);
    }
}

void TestCaptureMarkEditing::newMarksTakeTheStyle()
{
    CaptureAnnotator annotator(view);
    // style() hands out the annotator's own style for writing, so the values set here apply to the
    // marks drawn next.
    annotator.style().annotationWidth = 6;
    annotator.style().lineStyle = CaptureLineStyle::dashed;
    annotator.style().arrowShape = CaptureArrowShape::uniform;
    drag(annotator, CaptureTool::arrow, {{200, 200}, {300, 300}});
    drag(annotator, CaptureTool::redact, {{200, 200}, {300, 300}});
    const CaptureMark arrow = annotator.marks().at(0);
    QCOMPARE(arrow.color, annotator.style().annotationColor);
    QCOMPARE(arrow.width, 6.0);
    QCOMPARE(arrow.lineStyle, CaptureLineStyle::dashed);
    QCOMPARE(arrow.arrowShape, CaptureArrowShape::uniform);
    // Fields that belong to other tools stay empty on an arrow.
    QVERIFY(arrow.points.isEmpty() && arrow.text.isEmpty() && arrow.textWidth == 0);
    // A redaction is black by default. Its colour is chosen apart from annotationColor, as
    // styleChoices checks.
    QCOMPARE(annotator.marks().at(1).color, QColor(Qt::black));
}

// A stroke is split into start, the points between, and end. A drag to a new place moves the
// former end into the points and becomes the end itself.
void TestCaptureMarkEditing::penStoresEachPointOnce()
{
    CaptureAnnotator annotator(view);
    annotator.press(CaptureTool::pen, {200, 200}, 1, selection);
    annotator.drag({210, 200}, selection);
    annotator.drag({210, 200}, selection);
    annotator.drag({220, 205}, selection);
    annotator.drag({230, 215}, selection);
    // The newest point is held back as the end: after 210, 210 again, 220 and 230, only 210 and
    // 220 are stored, and the repeated event has added nothing.
    QCOMPARE(annotator.draft()->points, (QList<QPointF>{{210, 200}, {220, 205}}));
    QCOMPARE(annotator.draft()->end, QPointF(230, 215));
    annotator.release({240, 220}, selection);
    const CaptureMark stroke = annotator.marks().first();
    QCOMPARE(stroke.start, QPointF(200, 200));
    // Releasing at (240, 220) pushes the former end (230, 215) into the points, so no part of the
    // path is lost.
    QCOMPARE(stroke.points, (QList<QPointF>{{210, 200}, {220, 205}, {230, 215}}));
    QCOMPARE(stroke.end, QPointF(240, 220));

    // Released where the last drag ended: that point is the end, not stored twice.
    annotator.press(CaptureTool::pen, {300, 300}, 1, selection);
    annotator.drag({310, 300}, selection);
    annotator.release({310, 300}, selection);
    QVERIFY(annotator.marks().last().points.isEmpty());
    QCOMPARE(annotator.marks().last().end, QPointF(310, 300));
}

void TestCaptureMarkEditing::repaintAreas()
{
    CaptureAnnotator annotator(view);
    // Without a press there is no gesture, which is reported as no value rather than as an empty
    // area.
    QVERIFY(!annotator.drag({200, 200}, selection));

    annotator.press(CaptureTool::rectangle, {200, 200}, 1, selection);
    // The area reaches 8.5 beyond the rectangle on each side, half the default line width of 3
    // plus a margin of 7, so it starts at 191.5.
    QCOMPARE(repainted(annotator.drag({240, 230}, selection)),
             QRectF(QPointF(200 - 1.5 - 7, 200 - 1.5 - 7), QPointF(240 + 8.5, 230 + 8.5)));
    // An event that leaves the end where it was repaints nothing, also when clamping puts it there.
    QCOMPARE(repainted(annotator.drag({240, 230}, selection)), QRectF());
    // x 600 is clamped to 500. The next event at 700 is clamped to the same 500, so the end does
    // not move and nothing needs painting.
    QVERIFY(annotator.drag({600, 230}, selection)->isValid());
    QCOMPARE(repainted(annotator.drag({700, 230}, selection)), QRectF());
    // Shrinking repaints the larger area it leaves.
    QCOMPARE(repainted(annotator.drag({210, 210}, selection)),
             QRectF(QPointF(191.5, 191.5), QPointF(508.5, 238.5)));
    annotator.release({210, 210}, selection);

    // A pen repaints only its new segment, enlarged by its width and the margin, within the view.
    CaptureAnnotator edge(view);
    const QRectF wide(0, 0, 800, 600);
    // The long run up to x 449 shows that the area stays small however much of the stroke already
    // exists; the earlier part would otherwise stretch it back to x 400.
    edge.press(CaptureTool::pen, {400, 400}, 1, wide);
    for (int x = 401; x < 450; ++x)
        edge.drag({qreal(x), 400}, wide);
    // The new segment runs from (449, 400) to (450, 410). The pen adds its full width of 3 and the
    // margin of 7, which makes 10 on each side.
    QCOMPARE(repainted(edge.drag({450, 410}, wide)),
             QRectF(QPointF(449 - 10, 400 - 10), QPointF(450 + 10, 410 + 10)));
    edge.release({450, 410}, wide);
    edge.press(CaptureTool::ellipse, {2, 2}, 1, wide);
    // 2 - 8.5 would be -6.5, outside the canvas, so the left and top edges are cut to 0. The other
    // two reach 20 + 8.5 = 28.5.
    QCOMPARE(repainted(edge.drag({20, 20}, wide)), QRectF(0, 0, 20 + 1.5 + 7, 20 + 1.5 + 7));
}

// The building column holds the points of a line still in progress and lineMark those of a
// finished one. At most one of them is filled, because finishing empties the first.
void TestCaptureMarkEditing::polylineClicks_data()
{
    QTest::addColumn<QList<QPointF>>("clicks");
    QTest::addColumn<QList<int>>("clickCounts");
    QTest::addColumn<QList<QPointF>>("building");
    QTest::addColumn<QList<QPointF>>("lineMark");

    QTest::newRow("single clicks build up")
        << QList<QPointF>{{150, 150}, {250, 150}, {250, 250}} << QList<int>{1, 1, 1}
        << QList<QPointF>{{150, 150}, {250, 150}, {250, 250}} << QList<QPointF>{};
    // A double-click arrives as a press with count 1 followed by one with count 2. The second lies
    // on the last point, so it only finishes the line.
    QTest::newRow("double-click on the last point finishes without a duplicate")
        << QList<QPointF>{{150, 150}, {250, 150}, {250, 150}} << QList<int>{1, 1, 2} << QList<QPointF>{}
        << QList<QPointF>{{150, 150}, {250, 150}};
    QTest::newRow("double-click elsewhere adds its point and finishes")
        << QList<QPointF>{{150, 150}, {250, 150}, {300, 300}, {300, 300}} << QList<int>{1, 1, 1, 2}
        << QList<QPointF>{} << QList<QPointF>{{150, 150}, {250, 150}, {300, 300}};
    // (151, 151) is about 1.41 away from the first point, under the limit of 2.
    QTest::newRow("click within 2 adds nothing") << QList<QPointF>{{150, 150}, {151, 151}} << QList<int>{1, 1}
                                                 << QList<QPointF>{{150, 150}} << QList<QPointF>{};
    // One point is not a line, so the double-click cannot finish it and the point waits for the
    // next click.
    QTest::newRow("double-click on a single point keeps building")
        << QList<QPointF>{{150, 150}, {150, 150}} << QList<int>{1, 2} << QList<QPointF>{{150, 150}}
        << QList<QPointF>{};
    QTest::newRow("clicks outside the selection add nothing")
        << QList<QPointF>{{150, 150}, {50, 50}} << QList<int>{1, 1} << QList<QPointF>{{150, 150}}
        << QList<QPointF>{};
}

void TestCaptureMarkEditing::polylineClicks()
{
    QFETCH(QList<QPointF>, clicks);
    QFETCH(QList<int>, clickCounts);
    QFETCH(QList<QPointF>, building);
    QFETCH(QList<QPointF>, lineMark);

    CaptureAnnotator annotator(view);
    for (qsizetype i = 0; i < clicks.size(); ++i) {
        annotator.press(CaptureTool::polyline, clicks.at(i), clickCounts.at(i), selection);
        // A release must not end the line or add a point, unlike with the tools that are dragged.
        annotator.release(clicks.at(i), selection);
    }
    QCOMPARE(annotator.linePoints(), building);
    QCOMPARE(annotator.marks().size(), lineMark.isEmpty() ? 0 : 1);
    if (!lineMark.isEmpty()) {
        const CaptureMark line = annotator.marks().first();
        QCOMPARE(line.tool, CaptureTool::polyline);
        QCOMPARE(line.start, lineMark.first());
        QCOMPARE(line.end, lineMark.last());
        // Start and end have their own fields, so only the inner points are compared. A line of
        // two points gives mid(1, 0), an empty list.
        QCOMPARE(line.points, lineMark.mid(1, lineMark.size() - 2));
    }
}

void TestCaptureMarkEditing::polylineUndoAndToolChange()
{
    CaptureAnnotator annotator(view);
    drag(annotator, CaptureTool::rectangle, {{150, 150}, {200, 200}});
    for (const QPointF point : {QPointF(300, 300), QPointF(350, 300), QPointF(350, 350)})
        annotator.press(CaptureTool::polyline, point, 1, selection);
    annotator.hover(QPointF(400, 380), selection);
    QCOMPARE(annotator.lineHover().value_or(QPointF(-1, -1)), QPointF(400, 380));
    // The finished rectangle and the line in progress: the line is drawn before it counts as a
    // mark.
    QCOMPARE(annotator.marksToDraw().size(), 2);
    annotator.hover(QPointF(20, 20), selection);
    // (20, 20) lies outside the selection, where a click would add no point, so no rubber band may
    // lead there.
    QVERIFY(!annotator.lineHover());

    // Undo takes back the last point, not the rectangle; redo waits until the line is done.
    annotator.hover(QPointF(400, 380), selection);
    QVERIFY(annotator.undo());
    // (350, 350) is taken back and two points remain. The hover point is cleared with it, until
    // the pointer moves again.
    QCOMPARE(annotator.linePoints().size(), 2);
    QVERIFY(!annotator.lineHover());
    QVERIFY(!annotator.redo());
    QCOMPARE(annotator.marks().size(), 1);

    // Switching tools keeps a line of two points.
    annotator.toolChanged(CaptureTool::arrow);
    QVERIFY(!annotator.buildingPolyline());
    QCOMPARE(annotator.marks().size(), 2);
    QCOMPARE(annotator.marks().last().tool, CaptureTool::polyline);

    // One point is discarded when the line is finished; Escape discards any line.
    annotator.press(CaptureTool::polyline, {300, 300}, 1, selection);
    // Unlike a double-click, which keeps waiting on a single point, an explicit finish gives the
    // point up.
    annotator.finishPolyline();
    QCOMPARE(annotator.marks().size(), 2);
    annotator.press(CaptureTool::polyline, {300, 300}, 1, selection);
    annotator.press(CaptureTool::polyline, {320, 300}, 1, selection);
    // This line has two points and finishing would have kept it, so the unchanged count of marks
    // shows that discarding is different.
    annotator.discardPolyline();
    QVERIFY(!annotator.buildingPolyline());
    QCOMPARE(annotator.marks().size(), 2);
}

// The rubber band runs from the last point to the pointer: a move repaints where all of it was and
// where all of it is, not only around the pointer.
void TestCaptureMarkEditing::rubberBandRepaintsItsWholeLength_data()
{
    // No value stands for a pointer that is not over the selection, so there is no band on that
    // side of the move.
    QTest::addColumn<std::optional<QPointF>>("from");
    QTest::addColumn<std::optional<QPointF>>("to");
    QTest::newRow("pointer comes in") << std::optional<QPointF>() << std::optional(QPointF(400, 380));
    QTest::newRow("pointer moves") << std::optional(QPointF(400, 380)) << std::optional(QPointF(450, 150));
    QTest::newRow("pointer leaves") << std::optional(QPointF(400, 380)) << std::optional<QPointF>();
}

void TestCaptureMarkEditing::rubberBandRepaintsItsWholeLength()
{
    QFETCH(std::optional<QPointF>, from);
    QFETCH(std::optional<QPointF>, to);
    CaptureAnnotator annotator(view);
    const QPointF last(200, 200);
    annotator.press(CaptureTool::polyline, {150, 300}, 1, selection);
    annotator.press(CaptureTool::polyline, last, 1, selection);
    // Puts the old band in place. Its own repaint area is not under test; only the one returned by
    // the next move is.
    annotator.hover(from, selection);
    const QRectF area = annotator.hover(to, selection);
    for (const std::optional<QPointF> &end : {from, to}) {
        if (!end)
            continue;
        // The pointer at (450, 150) is above the last point, so the raw rectangle has height -50;
        // normalized, it spans (200, 150) to (450, 200).
        const QRectF band = QRectF(last, *end).normalized();
        QVERIFY2(area.contains(band), qPrintable(u"band to %1,%2"_s.arg(end->x()).arg(end->y())));
    }
}

void TestCaptureMarkEditing::pickAndMove_data()
{
    QTest::addColumn<QRectF>("markAt");
    QTest::addColumn<QPointF>("grab");
    QTest::addColumn<QList<QPointF>>("moves");
    QTest::addColumn<QRectF>("expected");

    const QRectF inside(200, 200, 50, 40);
    // On the left border of the mark at (200, 200), halfway down, so the press hits the drawn
    // outline.
    const QPointF edge(200, 220);
    QTest::newRow("free move") << inside << edge << QList<QPointF>{{230, 250}} << inside.translated(30, 30);
    // The pointer moves 400 to the right, but the mark's right side is at 250 and its line reaches
    // 1.5 further. It may therefore shift only 500 - 1.5 - 250 = 248.5.
    QTest::newRow("stops at the right edge")
        << inside << edge << QList<QPointF>{{600, 220}} << inside.translated(500 - 1.5 - 250, 0);
    // Same rule upwards: the shift stops at 100 + 1.5 - 200 = -98.5 although the pointer goes 320
    // up.
    QTest::newRow("stops at the top edge")
        << inside << edge << QList<QPointF>{{200, -100}} << inside.translated(0, 100 + 1.5 - 200);
    // The offset is always taken from the press point, (210, 225) - (200, 220) = (10, 5). Adding
    // up clamped steps instead would leave the mark away from the pointer after it hit an edge.
    QTest::newRow("steps do not drift")
        << inside << edge << QList<QPointF>{{600, 220}, {700, 500}, {210, 225}} << inside.translated(10, 5);
    // A mark already reaching past the left edge may move, but not further out.
    const QRectF outside(80, 200, 50, 40);
    // The mark's left side is at 80, already beyond the selection's 100, so a drag to the left
    // changes nothing. Pulling it inside by force would make it jump at the first touch.
    QTest::newRow("partly outside cannot go further out")
        << outside << QPointF(130, 220) << QList<QPointF>{{100, 220}} << outside;
    QTest::newRow("partly outside moves back in")
        << outside << QPointF(130, 220) << QList<QPointF>{{170, 220}} << outside.translated(40, 0);
}

void TestCaptureMarkEditing::pickAndMove()
{
    QFETCH(QRectF, markAt);
    QFETCH(QPointF, grab);
    QFETCH(QList<QPointF>, moves);
    QFETCH(QRectF, expected);

    // Drawn in the whole view, so a mark may start partly outside the selection.
    CaptureAnnotator placed(view);
    placed.press(CaptureTool::rectangle, markAt.topLeft(), 1, view);
    placed.release(markAt.bottomRight(), view);
    QCOMPARE(placed.marks().size(), 1);
    // A press returns a value only when text is to be edited; picking a mark shows in selectedMark
    // instead.
    QVERIFY(!placed.press(CaptureTool::pointer, grab, 1, selection));
    QCOMPARE(placed.selectedMark().value_or(-1), 0);
    for (const QPointF &point : moves)
        placed.drag(point, selection);
    placed.release(moves.last(), selection);
    // markRect is compared rather than start and end, because the move has to keep the size as
    // well as reach the place.
    QCOMPARE(markRect(placed.marks().first()), expected);
}

void TestCaptureMarkEditing::moveUndoesInOneStep()
{
    CaptureAnnotator annotator(view);
    drag(annotator, CaptureTool::rectangle, {{200, 200}, {250, 240}});
    QSignalSpy changed(&annotator, &CaptureAnnotator::marksChanged);

    // Released where it started: no undo entry.
    annotator.press(CaptureTool::pointer, {200, 220}, 1, selection);
    annotator.drag({260, 260}, selection);
    annotator.drag({200, 220}, selection);
    annotator.release({200, 220}, selection);
    // The one entry is the drawing of the rectangle. A move is recorded by where it ends, not by
    // the drags in between.
    QCOMPARE(annotator.history().undoCount(), 1);
    QCOMPARE(changed.size(), 0);

    annotator.press(CaptureTool::pointer, {200, 220}, 1, selection);
    QVERIFY(annotator.movingMark());
    // Forty separate drags, which together must give one undo entry and one marksChanged, both on
    // release.
    for (int x = 201; x <= 240; ++x)
        annotator.drag({qreal(x), 220}, selection);
    annotator.release({240, 220}, selection);
    QVERIFY(!annotator.movingMark());
    QCOMPARE(annotator.history().undoCount(), 2);
    QCOMPARE(changed.size(), 1);
    QVERIFY(annotator.undo());
    QCOMPARE(annotator.marks().first().start, QPointF(200, 200));
    // Undo drops the selection too, since the selected index need not fit the restored list.
    QVERIFY(!annotator.selectedMark());

    // Nothing under the pointer: nothing picked, nothing moves.
    QVERIFY(!annotator.press(CaptureTool::pointer, {450, 350}, 1, selection));
    QVERIFY(!annotator.selectedMark());
    // The press picked nothing, so this drag belongs to no gesture and returns no value.
    QVERIFY(!annotator.drag({460, 360}, selection));
}

// The box runs from the text's start to 4 before the selection's right edge: 500 - 150 - 4 = 346
// in the first row.
void TestCaptureMarkEditing::textPlacement_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QPointF>("click");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<qreal>("boxWidth");

    QTest::newRow("at the click") << selection << QPointF(150, 150) << QPointF(150, 150) << 346.0;
    // x is held at 500 - 85 = 415 so that some width is left to type in, which gives a box of 500
    // - 415 - 4 = 81.
    QTest::newRow("no further right than 85 before the edge")
        << selection << QPointF(490, 150) << QPointF(415, 150) << 81.0;
    // The start may be no lower than 400 - 32 = 368.
    QTest::newRow("no lower than 32 above the bottom")
        << selection << QPointF(150, 395) << QPointF(150, 368) << 346.0;
    // Here the limits 160 - 85 = 75 and 130 - 32 = 98 fall outside the selection. The lower bound
    // of 3 inside the top-left corner wins, giving (103, 103) and a width of 160 - 103 - 4 = 53.
    QTest::newRow("narrow selection starts 3 inside")
        << QRectF(100, 100, 60, 30) << QPointF(150, 120) << QPointF(103, 103) << 53.0;
}

void TestCaptureMarkEditing::textPlacement()
{
    QFETCH(QRectF, area);
    QFETCH(QPointF, click);
    QFETCH(QPointF, start);
    QFETCH(qreal, boxWidth);

    CaptureAnnotator annotator(view);
    annotator.style().textWidth = 6;
    // The press only asks for text editing. The text starts when the caller passes the request's
    // point and mark on to startText.
    const std::optional<CaptureTextRequest> request = annotator.press(CaptureTool::text, click, 1, area);
    QVERIFY(request);
    QVERIFY(!request->mark);
    const CaptureMark working = annotator.startText(request->point, request->mark, area);
    QCOMPARE(working.tool, CaptureTool::text);
    QCOMPARE(working.start, start);
    QCOMPARE(working.end, start);
    // width is the text's size taken from the style, while textWidth is the width of its box.
    QCOMPARE(working.width, 6.0);
    QCOMPARE(working.textWidth, boxWidth);
    QCOMPARE(working.color, annotator.style().annotationColor);
    QVERIFY(annotator.editingText() == working);
    // A new text has no mark behind it yet; editingMark is set only when an existing one is
    // reopened.
    QVERIFY(!annotator.editingMark());
}

// undoSteps counts the step that added the first text, so 1 means the second edit recorded
// nothing.
void TestCaptureMarkEditing::textCommit_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("commit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("undoSteps");

    // Blank text is dropped, but any other text is stored exactly as typed, with its leading space
    // and line break.
    QTest::newRow("new text added untrimmed")
        << false << true << u" hello\n"_s << QStringList{u"first"_s, u" hello\n"_s} << 2;
    QTest::newRow("new blank text dropped") << false << true << u"  \n\t "_s << QStringList{u"first"_s} << 1;
    QTest::newRow("new text cancelled") << false << false << u"hello"_s << QStringList{u"first"_s} << 1;
    QTest::newRow("edit changes the mark") << true << true << u"changed"_s << QStringList{u"changed"_s} << 2;
    QTest::newRow("unchanged edit records nothing")
        << true << true << u"first"_s << QStringList{u"first"_s} << 1;
    // Committing blank text on an existing mark removes it, and that is a change that can be
    // undone, unlike a blank new text.
    QTest::newRow("cleared text deletes the mark") << true << true << u"\n"_s << QStringList{} << 2;
    QTest::newRow("cancelled edit keeps the mark") << true << false << u""_s << QStringList{u"first"_s} << 1;
}

void TestCaptureMarkEditing::textCommit()
{
    QFETCH(bool, existing);
    QFETCH(bool, commit);
    QFETCH(QString, typed);
    QFETCH(QStringList, texts);
    QFETCH(int, undoSteps);

    CaptureAnnotator annotator(view);
    annotator.startText({150, 150}, std::nullopt, selection);
    annotator.finishText(true, u"first"_s);
    QCOMPARE(annotator.marks().size(), 1);
    const CaptureMark first = annotator.marks().first();

    // (155, 155) falls on the first text, which starts at (150, 150), and so reopens it; (300,
    // 300) misses it and asks for a new one.
    const std::optional<CaptureTextRequest> request =
        annotator.press(CaptureTool::text, existing ? QPointF(155, 155) : QPointF(300, 300), 1, selection);
    QVERIFY(request);
    QCOMPARE(request->mark.has_value(), existing);
    annotator.startText(request->point, request->mark, selection);
    QVERIFY(annotator.editingMark() == request->mark);
    // A mark being edited is left out of drawing, or its old text would show beneath the editor. A
    // new text leaves the first mark in place.
    QCOMPARE(annotator.marksToDraw().size(), existing ? 0 : 1);
    annotator.finishText(commit, typed);

    QVERIFY(!annotator.editingText());
    QStringList result;
    for (const CaptureMark &mark : annotator.marks())
        result.append(mark.text);
    QCOMPARE(result, texts);
    QCOMPARE(annotator.history().undoCount(), undoSteps);
    // Both the changed and the deleted mark must come back equal in every compared field, not just
    // in their text.
    if (undoSteps == 2 && existing) {
        QVERIFY(annotator.undo());
        QCOMPARE(annotator.marks(), CaptureMarks{first});
    }
}

void TestCaptureMarkEditing::textBoxStaysInTheSelection()
{
    CaptureAnnotator annotator(view);
    const CaptureMark working = annotator.startText({150, 150}, std::nullopt, selection);
    const CaptureTextBox empty = annotator.textBox(QString(), selection);
    QCOMPARE(empty.frame.topLeft(), working.start);
    QCOMPARE(empty.frame.width(), working.textWidth);
    QVERIFY(empty.contentHeight >= 18);
    // The frame is 4 higher than its content as long as the selection leaves room.
    QCOMPARE(empty.frame.height(), empty.contentHeight + 4);
    // A trailing line break already counts as a line.
    QVERIFY(annotator.textBox(u"one\n"_s, selection).contentHeight > empty.contentHeight * 1.5);
    // Long text grows the box only down to the selection's bottom edge; the rest scrolls inside.
    const CaptureTextBox tall = annotator.textBox(u"line\n"_s.repeated(100), selection);
    QCOMPARE(tall.frame.bottom(), selection.bottom());
    // contentHeight keeps the full height of the text even though the frame is cut short, so an
    // editor can tell that it has to scroll.
    QVERIFY(tall.contentHeight > 1000);
}

void TestCaptureMarkEditing::undoRedoAndSignals()
{
    CaptureAnnotator annotator(view);
    QSignalSpy changed(&annotator, &CaptureAnnotator::marksChanged);
    QSignalSpy added(&annotator, &CaptureAnnotator::markAdded);
    drag(annotator, CaptureTool::rectangle, {{150, 150}, {200, 200}});
    drag(annotator, CaptureTool::ellipse, {{250, 250}, {300, 300}});
    QCOMPARE(added.size(), 2);
    annotator.setSelectedMark(1);
    QVERIFY(annotator.undo());
    // Index 1 was the ellipse that undo just removed; keeping it would point past the one
    // remaining mark.
    QVERIFY(!annotator.selectedMark());
    QCOMPARE(annotator.marks().size(), 1);
    QCOMPARE(annotator.history().redoCount(), 1);
    QVERIFY(annotator.redo());
    QCOMPARE(annotator.marks().size(), 2);
    QVERIFY(annotator.undo());
    QVERIFY(annotator.undo());
    QVERIFY(!annotator.undo());
    QCOMPARE(annotator.history().redoCount(), 2);
    drag(annotator, CaptureTool::arrow, {{150, 150}, {200, 200}});
    // A new mark makes the undone ones unreachable, so the redo list is emptied.
    QCOMPARE(annotator.history().redoCount(), 0);
    QVERIFY(!annotator.redo());
    // Two marks drawn, four undo or redo calls that succeeded, and the arrow. The calls that
    // returned false emit nothing.
    QCOMPARE(changed.size(), 2 + 4 + 1);
    // Only drawing emits markAdded; bringing the ellipse back by redo does not.
    QCOMPARE(added.size(), 3);
}

void TestCaptureMarkEditing::newSelectionStartsOver()
{
    CaptureAnnotator annotator(view);
    drag(annotator, CaptureTool::rectangle, {{150, 150}, {200, 200}});
    annotator.undo();
    // Left without a release on purpose: together with the undone rectangle, reset has both a redo
    // entry and a running draft to clear.
    annotator.press(CaptureTool::arrow, {150, 150}, 1, selection);
    annotator.reset();
    QVERIFY(annotator.marks().isEmpty());
    QCOMPARE(annotator.history().undoCount(), 0);
    QCOMPARE(annotator.history().redoCount(), 0);
    QVERIFY(!annotator.draft());
}

void TestCaptureMarkEditing::styleChoices()
{
    CaptureAnnotator annotator(view);
    QVERIFY(annotator.chooseColor(CaptureTool::redact, 4));
    // Redaction has its own palette and its own colour, so choosing white there leaves
    // annotationColor at its default.
    QCOMPARE(annotator.style().maskColor, QColor(Qt::white));
    QCOMPARE(annotator.style().annotationColor, capturePalette().first());
    // An index past the end of the palette is refused with false and not clamped.
    QVERIFY(!annotator.chooseColor(CaptureTool::arrow, 6));
    QVERIFY(annotator.chooseColor(CaptureTool::arrow, 3));
    QCOMPARE(annotator.style().currentColor(CaptureTool::arrow), capturePalette().at(3));

    // The first size segment is Thin for shapes and Large for text.
    QVERIFY(annotator.chooseSize(CaptureTool::arrow, 0));
    QCOMPARE(annotator.style().annotationWidth, 2.0);
    QVERIFY(annotator.chooseSize(CaptureTool::text, 0));
    QCOMPARE(annotator.style().textWidth, 6.0);
    QVERIFY(!annotator.chooseSize(CaptureTool::text, 3));
    // sizeSegment takes true for text and false for shapes, and maps a stored size back to the
    // segment to highlight.
    QCOMPARE(annotator.style().sizeSegment(true), 0);
    annotator.style().annotationWidth = 5;
    // A width set directly still maps to a segment: 5 falls to the middle one.
    QCOMPARE(annotator.style().sizeSegment(false), 1);

    // The text being edited follows colour and size, whatever tool is active.
    annotator.startText({150, 150}, std::nullopt, selection);
    QVERIFY(annotator.chooseColor(CaptureTool::pointer, 2));
    QVERIFY(annotator.chooseSize(CaptureTool::pointer, 2));
    QCOMPARE(annotator.editingText()->color, capturePalette().at(2));
    // While text is edited, the text sizes apply even though the pointer tool is passed: index 2
    // gives 2, the smallest text. annotationWidth must stay at 5, as checked next.
    QCOMPARE(annotator.editingText()->width, 2.0);
    QCOMPARE(annotator.style().annotationWidth, 5.0);
    QVERIFY(!annotator.chooseLineStyle(2));
    QVERIFY(annotator.chooseLineStyle(1));
    QCOMPARE(annotator.style().lineStyle, CaptureLineStyle::dashed);
    QVERIFY(annotator.chooseArrowShape(0));
    QCOMPARE(annotator.style().arrowShape, CaptureArrowShape::uniform);
}

void TestCaptureMarkEditing::hugeInputStaysResponsive()
{
    // A pen stroke of 100,000 points and a text of 100,000 characters are kept and still hit-tested.
    CaptureAnnotator annotator(view);
    annotator.press(CaptureTool::pen, {110, 110}, 1, selection);
    // x stays within 110 to 489 and y within 110 to 360, so nothing is clamped. Neighbouring
    // points always differ in x, so none is skipped as a repeat.
    for (int i = 1; i <= 100000; ++i)
        annotator.drag(QPointF(110 + i % 380, 110 + (i / 400) % 280), selection);
    annotator.release({120, 120}, selection);
    QCOMPARE(annotator.marks().size(), 1);
    QVERIFY(annotator.marks().first().points.size() > 99000);
    annotator.startText({120, 120}, std::nullopt, selection);
    // 11 characters times 9091 gives 100,001.
    annotator.finishText(true, u"many words "_s.repeated(9091));
    QCOMPARE(annotator.marks().size(), 2);
    // The stroke is mark 0 and the text mark 1. The later mark lies on top and wins the hit test.
    QCOMPARE(topmostMark(annotator.marks(), {125, 125}, true).value_or(-1), 1);
    // From the start at y 120 to the selection's bottom at 400 there are 280, so the finished
    // text's bounds are not cut at the selection as the editing box is.
    QVERIFY(bounds(annotator.marks().last()).height() > 280);
}

// Measuring text needs fonts and thus a GUI application object, which the guiless variant does not
// create.
QTEST_MAIN(TestCaptureMarkEditing)
#include "tst_capturemarkediting.moc"

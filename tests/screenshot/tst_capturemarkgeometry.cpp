/*
 * Checks the functions that turn a mark into outlines, hit areas and bounds, without an annotator
 * or a window. Small builders make marks with a width of 3 unless told otherwise, and many
 * expected numbers follow from it: 1.5 on either side of a stroke, or 16 for the head of a long
 * arrow. Paths are taken apart into lists of corners, so coordinates are compared and not
 * pictures. Mark lists run from bottom to top, and a hit is reported as an index into them.
 */
#include "CaptureMarkGeometry.h"
#include "CaptureMarkText.h"

#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(gorvina::CaptureMark)

namespace {

// Fields that are not set here keep the defaults of CaptureMark.
CaptureMark mark(CaptureTool tool, QPointF start, QPointF end, qreal width = 3)
{
    CaptureMark result;
    result.tool = tool;
    result.start = start;
    result.end = end;
    result.color = Qt::red;
    result.width = width;
    return result;
}

CaptureMark arrow(QPointF start, QPointF end, CaptureArrowShape shape, qreal width = 3)
{
    CaptureMark result = mark(CaptureTool::arrow, start, end, width);
    result.arrowShape = shape;
    return result;
}

// Splits the corners the way a mark stores them: the first in start, the last in end, the rest in
// points. Two corners give mid(1, 0), an empty list. The list itself must not be empty.
CaptureMark pen(QList<QPointF> corners, CaptureTool tool = CaptureTool::pen)
{
    CaptureMark result = mark(tool, corners.first(), corners.last());
    result.points = corners.mid(1, corners.size() - 2);
    return result;
}

// A text is placed by one point, so start and end are the same. A textWidth of 0 leaves it
// unwrapped.
CaptureMark text(QPointF start, const QString &content, qreal textWidth = 0)
{
    CaptureMark result = mark(CaptureTool::text, start, start);
    result.text = content;
    result.textWidth = textWidth;
    return result;
}

// The closed pieces of a path, each as its corner points (the closing point left out).
QList<QList<QPointF>> pieces(const QPainterPath &path)
{
    QList<QList<QPointF>> result;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        // A path begins with a move, so there is a piece before the first append. Curves are added
        // with their control points, so for an ellipse the number of pieces is useful but the
        // points do not all lie on the curve.
        if (element.isMoveTo())
            result.append(QList<QPointF>());
        result.last().append(QPointF(element.x, element.y));
    }
    for (QList<QPointF> &piece : result) {
        // Without this a closed triangle would count four corners instead of three. The size check
        // keeps a piece that consists of a single point.
        if (piece.size() > 1 && piece.first() == piece.last())
            piece.removeLast();
    }
    return result;
}

// The tolerance is absolute, because a relative one would shrink to nothing where a coordinate
// should be 0.
bool fuzzyEqual(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

} // namespace

class TestCaptureMarkGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void taperedArrowShape();
    void taperedArrowDashes_data();
    void taperedArrowDashes();
    void outlines_data();
    void outlines();
    void arrowHeadAngles();
    void hitTests_data();
    void hitTests();
    void markBounds_data();
    void markBounds();
    void textWrapsAtItsWidth();
    void movingShiftsEveryPoint();
    void topmostMark_data();
    void topmostMark();
    void polylineFromPoints();
};

void TestCaptureMarkGeometry::taperedArrowShape()
{
    // Length 20, width 3: the head is half the length, its base 6 to each side, and the shaft widens
    // from 0.45 at the tail to 2.5 where it meets the head.
    const QList<QList<QPointF>> shape =
        pieces(taperedArrow(arrow({0, 0}, {20, 0}, CaptureArrowShape::tapered), false));
    // The head is min(20 / 2, 2 * 3 + 10) = min(10, 16) = 10 long, so its base is at x = 10. The
    // shaft comes before the head, and its 0.45 at the tail is 0.18 of the 2.5 at the head.
    QCOMPARE(shape.size(), 2);
    const QList<QPointF> shaft = shape.at(0);
    const QList<QPointF> head = shape.at(1);
    QCOMPARE(shaft.size(), 4);
    QVERIFY(fuzzyEqual(shaft.at(0), QPointF(0, -0.45)));
    QVERIFY(fuzzyEqual(shaft.at(1), QPointF(10, -2.5)));
    QVERIFY(fuzzyEqual(shaft.at(2), QPointF(10, 2.5)));
    QVERIFY(fuzzyEqual(shaft.at(3), QPointF(0, 0.45)));
    QCOMPARE(head.size(), 3);
    QVERIFY(fuzzyEqual(head.at(0), QPointF(10, -6)));
    QVERIFY(fuzzyEqual(head.at(1), QPointF(20, 0)));
    QVERIFY(fuzzyEqual(head.at(2), QPointF(10, 6)));

    // A long, thick arrow: the head is capped at 2w + 10 and the shaft's widths follow the width.
    const QList<QList<QPointF>> thick =
        pieces(taperedArrow(arrow({0, 0}, {0, 200}, CaptureArrowShape::tapered, 6), false));
    // Here the head is min(100, 2 * 6 + 10) = 22 long, which puts its base at y = 200 - 22 = 178.
    // The corners turn with the arrow: the first one had a negative y in the horizontal arrow and
    // has a positive x in this vertical one.
    QVERIFY(fuzzyEqual(thick.at(1).at(0), QPointF(10.8, 178)));
    QVERIFY(fuzzyEqual(thick.at(0).at(0), QPointF(0.18 * 5.4, 0)));

    // Without a length there is no direction to lay out a head, so the path is empty, dashed or
    // not.
    QVERIFY(taperedArrow(arrow({5, 5}, {5, 5}, CaptureArrowShape::tapered), false).isEmpty());
    QVERIFY(taperedArrow(arrow({5, 5}, {5, 5}, CaptureArrowShape::tapered), true).isEmpty());
}

void TestCaptureMarkGeometry::taperedArrowDashes_data()
{
    QTest::addColumn<qreal>("length");
    QTest::addColumn<qreal>("width");
    // Holds the x where each dash stops. In the first row half the length limits the head, so the
    // shaft ends at 14 / 2 = 7, before a dash of 7.8 is complete. In the last row the head is 2 *
    // 2 + 10 = 14 long and the shaft 26; dashes start at 0, 12 and 24, and the third is cut at 26.
    QTest::addColumn<QList<qreal>>("pieceEnds");

    // Width 3: dashes of 7.8 with gaps of 6.6; the head takes the last 16 points.
    QTest::newRow("shaft shorter than a dash") << 14.0 << 3.0 << QList<qreal>{7};
    // Dashes start every 7.8 + 6.6 = 14.4, so the second runs from 14.4 to 22.2. A shaft of 40 -
    // 16 = 24 ends in the gap after it; in the next row, a shaft of 36 - 16 = 20 cuts it short.
    QTest::newRow("shaft ends inside a gap") << 40.0 << 3.0 << QList<qreal>{7.8, 22.2};
    QTest::newRow("last dash cut at the head") << 36.0 << 3.0 << QList<qreal>{7.8, 20};
    // Thin lines keep the minimum dash of 7 and gap of 5.
    QTest::newRow("thin line minimum dashes") << 40.0 << 2.0 << QList<qreal>{7, 19, 26};
}

void TestCaptureMarkGeometry::taperedArrowDashes()
{
    QFETCH(qreal, length);
    QFETCH(qreal, width);
    QFETCH(QList<qreal>, pieceEnds);

    const QList<QList<QPointF>> shape =
        pieces(taperedArrow(arrow({0, 0}, {length, 0}, CaptureArrowShape::tapered, width), true));
    // There is one piece per dash, then the head. Corner 1 of a dash is at its far end, so its x
    // tells where the dash stops; corner 1 of the head is the tip.
    QCOMPARE(shape.size(), pieceEnds.size() + 1);
    for (qsizetype i = 0; i < pieceEnds.size(); ++i)
        QCOMPARE(shape.at(i).at(1).x(), pieceEnds.at(i));
    QCOMPARE(shape.last().at(1), QPointF(length, 0));
}

void TestCaptureMarkGeometry::outlines_data()
{
    QTest::addColumn<CaptureMark>("mark");
    QTest::addColumn<int>("subpaths");
    QTest::addColumn<QRectF>("extent");

    // The extents are those of the bare line, without the stroke width that the markBounds rows
    // include. This rectangle is given from its bottom right to its top left corner and has to
    // come out with a positive size.
    QTest::newRow("rectangle from any corner")
        << mark(CaptureTool::rectangle, {30, 40}, {10, 20}) << 1 << QRectF(10, 20, 20, 20);
    QTest::newRow("ellipse inside its rectangle")
        << mark(CaptureTool::ellipse, {10, 20}, {50, 40}) << 1 << QRectF(10, 20, 40, 20);
    QTest::newRow("pen through its points") << pen({{0, 0}, {10, 30}, {-5, 8}}) << 1 << QRectF(-5, 0, 15, 30);
    QTest::newRow("polyline through its points")
        << pen({{0, 0}, {40, 0}, {40, 10}, {0, 10}}, CaptureTool::polyline) << 1 << QRectF(0, 0, 40, 10);
    // The head strokes are 16 long at 30 degrees, so they reach 16 * 0.5 = 8 to either side of the
    // shaft.
    QTest::newRow("arrow shaft and two head strokes")
        << arrow({0, 0}, {100, 0}, CaptureArrowShape::uniform) << 3 << QRectF(0, -8, 100, 16);
    // Mosaic, redaction and text have no line to stroke; the hit tests below treat them as boxes.
    QTest::newRow("mosaic has none") << mark(CaptureTool::mosaic, {0, 0}, {10, 10}) << 0 << QRectF();
    QTest::newRow("redaction has none") << mark(CaptureTool::redact, {0, 0}, {10, 10}) << 0 << QRectF();
    QTest::newRow("text has none") << text({0, 0}, u"Hi"_s) << 0 << QRectF();
}

void TestCaptureMarkGeometry::outlines()
{
    // QFETCH takes the column's name for the variable, which therefore hides the mark() builder
    // within this function.
    QFETCH(CaptureMark, mark);
    QFETCH(int, subpaths);
    QFETCH(QRectF, extent);

    const QPainterPath path = outline(mark);
    QCOMPARE(pieces(path).size(), subpaths);
    const QRectF box = path.boundingRect();
    QCOMPARE(box.topLeft(), extent.topLeft());
    QCOMPARE(box.size(), extent.size());
}

void TestCaptureMarkGeometry::arrowHeadAngles()
{
    // Head strokes of min(0.6 L, 2w + 10) at 30 degrees either side, pointing back from the tip.
    const QList<QList<QPointF>> head = pieces(arrowHead(arrow({0, 0}, {0, 100}, CaptureArrowShape::uniform)));
    QCOMPARE(head.size(), 2);
    // Both strokes start at the tip and go back by 16 * sqrt(3) / 2, about 13.86. Their order is
    // left open: the sideways 8 is compared without its sign, and the negative product below shows
    // that they lie on opposite sides.
    for (const QList<QPointF> &stroke : head) {
        QCOMPARE(stroke.first(), QPointF(0, 100));
        QVERIFY(std::abs(std::abs(stroke.last().x()) - 8) < 1e-9);
        QVERIFY(std::abs(stroke.last().y() - (100 - 16 * std::sqrt(3.0) / 2)) < 1e-9);
    }
    QVERIFY(head.at(0).last().x() * head.at(1).last().x() < 0);
    // A short arrow's head is 0.6 of its length.
    const QList<QList<QPointF>> shortHead =
        pieces(arrowHead(arrow({0, 0}, {10, 0}, CaptureArrowShape::uniform)));
    QVERIFY(std::abs(QLineF(shortHead.at(0).first(), shortHead.at(0).last()).length() - 6) < 1e-9);
}

void TestCaptureMarkGeometry::hitTests_data()
{
    QTest::addColumn<CaptureMark>("mark");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hit");

    const CaptureMark rectangle = mark(CaptureTool::rectangle, {100, 100}, {200, 160});
    // Width 3 strokes are hit within 6 of the line (the hit stroke is 12 wide).
    QTest::newRow("rectangle on its edge") << rectangle << QPointF(150, 100) << true;
    // The edge is at y = 100, so this point is 5.5 away and the next one 6.5, which pins the reach
    // of 6 from both sides.
    QTest::newRow("rectangle near its edge") << rectangle << QPointF(150, 94.5) << true;
    QTest::newRow("rectangle just outside the hit stroke") << rectangle << QPointF(150, 93.5) << false;
    QTest::newRow("rectangle well inside is not its stroke") << rectangle << QPointF(150, 130) << false;
    // (96, 96) is about 5.66 from the corner at (100, 100), and (95, 95) about 7.07. A mitred join
    // would take in the second point as well.
    QTest::newRow("rectangle near a corner, round join") << rectangle << QPointF(96, 96) << true;
    QTest::newRow("rectangle beyond the corner's round join") << rectangle << QPointF(95, 95) << false;

    CaptureMark thick = rectangle;
    thick.width = 10;
    // With a width of 10 the stroke is hit 8.5 away and missed at 9.5, so the reach grows with the
    // width.
    QTest::newRow("thick rectangle widens the hit stroke") << thick << QPointF(150, 91.5) << true;
    QTest::newRow("thick rectangle just outside") << thick << QPointF(150, 90.5) << false;

    const CaptureMark ellipse = mark(CaptureTool::ellipse, {0, 0}, {100, 50});
    QTest::newRow("ellipse on its curve") << ellipse << QPointF(50, 0) << true;
    QTest::newRow("ellipse near the curve outside") << ellipse << QPointF(50, -5.5) << true;
    QTest::newRow("ellipse just outside") << ellipse << QPointF(50, -6.5) << false;
    QTest::newRow("ellipse centre is not its stroke") << ellipse << QPointF(50, 25) << false;

    const CaptureMark line = pen({{0, 0}, {100, 0}, {100, 100}});
    QTest::newRow("pen on the first segment") << line << QPointF(50, 5.9) << true;
    QTest::newRow("pen just off the first segment") << line << QPointF(50, 6.1) << false;
    QTest::newRow("pen past its end cap") << line << QPointF(100, 106.1) << false;
    // The point is beyond the ends of both segments, but about 5.66 from the corner they share.
    QTest::newRow("pen inside the corner's reach") << line << QPointF(104, -4) << true;
    QTest::newRow("polyline on its stroke")
        << pen({{0, 0}, {100, 0}}, CaptureTool::polyline) << QPointF(0, 0) << true;

    const CaptureMark uniform = arrow({0, 0}, {100, 0}, CaptureArrowShape::uniform);
    QTest::newRow("uniform arrow on the shaft") << uniform << QPointF(50, 5) << true;
    QTest::newRow("uniform arrow off the shaft") << uniform << QPointF(50, 7) << false;
    // 8 is too far from the shaft, but the head stroke from (100, 0) to about (86.14, 8) passes
    // within 2 of the point.
    QTest::newRow("uniform arrow on a head stroke") << uniform << QPointF(90, 8) << true;

    const CaptureMark tapered = arrow({0, 0}, {100, 0}, CaptureArrowShape::tapered);
    QTest::newRow("tapered arrow inside its head") << tapered << QPointF(88, 5) << true;
    // 9.5 from the line is beyond the general stroke's reach of 6. The head's base corner is at
    // (84, 6), 3.5 away, so the head's shape needs a margin of its own.
    QTest::newRow("tapered arrow beside its head") << tapered << QPointF(84, 9.5) << true;
    QTest::newRow("tapered arrow by the general stroke") << tapered << QPointF(50, 5.5) << true;
    QTest::newRow("tapered arrow just outside") << tapered << QPointF(50, 6.5) << false;
    // The tapered path is empty at this length, so a test of the path alone would leave the mark
    // impossible to pick. The point is 3 away and has to hit.
    QTest::newRow("zero-length arrow at its point")
        << arrow({5, 5}, {5, 5}, CaptureArrowShape::tapered) << QPointF(8, 5) << true;

    const CaptureMark redaction = mark(CaptureTool::redact, {10, 10}, {50, 30});
    QTest::newRow("redaction inside") << redaction << QPointF(30, 20) << true;
    // The margin includes its limit and is not rounded at the corners: (54, 34) is exactly 50 + 4
    // and 30 + 4.
    QTest::newRow("redaction within 4 outside") << redaction << QPointF(54, 34) << true;
    QTest::newRow("redaction beyond 4 outside") << redaction << QPointF(54.5, 20) << false;
    const CaptureMark mosaic = mark(CaptureTool::mosaic, {50, 30}, {10, 10});
    QTest::newRow("mosaic from reversed corners") << mosaic << QPointF(6, 6) << true;
    QTest::newRow("mosaic just outside") << mosaic << QPointF(5.5, 20) << false;

    const CaptureMark words = text({20, 20}, u"Note"_s);
    QTest::newRow("text on its glyphs") << words << QPointF(25, 30) << true;
    // The points stay near the top left corner, whose place does not depend on the font. From 20
    // the margin reaches to 16, so 17 is hit and 15 is not.
    QTest::newRow("text within 4 of its box") << words << QPointF(17, 17) << true;
    QTest::newRow("text beyond 4 of its box") << words << QPointF(15, 30) << false;
}

void TestCaptureMarkGeometry::hitTests()
{
    QFETCH(CaptureMark, mark);
    QFETCH(QPointF, point);
    QFETCH(bool, hit);

    QCOMPARE(contains(mark, point), hit);
}

void TestCaptureMarkGeometry::markBounds_data()
{
    QTest::addColumn<CaptureMark>("mark");
    QTest::addColumn<QRectF>("expected");

    QTest::newRow("rectangle grows by half the width")
        << mark(CaptureTool::rectangle, {30, 40}, {10, 20}, 4) << QRectF(8, 18, 24, 24);
    QTest::newRow("ellipse grows by half the width")
        << mark(CaptureTool::ellipse, {10, 20}, {50, 40}, 2) << QRectF(9, 19, 42, 22);
    QTest::newRow("pen covers every point") << pen({{0, 0}, {10, 30}, {-5, 8}}) << QRectF(-6.5, -1.5, 18, 33);
    // Mosaics and redactions are areas without a stroke, so the width of 6 adds nothing.
    QTest::newRow("mosaic is its rectangle")
        << mark(CaptureTool::mosaic, {50, 30}, {10, 10}, 6) << QRectF(10, 10, 40, 20);
    QTest::newRow("redaction is its rectangle")
        << mark(CaptureTool::redact, {10, 10}, {50, 30}, 6) << QRectF(10, 10, 40, 20);
    // The head strokes reach 8 to a side and half the width adds 1.5, hence 9.5. The tapered arrow
    // in the next row is a filled shape, so its bounds stop at the head's 6.
    QTest::newRow("uniform arrow includes its head")
        << arrow({0, 0}, {100, 0}, CaptureArrowShape::uniform) << QRectF(-1.5, -9.5, 103, 19);
    QTest::newRow("tapered arrow is its shape")
        << arrow({0, 0}, {100, 0}, CaptureArrowShape::tapered) << QRectF(0, -6, 100, 12);
    // An empty path has an empty rectangle at (0, 0). The mark's own point has to be used instead,
    // or the bounds would lie away from the mark.
    QTest::newRow("zero-length tapered arrow is its point")
        << arrow({5, 7}, {5, 7}, CaptureArrowShape::tapered) << QRectF(5, 7, 0, 0);
}

void TestCaptureMarkGeometry::markBounds()
{
    QFETCH(CaptureMark, mark);
    QFETCH(QRectF, expected);

    const QRectF result = bounds(mark);
    // The comparison allows for rounding, and on failure the message prints the rectangle that
    // came out.
    QVERIFY2(
        std::abs(result.left() - expected.left()) < 1e-9 && std::abs(result.top() - expected.top()) < 1e-9 &&
            std::abs(result.width() - expected.width()) < 1e-9 &&
            std::abs(result.height() - expected.height()) < 1e-9,
        qPrintable(
            u"%1,%2 %3x%4"_s.arg(result.left()).arg(result.top()).arg(result.width()).arg(result.height())));
}

void TestCaptureMarkGeometry::textWrapsAtItsWidth()
{
    const QString words = u"several words that will need more than one line"_s;
    // A width of 0 keeps the words on one line, so this height serves as the measure for the three
    // or more lines expected at a width of 100.
    const QRectF unlimited = bounds(text({10, 20}, words));
    const QRectF wrapped = bounds(text({10, 20}, words, 100));
    QCOMPARE(unlimited.topLeft(), QPointF(10, 20));
    QCOMPARE(wrapped.topLeft(), QPointF(10, 20));
    QVERIFY(unlimited.width() > 100);
    QVERIFY(wrapped.width() <= 100);
    QVERIFY(wrapped.height() >= 3 * unlimited.height());
    // Whole points, and the hit area follows the wrapped text downward.
    QCOMPARE(wrapped.width(), std::ceil(wrapped.width()));
    QCOMPARE(wrapped.height(), std::ceil(wrapped.height()));
    // The same point is tried on both texts: 2 above the bottom of the wrapped one, which is well
    // below the single line of the other.
    QVERIFY(contains(text({10, 20}, words, 100), QPointF(20, 20 + wrapped.height() - 2)));
    QVERIFY(!contains(text({10, 20}, words), QPointF(20, 20 + wrapped.height() - 2)));

    // Bigger steps give bigger text.
    CaptureMark large = text({0, 0}, u"Size"_s);
    // For a text, width is the size step and not a stroke: 6 gives a font of 24 pixels.
    large.width = 6;
    QVERIFY(bounds(large).height() > bounds(text({0, 0}, u"Size"_s)).height());
    QCOMPARE(textAttributes(large).font.pixelSize(), 24);
    QCOMPARE(textAttributes(large).font.weight(), QFont::DemiBold);
}

void TestCaptureMarkGeometry::movingShiftsEveryPoint()
{
    CaptureMark stroke = pen({{0, 0}, {10, 30}, {-5, 8}, {4, 4}});
    stroke.text = u"kept"_s;
    // moved returns a new mark, so stroke still holds the old values for comparison. The last
    // corner, (4, 4), is the end, which is why points has two entries.
    const CaptureMark result = moved(stroke, {3, -2});
    QCOMPARE(result.start, QPointF(3, -2));
    QCOMPARE(result.end, QPointF(7, 2));
    QCOMPARE(result.points, (QList<QPointF>{{13, 28}, {-2, 6}}));
    QCOMPARE(result.text, stroke.text);
    QCOMPARE(result.width, stroke.width);
    QCOMPARE(result.color, stroke.color);
}

void TestCaptureMarkGeometry::topmostMark_data()
{
    QTest::addColumn<CaptureMarks>("marks");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("textOnly");
    QTest::addColumn<int>("expected");

    const CaptureMark rectangle = mark(CaptureTool::rectangle, {0, 0}, {100, 100});
    const CaptureMark ellipse = mark(CaptureTool::ellipse, {0, 0}, {100, 100});
    const CaptureMark shaft = arrow({20, 50}, {80, 50}, CaptureArrowShape::uniform);
    const CaptureMark redaction = mark(CaptureTool::redact, {40, 40}, {60, 60});
    const CaptureMark note = text({30, 45}, u"Note"_s);

    // The rows show an order of precedence: a redaction first, then a mark hit on its stroke, then
    // the inside of an unfilled shape. Between two strokes the later index wins, and -1 stands for
    // no hit.
    QTest::newRow("topmost of two hits") << CaptureMarks{shaft, shaft} << QPointF(50, 50) << false << 1;
    QTest::newRow("redaction below still wins")
        << CaptureMarks{redaction, shaft} << QPointF(50, 50) << false << 0;
    // x = 25 is 15 to the left of the redaction, so its precedence does not apply and the arrow is
    // found.
    QTest::newRow("redaction only inside its own rectangle")
        << CaptureMarks{redaction, shaft} << QPointF(25, 50) << false << 1;
    QTest::newRow("stroke below beats inside of rectangle above")
        << CaptureMarks{shaft, rectangle} << QPointF(50, 50) << false << 0;
    QTest::newRow("inside an unfilled rectangle") << CaptureMarks{rectangle} << QPointF(50, 20) << false << 0;
    QTest::newRow("inside an unfilled ellipse") << CaptureMarks{ellipse} << QPointF(50, 20) << false << 0;
    // The point is about 56.57 from the centre and so 6.57 outside the curve: not inside the
    // ellipse, and just beyond the stroke's reach of 6.
    QTest::newRow("ellipse corner is outside it") << CaptureMarks{ellipse} << QPointF(10, 10) << false << -1;
    QTest::newRow("nothing there") << CaptureMarks{shaft} << QPointF(200, 200) << false << -1;
    // The arrow lies above the note and runs through the point, but a search for text passes over
    // it.
    QTest::newRow("text only skips other marks") << CaptureMarks{note, shaft} << QPointF(50, 50) << true << 0;
    QTest::newRow("text only finds no text") << CaptureMarks{shaft} << QPointF(50, 50) << true << -1;
}

void TestCaptureMarkGeometry::topmostMark()
{
    QFETCH(CaptureMarks, marks);
    QFETCH(QPointF, point);
    QFETCH(bool, textOnly);
    QFETCH(int, expected);

    // The namespace is needed: inside the class the plain name finds this test function and not
    // the one under test.
    QCOMPARE(gorvina::topmostMark(marks, point, textOnly).value_or(-1), expected);
}

void TestCaptureMarkGeometry::polylineFromPoints()
{
    // A line needs two points. With fewer there is no mark, so a caller has to check the result
    // before using it.
    QVERIFY(!polylineMark({}, Qt::red, 3, CaptureLineStyle::solid));
    QVERIFY(!polylineMark({{1, 1}}, Qt::red, 3, CaptureLineStyle::solid));
    const auto line = polylineMark({{1, 1}, {5, 5}, {9, 1}, {20, 20}}, Qt::blue, 6, CaptureLineStyle::dashed);
    QVERIFY(line);
    QCOMPARE(line->tool, CaptureTool::polyline);
    QCOMPARE(line->start, QPointF(1, 1));
    QCOMPARE(line->end, QPointF(20, 20));
    // Four points leave two between start and end; the line of two points at the end of this
    // function leaves none.
    QCOMPARE(line->points, (QList<QPointF>{{5, 5}, {9, 1}}));
    QCOMPARE(line->color, QColor(Qt::blue));
    QCOMPARE(line->width, 6.0);
    QCOMPARE(line->lineStyle, CaptureLineStyle::dashed);
    QCOMPARE(line->arrowShape, CaptureArrowShape::uniform);
    QVERIFY(line->text.isEmpty());
    QCOMPARE(line->textWidth, 0.0);
    QCOMPARE(polylineMark({{1, 1}, {5, 5}}, Qt::blue, 6, CaptureLineStyle::solid)->points.size(), 0);
}

// Text is measured with fonts, which needs an application object, and this macro creates it before
// the tests run.
QTEST_MAIN(TestCaptureMarkGeometry)
#include "tst_capturemarkgeometry.moc"

/*
 * Checks how recognised text becomes lines with one box per character, how lines are put in
 * reading order, and how points and selections map onto them. The helpers build observations and
 * lines from top-left rectangles in a 100×100 view, so expected boxes can be worked out by hand.
 * Later tests take CaptureTextState through a run, from started to finished, then select with
 * press, drag and selectAll. The last test compares the status texts in English and Chinese.
 */
#include "CaptureText.h"
#include "CaptureTextState.h"
#include "CaptureTextStatus.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace gorvina {

using Boxes = QList<QRectF>;
using Positions = QList<std::optional<CaptureTextPosition>>;

namespace {

// A normalised box (bottom-left origin) for a rectangle in a 100×100 image given top-left.
QRectF normalised(qreal x, qreal y, qreal w, qreal h)
{
    // The y axis flips here: a rectangle at y 20 with height 10 ends at 30, so its normalised
    // bottom edge is 1 - 0.3 = 0.7.
    return {x / 100, 1 - (y + h) / 100, w / 100, h / 100};
}

// The line has no pieces, so its characters share the bounds in equal slices: "abcd" over a width
// of 40 gets four boxes of 10. Mapping back into the 100×100 view returns the bounds as given, up
// to rounding.
CaptureTextLine lineAt(const QString &text, const QRectF &bounds)
{
    return captureTextLine({text, normalised(bounds.x(), bounds.y(), bounds.width(), bounds.height()), {}},
                           QRectF(0, 0, 100, 100));
}

QStringList texts(const CaptureTextLines &lines)
{
    QStringList out;
    for (const CaptureTextLine &line : lines)
        out << line.text();
    return out;
}

// A failed check returns from this helper only. Qt Test has recorded the failure, but the calling
// test carries on with its next statement.
void compareBoxes(const Boxes &actual, const Boxes &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const QRectF a = actual[i];
        const QRectF e = expected[i];
        // The boxes have been divided by 100 and flipped, so exact equality could fail on rounding
        // alone.
        QVERIFY2(qAbs(a.x() - e.x()) < 1e-9 && qAbs(a.y() - e.y()) < 1e-9 &&
                     qAbs(a.width() - e.width()) < 1e-9 && qAbs(a.height() - e.height()) < 1e-9,
                 qPrintable(u"box %1: got %2,%3 %4×%5"_s.arg(i).arg(a.x()).arg(a.y()).arg(a.width()).arg(
                     a.height())));
    }
}

} // namespace

// Qt Test runs each private slot as a test, except that one ending in _data fills the table for
// its namesake, which then runs once per row.
class TestCaptureText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected y is view.y + (1 - box.y - box.height) × view.height. For the bottom quarter
    // that is 50 + 0.75 × 200 = 200, and x is 100 + 0.5 × 400 = 300.
    void lineBoundsInView_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QRectF>("view");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("whole image") << QRectF(0, 0, 1, 1) << QRectF(100, 50, 400, 200)
                                     << QRectF(100, 50, 400, 200);
        // The normalised origin is at the bottom: a box at the bottom of the image is at the view's bottom.
        QTest::newRow("bottom quarter")
            << QRectF(0.5, 0, 0.25, 0.25) << QRectF(100, 50, 400, 200) << QRectF(300, 200, 100, 50);
        QTest::newRow("top strip") << QRectF(0.1, 0.9, 0.2, 0.1) << QRectF(0, 0, 1000, 100)
                                   << QRectF(100, 0, 200, 10);
    }
    void lineBoundsInView()
    {
        QFETCH(QRectF, box);
        QFETCH(QRectF, view);
        QFETCH(QRectF, expected);
        const CaptureTextLine line = captureTextLine({u"a"_s, box, {}}, view);
        compareBoxes({line.bounds}, {expected});
    }

    // A piece holds a start index, a length and the box covering that stretch of text. In the
    // ideograph row, the left edge of 好 at 0 and the right edge of 我 at 80 enclose four
    // characters, which gives cells of 20; the closing 。 then takes 80 to 100 although its own box
    // is 82 to 87.
    void characterBoxes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<TextObservationPiece>>("pieces");
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<Boxes>("expected");
        // Every line covers x 0…100, y 0…10 of a 100×100 view.
        QTest::newRow("own boxes") << u"ab"_s
                                   << QList<TextObservationPiece>{{0, 1, normalised(0, 0, 10, 10)},
                                                                  {1, 1, normalised(20, 0, 10, 10)}}
                                   << QStringList{u"a"_s, u"b"_s} << Boxes{{0, 0, 10, 10}, {20, 0, 10, 10}};
        QTest::newRow("one word box shared in equal slices")
            << u"word"_s << QList<TextObservationPiece>{{0, 4, normalised(40, 0, 40, 10)}}
            << QStringList{u"w"_s, u"o"_s, u"r"_s, u"d"_s}
            << Boxes{{40, 0, 10, 10}, {50, 0, 10, 10}, {60, 0, 10, 10}, {70, 0, 10, 10}};
        QTest::newRow("no boxes: slices of the line by index")
            << u"abcd"_s << QList<TextObservationPiece>{} << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}
            << Boxes{{0, 0, 25, 10}, {25, 0, 25, 10}, {50, 0, 25, 10}, {75, 0, 25, 10}};
        // No piece covers index 2, the space, so it fills what lies between its neighbours, 30 to
        // 60. Each piece is divided on its own: 30 / 2 = 15 and 40 / 2 = 20.
        QTest::newRow("a gap without boxes between boxed runs")
            << u"ab cd"_s
            << QList<TextObservationPiece>{{0, 2, normalised(0, 0, 30, 10)},
                                           {3, 2, normalised(60, 0, 40, 10)}}
            << QStringList{u"a"_s, u"b"_s, u" "_s, u"c"_s, u"d"_s}
            << Boxes{{0, 0, 15, 10}, {15, 0, 15, 10}, {30, 0, 30, 10}, {60, 0, 20, 10}, {80, 0, 20, 10}};
        // The first box ends at 30 and the second begins at 20, so both are cut at 25 while the
        // outer edges stay. Otherwise a highlight would cover 20 to 30 twice.
        QTest::newRow("overlapping neighbours meet halfway")
            << u"ab"_s
            << QList<TextObservationPiece>{{0, 1, normalised(0, 0, 30, 10)},
                                           {1, 1, normalised(20, 0, 30, 10)}}
            << QStringList{u"a"_s, u"b"_s} << Boxes{{0, 0, 25, 10}, {25, 0, 25, 10}};
        // The recogniser's ideograph boxes stray; the run is laid out in equal cells measured between
        // its outer ideographs, so full-width punctuation at its end gets a whole cell.
        QTest::newRow("a run of ideographs in equal cells")
            << u"好的，我。"_s
            << QList<TextObservationPiece>{{0, 1, normalised(0, 0, 35, 10)},
                                           {1, 1, normalised(30, 0, 8, 10)},
                                           {2, 1, normalised(40, 0, 15, 10)},
                                           {3, 1, normalised(55, 0, 25, 10)},
                                           {4, 1, normalised(82, 0, 5, 10)}}
            << QStringList{u"好"_s, u"的"_s, u"，"_s, u"我"_s, u"。"_s}
            << Boxes{{0, 0, 20, 10}, {20, 0, 20, 10}, {40, 0, 20, 10}, {60, 0, 20, 10}, {80, 0, 20, 10}};
        // Equal boxes only join a run when they are neighbours.
        QTest::newRow("the same box apart is two runs")
            << u"aba"_s
            << QList<TextObservationPiece>{{0, 1, normalised(0, 0, 10, 10)},
                                           {1, 1, normalised(50, 0, 10, 10)},
                                           {2, 1, normalised(0, 0, 10, 10)}}
            << QStringList{u"a"_s, u"b"_s, u"a"_s} << Boxes{{0, 0, 10, 10}, {50, 0, 10, 10}, {0, 0, 10, 10}};
        // The accented e takes two UTF-16 units and the family, with its joiners, eight. Slices
        // are counted per character, so each of the three gets a third of the width whatever its
        // length.
        QTest::newRow("combining accent and emoji family are single characters")
            << u"e\u0301👨‍👩‍👧x"_s << QList<TextObservationPiece>{}
            << QStringList{u"e\u0301"_s, u"👨‍👩‍👧"_s, u"x"_s}
            << Boxes{{0, 0, 100.0 / 3, 10}, {100.0 / 3, 0, 100.0 / 3, 10}, {200.0 / 3, 0, 100.0 / 3, 10}};
        QTest::newRow("Chinese characters")
            << u"中文"_s
            << QList<TextObservationPiece>{{0, 1, normalised(0, 0, 50, 10)},
                                           {1, 1, normalised(50, 0, 50, 10)}}
            << QStringList{u"中"_s, u"文"_s} << Boxes{{0, 0, 50, 10}, {50, 0, 50, 10}};
    }
    void characterBoxes()
    {
        QFETCH(QString, text);
        QFETCH(QList<TextObservationPiece>, pieces);
        QFETCH(QStringList, characters);
        QFETCH(Boxes, expected);
        const CaptureTextLine line =
            captureTextLine({text, normalised(0, 0, 100, 10), pieces}, QRectF(0, 0, 100, 100));
        QCOMPARE(line.characters, characters);
        compareBoxes(line.boxes, expected);
    }

    // The empty observation lies above the other, so if it were kept it would appear as an empty
    // string before x.
    void emptyObservationsAreSkipped()
    {
        const CaptureTextLines lines = captureTextLines(
            {{QString(), normalised(0, 0, 50, 10), {}}, {u"x"_s, normalised(0, 20, 50, 10), {}}},
            {0, 0, 100, 100});
        QCOMPARE(texts(lines), QStringList{u"x"_s});
    }

    // A line joins a row when its vertical centre is less than half the smaller height away, and a
    // row is read from left to right. In the first case boxes 1 and 0 share y 0 and come before 3
    // and 2 at y 20.
    void readingOrder_data()
    {
        QTest::addColumn<Boxes>("bounds");
        QTest::addColumn<QList<int>>("order");
        // Heights are 10 unless said otherwise; the index of each box in the input is its name.
        QTest::newRow("two columns listed right first")
            << Boxes{{60, 0, 30, 10}, {0, 0, 30, 10}, {60, 20, 30, 10}, {0, 20, 30, 10}}
            << QList<int>{1, 0, 3, 2};
        QTest::newRow("top to bottom whatever the result order")
            << Boxes{{0, 40, 30, 10}, {0, 0, 30, 10}, {0, 20, 30, 10}} << QList<int>{1, 2, 0};
        // The centres 5 and 9.99 are 4.99 apart, under the limit of 5, so the left edge decides.
        // In the next case the distance is exactly 5, and the upper box comes first although it is
        // further right.
        QTest::newRow("centre just under half the smaller height joins the row")
            << Boxes{{50, 0, 30, 10}, {0, 4.99, 30, 10}} << QList<int>{1, 0};
        QTest::newRow("centre at exactly half the smaller height starts a row")
            << Boxes{{50, 0, 30, 10}, {0, 5, 30, 10}} << QList<int>{0, 1};
        // The centres 20 and 31 are 11 apart. Half the smaller height is 3, which keeps the rows
        // separate; half the larger, 20, would join them and put box 1 first.
        QTest::newRow("the smaller of the two heights counts")
            << Boxes{{50, 0, 30, 40}, {0, 28, 30, 6}} << QList<int>{0, 1};
        QTest::newRow("rows compare with their first line, not the last")
            << Boxes{{0, 0, 20, 10}, {30, 4, 20, 10}, {60, 8, 20, 10}} << QList<int>{0, 1, 2};
        QTest::newRow("equal centres and left edges keep the result order")
            << Boxes{{0, 0, 30, 10}, {0, 0, 20, 10}} << QList<int>{0, 1};
    }
    // Both ways in must agree: captureTextLines on raw observations and inReadingOrder on finished
    // lines.
    void readingOrder()
    {
        QFETCH(Boxes, bounds);
        QFETCH(QList<int>, order);
        CaptureTextLines lines;
        for (int i = 0; i < bounds.size(); ++i)
            lines.append(lineAt(QString::number(i), bounds[i]));
        QStringList expected;
        for (const int i : order)
            expected << QString::number(i);
        QCOMPARE(texts(captureTextLines(
                     [&] {
                         QList<TextObservation> observations;
                         for (int i = 0; i < bounds.size(); ++i)
                             observations.append({QString::number(i),
                                                  normalised(bounds[i].x(), bounds[i].y(), bounds[i].width(),
                                                             bounds[i].height()),
                                                  {}});
                         return observations;
                     }(),
                     {0, 0, 100, 100})),
                 expected);
        QCOMPARE(texts(inReadingOrder(lines)), expected);
    }

    // With a hit required, a point may still miss a line by a little: 4.5 is accepted here, 6 is
    // not. Within the chosen line the character whose box centre is nearest in x wins.
    void textPosition_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("requireHit");
        QTest::addColumn<std::optional<CaptureTextPosition>>("expected");
        // Line 0 "abcd" at x 0…40, y 0…10 (boxes 10 wide); line 1 "efgh" at x 0…40, y 30…40; line 2 "ijkl"
        // at x 52…92, y 15…25.
        using P = std::optional<CaptureTextPosition>;
        QTest::newRow("on a character") << QPointF(25, 5) << true << P(CaptureTextPosition{0, 2});
        QTest::newRow("second line") << QPointF(5, 35) << true << P(CaptureTextPosition{1, 0});
        QTest::newRow("between lines, hit required") << QPointF(20, 20) << true << P();
        // The x of 20 is as far from the centre at 15 as from the one at 25, so the lower index,
        // 1, is expected.
        QTest::newRow("within 5 under a line") << QPointF(20, 14.5) << true << P(CaptureTextPosition{0, 1});
        QTest::newRow("between lines, nearest wanted")
            << QPointF(12, 22) << false << P(CaptureTextPosition{1, 1});
        QTest::newRow("equally near lines go to the earlier")
            << QPointF(20, 20) << false << P(CaptureTextPosition{0, 1});
        // 10 under line 0 counts as 20, so line 2, 14 to the side, is nearer.
        QTest::newRow("vertical distance counts double")
            << QPointF(38, 20) << false << P(CaptureTextPosition{2, 0});
        QTest::newRow("far below the text") << QPointF(5, 60) << false << P(CaptureTextPosition{1, 0});
        QTest::newRow("beside a line, hit required") << QPointF(46, 5) << true << P();
        QTest::newRow("box centre tie goes to the lower index")
            << QPointF(10, 5) << true << P(CaptureTextPosition{0, 0});
    }
    void textPosition()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, requireHit);
        QFETCH(std::optional<CaptureTextPosition>, expected);
        const CaptureTextLines lines{lineAt(u"abcd"_s, {0, 0, 40, 10}), lineAt(u"efgh"_s, {0, 30, 40, 10}),
                                     lineAt(u"ijkl"_s, {52, 15, 40, 10})};
        QCOMPARE(captureTextPosition(lines, point, requireHit), expected);
    }

    // No lines means no position, even when the nearest is asked for, so callers must handle the
    // empty optional.
    void positionWithoutLines()
    {
        QCOMPARE(captureTextPosition({}, QPointF(1, 1), false), std::nullopt);
        // A single line is the line, however far away the point is.
        QCOMPARE(captureTextPosition({lineAt(u"ab"_s, {0, 0, 20, 10})}, QPointF(500, 500), false),
                 std::optional(CaptureTextPosition{0, 1}));
    }

    // Both ends of a selection are included, so an equal anchor and end select one character.
    // Lines are joined with a line feed, and the order of anchor and end makes no difference to
    // the text.
    void selection_data()
    {
        QTest::addColumn<CaptureTextPosition>("anchor");
        QTest::addColumn<CaptureTextPosition>("end");
        QTest::addColumn<QString>("text");
        QTest::newRow("one character") << CaptureTextPosition{1, 2} << CaptureTextPosition{1, 2} << u"c"_s;
        QTest::newRow("within a line") << CaptureTextPosition{0, 1} << CaptureTextPosition{0, 3} << u"ell"_s;
        QTest::newRow("across lines forwards")
            << CaptureTextPosition{0, 3} << CaptureTextPosition{2, 1} << u"lo\nabcde\n中文"_s;
        QTest::newRow("across lines backwards")
            << CaptureTextPosition{2, 1} << CaptureTextPosition{0, 3} << u"lo\nabcde\n中文"_s;
        // The character at the end position counts too, so 中 is copied although the end is only at
        // the start of its line.
        QTest::newRow("start of one line to the start of the next")
            << CaptureTextPosition{1, 0} << CaptureTextPosition{2, 0} << u"abcde\n中"_s;
        QTest::newRow("everything") << CaptureTextPosition{0, 0} << CaptureTextPosition{2, 2}
                                    << u"hello\nabcde\n中文!"_s;
    }
    void selection()
    {
        QFETCH(CaptureTextPosition, anchor);
        QFETCH(CaptureTextPosition, end);
        QFETCH(QString, text);
        const CaptureTextLines lines{lineAt(u"hello"_s, {0, 0, 50, 10}), lineAt(u"abcde"_s, {0, 20, 50, 10}),
                                     lineAt(u"中文!"_s, {0, 40, 30, 10})};
        QCOMPARE(selectedText(lines, anchor, end), text);
        QCOMPARE(selectedRange(lines, 3, anchor, end), std::nullopt);
    }

    // Only the result of the run started last may be stored, and finished returns whether it took
    // the result. No new recognition is needed while a run is under way or once a result has
    // arrived.
    void staleResultIsDropped()
    {
        CaptureTextState state;
        QVERIFY(state.needsRecognition());
        state.started(1);
        QCOMPARE(state.status(), CaptureTextStatus::recognizing);
        QVERIFY(!state.needsRecognition());
        state.invalidate();
        QVERIFY(state.needsRecognition());
        state.started(2);
        QVERIFY(!state.finished(1, CaptureTextLines{lineAt(u"old"_s, {0, 0, 30, 10})}));
        QCOMPARE(state.lines(), std::nullopt);
        // An empty list is a result, meaning that no text was found; std::nullopt stands for
        // having no result.
        QVERIFY(state.finished(2, CaptureTextLines{}));
        QCOMPARE(state.recognitionId(), std::nullopt);
        state.updateStatus();
        QCOMPARE(state.status(), CaptureTextStatus::noText);
        QVERIFY(!state.needsRecognition());
    }

    void failedRunCanBeRetried()
    {
        CaptureTextState state;
        state.started(7);
        // The id matches, so the call is accepted although it brings no lines. After
        // recognitionFailed a new run is wanted, unlike after an empty list.
        QVERIFY(state.finished(7, std::nullopt));
        state.recognitionFailed();
        state.updateStatus();
        QCOMPARE(state.status(), CaptureTextStatus::failed);
        QVERIFY(state.needsRecognition());
    }

    void selectingWithThePointer()
    {
        CaptureTextState state;
        state.started(1);
        state.finished(
            1, CaptureTextLines{lineAt(u"abcd"_s, {0, 0, 40, 10}), lineAt(u"efgh"_s, {0, 30, 40, 10})});
        state.updateStatus();
        QCOMPARE(state.status(), CaptureTextStatus::found);
        QVERIFY(!state.canCopy());

        state.press({60, 60});
        QCOMPARE(state.anchor(), std::nullopt);
        QVERIFY(!state.drag({5, 5}));
        QVERIFY(!state.canCopy());

        state.press({15, 5});
        QCOMPARE(state.selectedText(), u"b"_s);
        QVERIFY(state.drag({95, 45}));
        QVERIFY(!state.drag({96, 46}));
        QCOMPARE(state.selectedText(), u"bcd\nefgh"_s);
        QVERIFY(state.drag({0, 0}));
        QCOMPARE(state.selectedText(), u"ab"_s);

        // Lines and selection go together, so nothing is left to copy or to select.
        state.invalidate();
        QVERIFY(!state.canCopy());
        QCOMPARE(state.selectedText(), QString());
        QVERIFY(!state.selectAll());
    }

    void selectAll()
    {
        CaptureTextState state;
        state.started(1);
        state.finished(
            1, CaptureTextLines{lineAt(u"ab"_s, {0, 0, 20, 10}), lineAt(u"中文字"_s, {0, 30, 30, 10})});
        QVERIFY(state.selectAll());
        QCOMPARE(state.anchor(), std::optional(CaptureTextPosition{0, 0}));
        // The end names the last character itself, index 2 of three, not a position after it.
        QCOMPARE(state.end(), std::optional(CaptureTextPosition{1, 2}));
        QCOMPARE(state.selectedText(), u"ab\n中文字"_s);
    }

    void statusTexts_data()
    {
        QTest::addColumn<CaptureTextStatus>("status");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("recognizing") << CaptureTextStatus::recognizing << u"Recognizing Text…"_s
                                     << u"正在识别文字…"_s;
        QTest::newRow("unable") << CaptureTextStatus::unableToRecognize
                                << u"Unable to Recognize Text. Press X to Retry"_s
                                << u"无法识别文字，按 X 重试"_s;
        QTest::newRow("failed") << CaptureTextStatus::failed << u"Recognition Failed. Press X to Retry"_s
                                << u"识别失败，按 X 重试"_s;
        QTest::newRow("found") << CaptureTextStatus::found
                               << u"Drag to Select · Ctrl+A Select All · Ctrl+C Copy"_s
                               << u"拖动选字 · Ctrl+A 全选 · Ctrl+C 复制"_s;
        QTest::newRow("no text") << CaptureTextStatus::noText << u"No Text Found"_s << u"未识别到文字"_s;
        QTest::newRow("copied") << CaptureTextStatus::copied << u"Text Copied"_s << u"已复制文字"_s;
    }
    // The text functions take no locale and follow the default one at the time of the call, so the
    // test switches it between comparisons. The C locale is set at the end because the default is
    // shared by the whole process.
    void statusTexts()
    {
        QFETCH(CaptureTextStatus, status);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(captureTextStatusText(status), english);
        QCOMPARE(copyTextTitle(), u"Copy Text"_s);
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::Taiwan));
        QCOMPARE(captureTextStatusText(status), chinese);
        QCOMPARE(copyTextTitle(), u"复制文字"_s);
        QLocale::setDefault(QLocale::c());
    }
};

} // namespace gorvina

// Nothing here draws or opens a window, so the tests run with a QCoreApplication and need no
// display.
QTEST_GUILESS_MAIN(gorvina::TestCaptureText)
#include "tst_capturetext.moc"

/*
 * Checks the heights ClipRowHeights gives to text, image and phrase rows, together with
 * measureTextHeight, which the expected values are partly built from, and the index labels.
 * heightOfRow takes the item, its selected state, the list width and a callback that supplies the
 * text. Where a height depends on the font, the tests use bounds or measure with the same fonts
 * instead of fixed numbers.
 */
#include "ClipCellDelegate.h"
#include "ClipRowHeights.h"
#include "PanelTestSupport.h"

#include <QApplication>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;
using namespace paneltest;

namespace {

// The lines are joined without a trailing break, so lines(30) is exactly 30 lines and not 31.
QString lines(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << u"line %1 of a long entry"_s.arg(i);
    return list.join(u'\n');
}

// Measured at run time because the body font differs between machines. A single letter reaches
// neither the 300 width nor the 1000 limit, so the result is one plain line.
double lineHeight()
{
    return measureTextHeight(u"x"_s, ClipRowHeights::bodyFont(), 300, 1000);
}

} // namespace

// Heights of the clipboard list's rows, measured in a 500-point-wide list.
class RowHeightsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fixedHeights_data()
    {
        QTest::addColumn<ClipItem>("item");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<double>("height");
        QTest::newRow("collapsed text") << textItem(lines(30)) << false << 48.0;
        QTest::newRow("collapsed image") << imageItem(100, 1000) << false << 48.0;
        QTest::newRow("selected one-line text is clamped up") << textItem(u"one line"_s) << true << 48.0;
        QTest::newRow("selected empty text") << textItem(QString()) << true << 48.0;
        QTest::newRow("image without a size") << imageItem(0, 0) << true << 156.0;
        QTest::newRow("image with one dimension") << imageItem(640, 0) << true << 156.0;
        // The selected image rows fit a thumbnail height between 64 and 184 plus 36 of
        // surroundings: 184 + 36 = 220 here, and 183 + 36 = 219 in the next row.
        QTest::newRow("tall image") << imageItem(100, 1000) << true << 220.0;
        // The thumbnail is 350 wide here: 350 x 147 gives 147, below 184.
        QTest::newRow("image 183 high") << imageItem(350, 183) << true << 219.0;
        QTest::newRow("image 184 high jumps to the cap") << imageItem(350, 184) << true << 220.0;
        // At 350 wide this picture would be only 3.5 high, so the lower bound of 64 applies: 64 +
        // 36 = 100.
        QTest::newRow("wide image is at least 64") << imageItem(1000, 10) << true << 100.0;
        QTest::newRow("phrase without a name, short") << phraseItem(QString(), u"hi"_s) << false << 48.0;
    }

    void fixedHeights()
    {
        QFETCH(ClipItem, item);
        QFETCH(bool, selected);
        QFETCH(double, height);
        ClipRowHeights heights;
        QCOMPARE(heights.heightOfRow(item, selected, 500, [&item] { return item.displayPreview(); }), height);
    }

    void longTextShowsTheLinesThatFitIn200()
    {
        ClipRowHeights heights;
        const ClipItem item = textItem(lines(60));
        const double height = heights.heightOfRow(item, true, 500, [&item] { return item.displayPreview(); });
        QVERIFY(height <= 220);
        QVERIFY2(height > 220 - lineHeight() - 1, qPrintable(QString::number(height)));
    }

    void phrasesShowTitleAndCappedBody()
    {
        ClipRowHeights heights;
        const ClipItem named = phraseItem(u"Greeting"_s, lines(40));
        const auto text = [&named] { return named.displayPreview(); };
        // The limit of 1e9 leaves the title effectively uncapped, so this is its full height at a
        // width of 420.
        const double title = measureTextHeight(u"Greeting"_s, ClipRowHeights::titleFont(), 420, 1e9);
        QVERIFY(title > 0);
        // Collapsed: title, 5 and 20, then at most 32 of body.
        QCOMPARE(heights.heightOfRow(named, false, 500, text), title + 25 + 32);
        const double selected = heights.heightOfRow(named, true, 500, text);
        QVERIFY(selected > title + 25 + 32);
        QVERIFY(selected <= title + 25 + 200);

        // Without a name the title block is 20 and nothing is measured for it.
        const ClipItem unnamed = phraseItem(QString(), lines(40));
        // 52 in all, whereas the short unnamed phrase in the table above stays at 48.
        QCOMPARE(heights.heightOfRow(unnamed, false, 500, text), 20.0 + 32);
    }

    void expandedHeightFollowsWidthAndText()
    {
        ClipRowHeights heights;
        const ClipItem item = textItem(u"word "_s.repeated(60));
        QString shown = item.displayPreview();
        // Captures shown by reference, so the assignment further down changes what the next call
        // sees.
        const auto text = [&shown] { return shown; };
        const double wide = heights.heightOfRow(item, true, 900, text);
        const double narrow = heights.heightOfRow(item, true, 300, text);
        QVERIFY2(narrow > wide, qPrintable(u"%1 vs %2"_s.arg(narrow).arg(wide)));
        // Going back to the first width after another one must give the first result again; a
        // height remembered for the item alone would return the narrow one.
        QCOMPARE(heights.heightOfRow(item, true, 900, text), wide);
        // The File Shelf shows another text for the same item: measured anew.
        shown = u"short"_s;
        QCOMPARE(heights.heightOfRow(item, true, 900, text), 48.0);
    }

    void measuringStopsAtTheLimitOnWholeLines()
    {
        const double line = lineHeight();
        const double limited = measureTextHeight(lines(50), ClipRowHeights::bodyFont(), 300, 200);
        QVERIFY(limited <= 200);
        QVERIFY2(limited > 200 - line - 1, qPrintable(QString::number(limited)));
        // A line feed, a carriage return and the pair of both each end one line, so the left text
        // has four lines like the right one. The pair must not count twice.
        QCOMPARE(measureTextHeight(u"a\nb\r\nc\rd"_s, ClipRowHeights::bodyFont(), 300, 1000),
                 measureTextHeight(lines(4), ClipRowHeights::bodyFont(), 300, 1000));
        QCOMPARE(measureTextHeight(QString(), ClipRowHeights::bodyFont(), 300, 1000), 0.0);
    }

    void indexLabels()
    {
        QCOMPARE(ClipCellDelegate::indexLabelText(0), u"1"_s);
        QCOMPARE(ClipCellDelegate::indexLabelText(8), u"9"_s);
        // Row indexes start at 0, so 0 to 8 show the digits 1 to 9, and from index 9 on a dot
        // stands in for the number.
        QCOMPARE(ClipCellDelegate::indexLabelText(9), u"·"_s);
        QCOMPARE(ClipCellDelegate::indexLabelText(9999), u"·"_s);
    }
};

// Measuring text needs fonts, and these need the GUI application object that this macro creates.
QTEST_MAIN(RowHeightsTest)
#include "tst_rowheights.moc"

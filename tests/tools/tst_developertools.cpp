// The tools window offscreen: debounced processing, results and errors, modes and search.
#include "AppPaths.h"
#include "GVCodeTextView.h"
#include "GVDeveloperTools.h"
#include "GVLinePieces.h"
#include "GVSearchField.h"
#include "GVToolsPanel.h"
#include "GVToolsProcessor.h"
#include "GVToolsSearchBar.h"
#include "Preferences.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

namespace {

// Types into a pane the way a user does, so the edit goes through the window's edit handling.
void type(GVCodeTextView *pane, const QString &text)
{
    pane->setFocus();
    // Moving to the end makes successive calls append: "[1," and then "2]" leave "[1,2]" in the
    // pane.
    pane->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane, text);
}

// Replaces the whole text as one edit of the selection. Unlike setContent(), which the tests
// follow with an explicit process() or scheduleProcessing(), this is enough to get a run started,
// so waitForResult() can come straight after it.
void replaceText(GVCodeTextView *pane, const QString &text)
{
    pane->selectAll();
    pane->insertPlainText(text);
}

// Pastes into a pane as a user does, through the clipboard and Ctrl+V.
void paste(GVCodeTextView *pane, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    pane->setFocus();
    // With everything selected the paste replaces the old text instead of adding to it.
    pane->selectAll();
    QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
}

// One line of the numbers 0 to count - 1 as a JSON array, with no substring of a few numbers
// repeated; `last` is put before the closing bracket.
QString numbersLine(int count, const QString &last = QString())
{
    // numbersLine(3) gives "[0,1,2]" and numbersLine(3, "x") gives "[0,1,2,x]". With a count of
    // 10,000 the line has 38,890 digits, 9,999 commas and two brackets, 48,891 characters in all.
    QStringList numbers;
    for (int i = 0; i < count; ++i)
        numbers.append(QString::number(i));
    if (!last.isEmpty())
        numbers.append(last);
    return u"["_s + numbers.join(u',') + u"]"_s;
}

// The text offset where the pane's first piece starts, as the pane holds a long line in pieces.
qsizetype firstBorder(GVCodeTextView *pane)
{
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        // Block positions count one separator for each block before. Real line ends are part of
        // the text too, so up to the first continuing piece only the border itself is extra: a
        // first piece of 1000 characters puts the next block at position 1001, which is offset
        // 1000.
        if (GVLinePieces::continuesLine(block))
            return block.position() - 1;
    }
    // No line is held in pieces. Callers check for a border above 0 before they build on it.
    return -1;
}

// Counts only a result shown after this call, so it has to follow the edit directly, with no event
// loop run in between. Returns false when 10 seconds pass without one.
bool waitForResult(GVDeveloperTools &tools)
{
    QSignalSpy shown(&tools, &GVDeveloperTools::resultShown);
    return shown.wait(10000);
}

// Whether the pane shows the search colour behind the text from `start` to `end` on screen: a pixel
// there tinted towards yellow, which neither the text nor the selection colour is. The window's
// pixels are read as last painted, so a mark set without a repaint does not count.
bool showsMark(GVCodeTextView *pane, qsizetype start, qsizetype end)
{
    // The offsets are used as document positions as they are, which holds only while no piece
    // border lies before them. Both ends must also be on the same visual line, as only the rows of
    // the start are scanned.
    QTextCursor cursor(pane->document());
    cursor.setPosition(int(start));
    const QRect from = pane->cursorRect(cursor);
    cursor.setPosition(int(end));
    const QRect to = pane->cursorRect(cursor);
    QWidget *window = pane->window();
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    const qreal ratio = image.devicePixelRatio();
    // Cursor rectangles are relative to the viewport while the image covers the whole window, so
    // each point is shifted by the viewport's origin and then scaled to device pixels.
    const QPoint origin = pane->viewport()->mapTo(window, QPoint(0, 0));
    for (int y = from.top(); y <= from.bottom(); ++y) {
        for (int x = from.left() + 1; x < to.left(); ++x) {
            const QPoint at = (origin + QPoint(x, y)) * ratio;
            const QColor pixel = image.pixelColor(at);
            // Yellow means strong red and green with blue well below red. A pixel of (255, 230,
            // 120) passes, as 120 is under 195; white fails on its blue, and a blue selection
            // fails on its red.
            if (pixel.red() > 150 && pixel.green() > 120 && pixel.blue() < pixel.red() - 60)
                return true;
        }
    }
    return false;
}

} // namespace

// Each test builds its own GVDeveloperTools, while the preferences store and the clipboard are
// shared by the whole run. The mode numbers are 0 for formatting JSON, 1 for comparing JSON and 2
// for comparing text; in mode 0 the right pane holds the result, in the comparisons it is a second
// input.
class DeveloperToolsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The program's store, at the XDG location of this test's own home.
    void initTestCase()
    {
        Preferences::setShared(std::make_unique<Preferences>(AppPaths::preferencesFile()));
    }
    // Qt Test runs this before every test function and every data row. The expected status texts
    // contain grouped numbers such as "500,000", so they depend on this locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void windowLayout()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        QCOMPARE(tools.window()->windowTitle(), u"JSON & Text Tools · Gorvina"_s);
        QCOMPARE(tools.window()->size(), QSize(1120, 760));
        QCOMPARE(tools.window()->minimumSize(), QSize(900, 520));
        QCOMPARE(tools.content().rightTitle->text(), u"Formatted Result"_s);
        // In this mode the right pane is output: it can be folded but not typed into.
        QVERIFY(tools.content().right->isReadOnly());
        QVERIFY(tools.content().right->foldingEnabled());
    }

    void burstOfEditsRunsProcessingOnce()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        // Set up before the typing so that it counts every run the processor finishes. Five
        // keystrokes arrive in two calls, and a run for each of them would show up in the final
        // count.
        QSignalSpy finished(tools.processor(), &GVToolsProcessor::finished);
        type(tools.content().left, u"[1,"_s);
        type(tools.content().left, u"2]"_s);
        // Still the idle text, which shows that no run has started while the keys were coming in.
        QCOMPARE(tools.content().status->text(), u"Waiting for input…"_s);
        QVERIFY(waitForResult(tools));
        QCOMPARE(tools.content().status->text(), u"Formatting complete."_s);
        QCOMPARE(tools.content().right->sourceText(), u"[\n  1,\n  2\n]"_s);
        QVERIFY(!tools.isProcessingScheduled());
        QCOMPARE(finished.size(), 1);
    }

    void errorLineAndUnderline_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("pane");
        QTest::addColumn<qsizetype>("line");
        QTest::addColumn<std::optional<qsizetype>>("underline");
        // Lines count from 0 and the underline is an offset into the whole text. The third line
        // starts at offset 9, so the x at 13 is its fifth character.
        QTest::newRow("format error on line 3, column 5")
            << 0 << u"{\n\"a\":1,\n\"b\" x\n}"_s << QString() << 0 << qsizetype(2)
            << std::optional<qsizetype>(13);
        // The text is five characters long and the error lies at offset 5, past the last one.
        // There is no character to underline, but the last line is still marked.
        QTest::newRow("error at the very end: no underline")
            << 0 << u"[1,\n2"_s << QString() << 0 << qsizetype(1) << std::optional<qsizetype>();
        // In the right text the line break is at offset 3 and the second line starts at 4, so the
        // second of the two commas, the one in error, is at 6.
        QTest::newRow("comparison error on the right side")
            << 1 << u"[1]"_s << u"[1,\n2,,]"_s << 1 << qsizetype(1) << std::optional<qsizetype>(6);
    }

    void errorLineAndUnderline()
    {
        QFETCH(int, mode);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, pane);
        QFETCH(qsizetype, line);
        QFETCH(std::optional<qsizetype>, underline);
        GVDeveloperTools tools;
        tools.showMode(mode);
        // Rows without a right text are the formatting ones, where that pane belongs to the
        // result. For a comparison both sides are filled before the event loop runs again, so one
        // run sees them together.
        if (!right.isEmpty())
            replaceText(tools.content().right, right);
        replaceText(tools.content().left, left);
        QVERIFY(waitForResult(tools));
        GVCodeTextView *faulty = pane == 0 ? tools.content().left : tools.content().right;
        GVCodeTextView *other = pane == 0 ? tools.content().right : tools.content().left;
        QCOMPARE(faulty->changedLines(), QSet<qsizetype>{line});
        // Offsets start at 0, so -1 can stand for "no underline" on both sides of the comparison.
        QCOMPARE(faulty->underline().value_or(-1), underline.value_or(-1));
        QVERIFY(other->changedLines().isEmpty());
        QVERIFY(!tools.content().status->text().isEmpty());
        QVERIFY(!tools.content().copyButton->isEnabled());

        // The next edit takes the marks away.
        type(tools.content().left, u" "_s);
        // Checked without waiting: the marks go with the edit itself, not with the next result.
        QVERIFY(faulty->changedLines().isEmpty());
        QCOMPARE(faulty->underline(), std::nullopt);
    }

    void compareTextHighlightsBothSides()
    {
        GVDeveloperTools tools;
        tools.showMode(2);
        replaceText(tools.content().right, u"a\nB\nc\nd"_s);
        replaceText(tools.content().left, u"a\nb\nc"_s);
        QVERIFY(waitForResult(tools));
        QCOMPARE(tools.content().left->changedLines(), QSet<qsizetype>{1});
        QCOMPARE(tools.content().right->changedLines(), (QSet<qsizetype>{1, 3}));
        QCOMPARE(tools.content().status->text(),
                 u"Compared: 1 removed / changed lines on the left, 2 added / changed on the right."_s);
        QVERIFY(!tools.content().left->jsonSyntax());
        QVERIFY(!tools.content().left->showsGuides());
        QVERIFY(!tools.content().more.guides->isVisible());
        QVERIFY(tools.content().more.swap->isVisible());
    }

    void inputOverTheLimitIsRefused()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        QSignalSpy finished(tools.processor(), &GVToolsProcessor::finished);
        // Loaded rather than typed: inserting half a million characters as an edit is slow under the
        // sanitizers and tests nothing more.
        tools.content().left->setContent(u"["_s + QString(GVToolsInputLimit, u'1'));
        tools.scheduleProcessing();
        QTRY_COMPARE(tools.content().status->text(),
                     u"Each side supports up to 500,000 characters. Shorten the content and try again."_s);
        QVERIFY(tools.content().right->sourceText().isEmpty());
        // The refusal comes before the processor is involved, so no run may have finished.
        QVERIFY(finished.isEmpty());
    }

    void eachModeKeepsItsTextsAcrossSwitchesAndCloses()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        replaceText(tools.content().left, u"{\"format\":1}"_s);
        QVERIFY(waitForResult(tools));
        tools.content().modeGroup->button(2)->click();
        // A mode visited for the first time starts empty instead of taking over the text of the
        // one before.
        QVERIFY(tools.content().left->sourceText().isEmpty());
        replaceText(tools.content().left, u"left text"_s);
        replaceText(tools.content().right, u"right text"_s);
        tools.close();
        tools.showMode(0);
        QCOMPARE(tools.content().left->sourceText(), u"{\"format\":1}"_s);
        // Nothing was edited since the window opened again, yet a result is awaited: opening with
        // a restored input runs the processing anew, and the right pane is filled from that.
        QVERIFY(waitForResult(tools));
        QCOMPARE(tools.content().right->sourceText(), u"{\n  \"format\" : 1\n}"_s);
        tools.content().modeGroup->button(2)->click();
        QCOMPARE(tools.content().left->sourceText(), u"left text"_s);
        // The same right pane has just shown a formatted result, which must not have replaced the
        // text kept for this mode.
        QCOMPARE(tools.content().right->sourceText(), u"right text"_s);
    }

    void closingMidRunDropsTheRun()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        tools.content().left->setContent(u"[1]"_s);
        // The spy is in place before the first run starts, so a late result of that run would be
        // counted as well and make the size 2.
        QSignalSpy shown(&tools, &GVDeveloperTools::resultShown);
        tools.process();
        // The status changes within process() itself, which shows that the run is under way when
        // the window closes.
        QCOMPARE(tools.content().status->text(), u"Processing…"_s);
        tools.close();
        // Opening again starts a new run on the same serial worker, so a result of the dropped run
        // would arrive first.
        tools.showMode(0);
        QVERIFY(shown.wait(10000));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(tools.content().right->sourceText(), u"[\n  1\n]"_s);
    }

    void copyResultGivesTheUnfoldedText()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        replaceText(tools.content().left, u"{\"a\":[1,2],\"b\":{\"c\":3}}"_s);
        QVERIFY(waitForResult(tools));
        tools.collapse();
        // Makes sure something really is folded; otherwise the copy below would match the full
        // text in any case.
        QVERIFY(tools.content().right->displayedText() != tools.formattedOutput());
        tools.content().copyButton->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), tools.formattedOutput());
        QCOMPARE(tools.content().status->text(), u"All content on the right has been copied."_s);
    }

    void searchMarksBothPanesAndWrapsAround()
    {
        GVDeveloperTools tools;
        tools.showMode(2);
        replaceText(tools.content().left, u"id and ID"_s);
        replaceText(tools.content().right, u"no match\nid"_s);
        tools.focusSearch();
        QVERIFY(tools.content().searchBar->isVisible());
        QTest::keyClicks(tools.content().searchBar->field(), u"id"_s);
        QLabel *count = tools.content().searchBar->countLabel();
        // Matches are numbered through the left pane first and then the right, ignoring case: "id"
        // at 0 and "ID" at 7 on the left, then "id" at 9 on the right, behind the eight characters
        // and the line break of "no match".
        QCOMPARE(count->text(), u"1 / 3 · Left"_s);
        QCOMPARE(tools.content().left->marks(), (QList<GVTextRange>{{0, 2}, {7, 2}}));
        QCOMPARE(tools.content().right->marks(), (QList<GVTextRange>{{9, 2}}));
        QCOMPARE(tools.content().left->textCursor().selectedText(), u"id"_s);

        // Two steps lead from match 1 to match 3 and so into the other pane. One more wraps to the
        // first, and going back from there wraps to the last.
        QTest::keyClick(tools.content().searchBar->field(), Qt::Key_Return);
        QTest::keyClick(tools.content().searchBar->field(), Qt::Key_Return);
        QCOMPARE(count->text(), u"3 / 3 · Right"_s);
        QTest::keyClick(tools.content().searchBar->field(), Qt::Key_Return);
        QCOMPARE(count->text(), u"1 / 3 · Left"_s);
        tools.previousMatch();
        QCOMPARE(count->text(), u"3 / 3 · Right"_s);

        QVERIFY(QTest::qWaitForWindowActive(tools.window()));
        // With the search open, Escape closes only the bar and clears the marks; the window stays.
        // Without it the same key closes the window, as escapeClosesTheWindowWhenSearchIsHidden()
        // checks.
        QTest::keyClick(tools.content().searchBar->field(), Qt::Key_Escape);
        QVERIFY(!tools.content().searchBar->isVisible());
        QVERIFY(tools.content().left->marks().isEmpty());
        QVERIFY(tools.content().right->marks().isEmpty());
        QVERIFY(tools.window()->isVisible());
    }

    // Every match is drawn in the search colour, in both panes and on every visible line, the
    // current one included, over plain text and over JSON colours.
    void searchMarksAreDrawn_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Format JSON") << 0;
        QTest::newRow("Compare Text") << 2;
    }

    void searchMarksAreDrawn()
    {
        QFETCH(int, mode);
        GVDeveloperTools tools;
        tools.showMode(mode);
        QString left = u"["_s;
        for (int i = 0; i < 1500; ++i)
            left += u"{\"needle\": %1},\n"_s.arg(i);
        // The empty object follows the last comma, so the array is valid JSON and can be formatted
        // in mode 0.
        left += u"{}]"_s;
        replaceText(tools.content().left, left);
        // When formatting, the right pane fills itself, so the result has to be there before the
        // search. When comparing, it is given a line with two matches, as the check below uses the
        // second one.
        if (mode == 0)
            QVERIFY(waitForResult(tools));
        else
            replaceText(tools.content().right, u"one needle, two needles\n"_s);
        QVERIFY(QTest::qWaitForWindowExposed(tools.window()));
        tools.focusSearch();
        QTest::keyClicks(tools.content().searchBar->field(), u"needle"_s);
        const QList<GVTextRange> leftMarks = tools.content().left->marks();
        QCOMPARE(leftMarks.size(), 1500);
        // Match 0 is the current one after typing the query, so these are its neighbours on the
        // following lines, still in sight at the top.
        for (const qsizetype index : {1, 2, 3}) {
            const GVTextRange mark = leftMarks[index];
            QTRY_VERIFY2(showsMark(tools.content().left, mark.start, mark.start + mark.length),
                         qPrintable(u"match %1"_s.arg(index)));
        }
        const GVTextRange right = tools.content().right->marks().value(1);
        QTRY_VERIFY(showsMark(tools.content().right, right.start, right.start + right.length));
        // A thousand steps from match 0 end at match 1000, still in the left pane with its 1500.
        // Matches 998 and 999 are on the two lines above it and were out of sight before. The
        // offsets in leftMarks stay valid because stepping does not edit the text.
        for (int step = 0; step < 1000; ++step)
            tools.nextMatch();
        for (const qsizetype index : {998, 999}) {
            const GVTextRange mark = leftMarks[index];
            QTRY_VERIFY2(showsMark(tools.content().left, mark.start, mark.start + mark.length),
                         qPrintable(u"match %1"_s.arg(index)));
        }
        // A new result replaces the right pane's text while the search is open. The marks must be
        // found and drawn again there without the query being typed anew.
        if (mode == 0) {
            type(tools.content().left, u" "_s);
            QVERIFY(waitForResult(tools));
            const QList<GVTextRange> rightMarks = tools.content().right->marks();
            for (const qsizetype index : {0, 1, 2}) {
                const GVTextRange mark = rightMarks[index];
                QTRY_VERIFY2(showsMark(tools.content().right, mark.start, mark.start + mark.length),
                             qPrintable(u"right match %1"_s.arg(index)));
            }
        }
    }

    // A pasted line of 50,000 characters: a match across the border of two of its pieces is
    // counted, marked, selected and copied as the characters it covers.
    void searchAcrossAPieceBorderInALongLine()
    {
        GVDeveloperTools tools;
        tools.showMode(2);
        QVERIFY(QTest::qWaitForWindowExposed(tools.window()));
        const QString line = numbersLine(10'000);
        paste(tools.content().left, line);
        QCOMPARE(tools.content().left->displayedText(), line);
        const qsizetype border = firstBorder(tools.content().left);
        QVERIFY(border > 0);
        // Four characters before the border and five after it. As the numbers do not repeat, this
        // stretch occurs once, which the next check confirms on the plain text before the window
        // is asked.
        const QString query = line.mid(border - 4, 9);
        QCOMPARE(GVFindAll(line, query), (QList<GVTextRange>{{border - 4, 9}}));

        tools.focusSearch();
        QTest::keyClicks(tools.content().searchBar->field(), query);
        QCOMPARE(tools.content().searchBar->countLabel()->text(), u"1 / 1 · Left"_s);
        QCOMPARE(tools.content().left->marks(), (QList<GVTextRange>{{border - 4, 9}}));
        tools.content().left->copy();
        // The clipboard must hold the nine characters alone, without the separator that the
        // document has between the pieces.
        QCOMPARE(QGuiApplication::clipboard()->text(), query);
    }

    // An error far into a long line is marked at its line and column in the text, in the piece
    // that holds it.
    void errorMarkerInALongLine()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        QVERIFY(QTest::qWaitForWindowExposed(tools.window()));
        const QString line = numbersLine(10'000, u"x"_s);
        paste(tools.content().left, line);
        QVERIFY(waitForResult(tools));
        GVCodeTextView *left = tools.content().left;
        QVERIFY(firstBorder(left) > 0);
        // The x stands behind the opening bracket, 38,890 digits and 10,000 commas, at offset
        // 48,891. Since the text is a single line, its column is one more, 48,892.
        const qsizetype offset = line.indexOf(u'x');
        QCOMPARE(left->changedLines(), QSet<qsizetype>{0});
        QCOMPARE(left->underline().value_or(-1), offset);
        QVERIFY2(tools.content().status->text().contains(u"line 1, column %1"_s.arg(offset + 1)),
                 qPrintable(tools.content().status->text()));
        // From here on the position is one in the document, which is larger than the offset by the
        // number of borders before it. Formats are relative to their block, hence the subtraction
        // of its start.
        const int position = left->documentPosition(offset);
        const QTextBlock block = left->document()->findBlock(position);
        QVERIFY(GVLinePieces::continuesLine(block));
        QCOMPARE(block.text().at(position - block.position()), u'x');
        const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
        QVERIFY(std::any_of(formats.cbegin(), formats.cend(), [&](const QTextLayout::FormatRange &range) {
            return range.start == position - block.position() && range.length == 1 &&
                   range.format.underlineStyle() == QTextCharFormat::SingleUnderline;
        }));
    }

    // The open search bar covers neither the right pane's title and copy button nor any text.
    void searchBarLeavesThePanesFree()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        QVERIFY(QTest::qWaitForWindowExposed(tools.window()));
        tools.focusSearch();
        QWidget *window = tools.window();
        const GVDeveloperToolsContent &c = tools.content();
        QTRY_VERIFY(c.searchBar->isVisible());
        // The widgets may have different parents, so all rectangles are brought into window
        // coordinates before they are compared.
        const QRect bar(c.searchBar->mapTo(window, QPoint(0, 0)), c.searchBar->size());
        for (QWidget *covered :
             std::initializer_list<QWidget *>{c.rightTitle, c.copyButton, c.left, c.right}) {
            const QRect place(covered->mapTo(window, QPoint(0, 0)), covered->size());
            QVERIFY2(!bar.intersects(place), covered->metaObject()->className());
        }
    }

    // Stepping to a match far away scrolls it to the middle of its pane, forwards and backwards.
    void aFoundMatchIsScrolledToTheMiddle()
    {
        GVDeveloperTools tools;
        tools.showMode(2);
        QString left;
        for (int i = 0; i < 400; ++i)
            left += (i == 200 || i == 350 ? u"the target\n"_s : u"filler line\n"_s);
        replaceText(tools.content().left, left);
        QVERIFY(QTest::qWaitForWindowExposed(tools.window()));
        tools.focusSearch();
        GVCodeTextView *pane = tools.content().left;
        // The distance in pixels between the cursor's centre and the middle of the viewport. One
        // line height of it is accepted.
        const auto offMiddle = [pane] {
            return qAbs(pane->cursorRect().center().y() - pane->viewport()->height() / 2);
        };
        const int lineHeight = pane->fontMetrics().height();
        QTest::keyClicks(tools.content().searchBar->field(), u"target"_s);
        QVERIFY2(offMiddle() <= lineHeight, qPrintable(QString::number(offMiddle())));
        tools.nextMatch();
        QVERIFY2(offMiddle() <= lineHeight, qPrintable(QString::number(offMiddle())));
        tools.nextMatch();
        QVERIFY2(offMiddle() <= lineHeight, qPrintable(QString::number(offMiddle())));
    }

    void searchUnfoldsAFoldedResult()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        replaceText(tools.content().left, u"{\"outer\":{\"inner\":1,\"x\":2}}"_s);
        QVERIFY(waitForResult(tools));
        tools.collapse();
        tools.focusSearch();
        QTest::keyClicks(tools.content().searchBar->field(), u"inner"_s);
        // The only "inner" on the right lies inside a folded block, so the search has to open the
        // result to mark it.
        QCOMPARE(tools.content().right->displayedText(), tools.formattedOutput());
        QCOMPARE(tools.content().right->marks().size(), 1);
    }

    // Folding a block by its arrow while a search is open finds the query again in what is shown,
    // so no mark lands on text that moved.
    void foldingDuringASearchRefreshesTheMatches()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        replaceText(tools.content().left, u"{\"a\":{\"x\":1,\"y\":2},\"b\":{\"x\":3}}"_s);
        QVERIFY(waitForResult(tools));
        tools.focusSearch();
        QTest::keyClicks(tools.content().searchBar->field(), u"x"_s);
        GVCodeTextView *right = tools.content().right;
        QCOMPARE(right->marks().size(), 2);
        right->toggleFoldAtLine(1);
        QVERIFY(right->displayedText() != tools.formattedOutput());
        QCOMPARE(right->marks(), GVFindAll(right->displayedText(), u"x"_s));
        QCOMPARE(right->marks().size(), 1);
        // Two matches in the left input and one left on the right make three. The label gives just
        // the total here, without a current match.
        QCOMPARE(tools.content().searchBar->countLabel()->text(), u"3 match(es)"_s);
        right->toggleFoldAtLine(1);
        QCOMPARE(right->marks(), GVFindAll(right->displayedText(), u"x"_s));
        QCOMPARE(right->marks().size(), 2);
    }

    void badInputNeitherFreezesNorCrashes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("status");
        // Well within the character limit, so the text does reach the processor and it is the
        // depth that has to be reported.
        const QString deep = QString(10'000, u'[') + QString(10'000, u']');
        QTest::newRow("10,000-deep array") << 0 << deep << u"nesting"_s;
        // 1,048,576 characters of two bytes each make up the 2 MiB. That is over the limit on
        // characters, so this row expects the refusal.
        QTest::newRow("2 MiB single-line JSON")
            << 0 << u"[\"%1\"]"_s.arg(QString(1 << 20, u'x')) << u"500,000 characters"_s;
        QTest::newRow("lone surrogate in a string")
            << 0 << (u"[\"a"_s + QChar(0xD800) + u"b\"]"_s) << u"surrogate"_s;
        // The _s literal carries its own length, so all five characters arrive, both NULs
        // included.
        QTest::newRow("NUL characters") << 2 << QString(u"a\0b\n\0"_s) << u"Compared"_s;
        QTest::newRow("CRLF line ends") << 0 << u"{\r\n\"a\" : [1,\r\n2]\r\n}"_s << u"Formatting complete."_s;
    }

    void badInputNeitherFreezesNorCrashes()
    {
        QFETCH(int, mode);
        QFETCH(QString, left);
        QFETCH(QString, status);
        GVDeveloperTools tools;
        tools.showMode(mode);
        tools.content().left->setContent(left);
        tools.scheduleProcessing();
        // Only a part of the status is compared, ignoring case, and the wait is raised to 20
        // seconds to leave the heavy rows time.
        QTRY_VERIFY2_WITH_TIMEOUT(tools.content().status->text().contains(status, Qt::CaseInsensitive),
                                  qPrintable(tools.content().status->text()), 20000);
    }

    // The divider goes where the user left it; only the first opening ever splits in half.
    void dividerPositionIsRemembered()
    {
        // Stored before the window is built, so that its first showing already finds a position to
        // restore.
        Preferences::shared().setValue(QString::fromLatin1(GVDeveloperTools::SplitPreferenceKey), 333);
        GVDeveloperTools tools;
        tools.showMode(0);
        QCOMPARE(tools.content().split->sizes().constFirst(), 333);
        // The store is shared with the tests that follow, which should not open with this divider
        // position.
        Preferences::shared().remove(QString::fromLatin1(GVDeveloperTools::SplitPreferenceKey));
    }

    void focusedInputIsAnEditablePane()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        QVERIFY(QTest::qWaitForWindowActive(tools.window()));
        QTRY_COMPARE(tools.focusedInput(), tools.content().left);
        tools.content().right->setFocus();
        // The right pane has the focus but is read-only in this mode, so it does not count as an
        // input. In mode 2 the same pane does.
        QCOMPARE(tools.focusedInput(), nullptr);
        tools.content().modeGroup->button(2)->click();
        tools.content().right->setFocus();
        QCOMPARE(tools.focusedInput(), tools.content().right);
    }

    void escapeClosesTheWindowWhenSearchIsHidden()
    {
        GVDeveloperTools tools;
        tools.showMode(1);
        QVERIFY(QTest::qWaitForWindowActive(tools.window()));
        // The search was never opened here, so Escape in a pane goes to the window.
        QTest::keyClick(tools.content().left, Qt::Key_Escape);
        QVERIFY(!tools.window()->isVisible());
    }
};

// Supplies main() with a QApplication and runs the slots in the order they are declared. The class
// with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(DeveloperToolsTest)
#include "tst_developertools.moc"

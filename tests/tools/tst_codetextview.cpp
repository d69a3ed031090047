// The code view: folding on a display copy, copying, colours as drawing state, line highlights.
#include "AppPaths.h"
#include "GVCodeGutter.h"
#include "GVCodeTextView.h"
#include "GVLinePieces.h"
#include "Preferences.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QTextBlock>
#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

namespace {

// Five lines. Folds count lines from 0, so the object runs from 0 to 4; the numbers shown beside
// the text count from 1.
const QString kObject = u"{\n  \"a\" : 1,\n  \"b\" : \"x\",\n  \"c\" : true\n}"_s;

// The formats a block's layout draws with, as (start, length, colour name) triples.
QStringList foregroundRuns(const QTextBlock &block)
{
    QStringList runs;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        // A layout can also hold formats without a text colour, such as an underline; those are
        // left out.
        if (range.format.hasProperty(QTextFormat::ForegroundBrush))
            runs.append(u"%1+%2 %3"_s.arg(range.start)
                            .arg(range.length)
                            .arg(range.format.foreground().color().name()));
    }
    return runs;
}

// A line of `length` characters inside a JSON string, followed by a short line.
QString longLineText(qsizetype length, QStringView unit = u"x")
{
    QString line;
    while (line.size() < length)
        line += unit;
    return u"[\""_s + line + u"\",\n1]"_s;
}

// The first block that continues the line before it, as the view shows long lines in pieces.
QTextBlock firstPiece(const GVCodeTextView &view)
{
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        if (GVLinePieces::continuesLine(block))
            return block;
    }
    return {};
}

bool hasFormatAt(const QTextBlock &block, int start, int length, QTextFormat::Property property)
{
    const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
    return std::any_of(formats.cbegin(), formats.cend(), [&](const QTextLayout::FormatRange &range) {
        return range.start <= start && range.start + range.length >= start + length &&
               range.format.hasProperty(property);
    });
}

} // namespace

class CodeTextViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The view's colours follow the theme in the program's store, at this test's own XDG location.
    void initTestCase()
    {
        Preferences::setShared(std::make_unique<Preferences>(AppPaths::preferencesFile()));
    }

    void collapsingShowsOpenerAndCloserWithSourceNumbers()
    {
        GVCodeTextView view;
        view.setFoldingEnabled(true);
        view.setContent(kObject);
        QCOMPARE(view.foldRanges(), (GVFoldRanges{{0, 4}}));
        view.toggleFoldAtLine(0);
        QCOMPARE(view.displayedText(), u"{  ⋯\n}"_s);
        QCOMPARE(view.sourceLineNumbers(), (QList<qsizetype>{1, 5}));
        QCOMPARE(view.sourceText(), kObject);
        view.expandAll();
        QCOMPARE(view.displayedText(), kObject);
    }

    // Turning folding off forgets which lines were collapsed, so turning it on again shows the
    // whole text and not the earlier folds.
    void turningFoldingOffRestoresTheFullText()
    {
        GVCodeTextView view;
        view.setFoldingEnabled(true);
        view.setContent(kObject);
        view.collapseAll();
        view.setFoldingEnabled(false);
        QCOMPARE(view.displayedText(), kObject);
        QVERIFY(view.collapsedLines().isEmpty());
        view.setFoldingEnabled(true);
        QCOMPARE(view.displayedText(), kObject);
    }

    void copy_data()
    {
        QTest::addColumn<bool>("collapse");
        QTest::addColumn<bool>("everything");
        QTest::addColumn<QString>("copied");
        QTest::newRow("everything in a collapsed view gives the unfolded text") << true << true << kObject;
        // The selection ends with the first displayed line, so the copy holds the ellipsis. Only a
        // selection of the whole document is swapped for the source text.
        QTest::newRow("a part of a collapsed view gives what is shown") << true << false << u"{  ⋯"_s;
        QTest::newRow("everything in an open view") << false << true << kObject;
    }

    void copy()
    {
        QFETCH(bool, collapse);
        QFETCH(bool, everything);
        QFETCH(QString, copied);
        GVCodeTextView view;
        view.setFoldingEnabled(true);
        view.setReadOnly(true);
        view.setContent(kObject);
        if (collapse)
            view.collapseAll();
        // A new cursor stands at position 0, so moving to the end of the block with the anchor
        // kept selects exactly the first line.
        QTextCursor cursor(view.document());
        if (everything) {
            cursor.select(QTextCursor::Document);
        } else {
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        }
        view.setTextCursor(cursor);
        view.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // Colours live in the layouts only: the document holds no formatting and typing one character
    // is one undo step that leaves the text as it was.
    void coloursAreDrawingStateOutsideTheUndoHistory()
    {
        GVCodeTextView view;
        view.setJsonSyntax(true);
        view.setContent(u"{\"name\" : \"Gorvina\", \"n\" : -3.5e2}"_s);
        const QTextBlock block = view.document()->firstBlock();
        // Each entry is start+length. The key with its quotes fills 1 to 6, the string value 10 to
        // 18, the second key 21 to 23 and the number, sign and exponent included, 27 to 32.
        // Braces, colons and commas have no colour.
        QCOMPARE(foregroundRuns(block),
                 (QStringList{u"1+6 #007aff"_s, u"10+9 #28a745"_s, u"21+3 #007aff"_s, u"27+6 #af52de"_s}));
        QVERIFY(!view.document()->isUndoAvailable());

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.moveCursor(QTextCursor::End);
        // The text was 34 characters long, so the space lands at 34 and the digit at 35, where the
        // colour of numbers is expected even after the closing brace.
        QTest::keyClicks(&view, u" 7"_s);
        QCOMPARE(foregroundRuns(view.document()->firstBlock()).last(), u"35+1 #af52de"_s);
        // Two typed characters take two undo steps. If colouring added steps of its own, these two
        // calls would not bring back the text with an empty undo history.
        view.undo();
        view.undo();
        QCOMPARE(view.displayedText(), u"{\"name\" : \"Gorvina\", \"n\" : -3.5e2}"_s);
        QVERIFY(!view.document()->isUndoAvailable());
    }

    void underlineMarksOneCharacter()
    {
        GVCodeTextView view;
        view.setContent(u"ab\ncdef"_s);
        // The offset counts through the whole text, line feed included: 4 is the "d", which is
        // character 1 of the second line.
        view.setUnderline(4);
        const QTextBlock second = view.document()->lastBlock();
        const QList<QTextLayout::FormatRange> formats = second.layout()->formats();
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats[0].start, 1);
        QCOMPARE(formats[0].length, 1);
        QCOMPARE(formats[0].format.underlineStyle(), QTextCharFormat::SingleUnderline);
        view.setUnderline(std::nullopt);
        QVERIFY(view.document()->lastBlock().layout()->formats().isEmpty());
    }

    // A line too long to wrap at word boundaries in reasonable time makes the view wrap anywhere,
    // whether loaded or typed; a new text of short lines wraps at words again.
    void veryLongLinesWrapAnywhere()
    {
        GVCodeTextView view;
        view.setContent(QString(GVCodeTextView::LongLineLimit + 1, u'x'));
        QCOMPARE(view.wordWrapMode(), QTextOption::WrapAnywhere);
        view.setContent(u"short"_s);
        QCOMPARE(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        view.insertPlainText(u"\n"_s + QString(GVCodeTextView::LongLineLimit + 1, u'y'));
        QCOMPARE(view.wordWrapMode(), QTextOption::WrapAnywhere);
        QCOMPARE(view.lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(view.displayedText().size(), 5 + 1 + GVCodeTextView::LongLineLimit + 1);
    }

    // A line of megabytes is held in blocks no longer than a long line, so an edit lays out again
    // only the piece it touches; what the view gives back is the text as loaded, character for
    // character, surrogate pairs included, with the lines it really has.
    void longLinesAreHeldInPieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("evenRows");
        QTest::newRow("2 MiB of Latin") << longLineText(2 * 1024 * 1024) << true;
        QTest::newRow("emoji, every border inside a pair") << longLineText(40'001, u"😀") << false;
        QTest::newRow("Chinese") << longLineText(30'000, u"园") << false;
    }

    void longLinesAreHeldInPieces()
    {
        QFETCH(QString, text);
        QFETCH(bool, evenRows);
        GVCodeTextView view;
        view.resize(500, 400);
        view.setJsonSyntax(true);
        view.setContent(text);
        int longest = 0;
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
            longest = qMax(longest, block.length());
        QVERIFY2(longest <= GVCodeTextView::LongLineLimit, qPrintable(QString::number(longest)));
        QVERIFY(firstPiece(view).isValid());
        QCOMPARE(view.displayedText(), text);
        QCOMPARE(view.sourceText(), text);
        QCOMPARE(view.lineOffsets(), GVLineOffsets(text));
        QCOMPARE(view.sourceLineNumbers(), (QList<qsizetype>{1, 2}));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.rectForLine(1).top() > view.rectForLine(0).bottom() + 100);
        // Where every character is as wide as the next, a piece fills its last visual line, so the
        // pieces read as one wrapped line.
        if (evenRows) {
            const QTextLayout *first = view.document()->firstBlock().layout();
            QVERIFY(first->lineCount() > 1);
            QCOMPARE(first->lineAt(first->lineCount() - 1).textLength(), first->lineAt(1).textLength());
        }
    }

    // Until the text is edited, a change of width cuts the pieces again, so they still end at the
    // end of a visual line; the cursor, the marks and the first line in sight stay where they were.
    // After an edit the cuts stay, as the undo history names positions between them.
    void piecesFollowTheWidthUntilEdited()
    {
        const QString text = longLineText(100'000);
        GVCodeTextView view;
        view.resize(500, 400);
        view.setContent(text);
        view.setMarks({{50'000, 3}});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTextCursor cursor(view.document());
        cursor.setPosition(view.documentPosition(40'000));
        view.setTextCursor(cursor);
        view.viewport()->repaint();
        // Every separator before a place in the long line is a border between two of its pieces.
        const auto offsetInSight = [&] {
            const QTextCursor top = view.cursorForPosition(QPoint(0, 0));
            return top.position() - top.blockNumber();
        };
        const int before = offsetInSight();

        view.resize(650, 400);
        view.viewport()->repaint();
        const QTextBlock current = view.textCursor().block();
        const QTextLayout *rows = current.layout();
        QVERIFY(rows->lineCount() > 1);
        QCOMPARE(rows->lineAt(rows->lineCount() - 1).textLength(), rows->lineAt(0).textLength());
        QCOMPARE(view.displayedText(), text);
        QCOMPARE(view.textCursor().position(), view.documentPosition(40'000));
        const int marked = view.documentPosition(50'000);
        const QTextBlock markedBlock = view.document()->findBlock(marked);
        QVERIFY(hasFormatAt(markedBlock, marked - markedBlock.position(), 3, QTextFormat::BackgroundBrush));
        QVERIFY2(qAbs(offsetInSight() - before) <= rows->lineAt(0).textLength(),
                 qPrintable(u"%1 then %2"_s.arg(before).arg(offsetInSight())));

        QTest::keyClicks(&view, u"q"_s);
        QList<int> borders;
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
            borders.append(block.position());
        view.resize(500, 400);
        QList<int> after;
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
            after.append(block.position());
        QCOMPARE(after, borders);
        view.undo();
        QCOMPARE(view.displayedText(), text);
    }

    // Editing where one piece meets the next changes the text exactly as in one line, and undo and
    // redo give back each state.
    void editsAtAPieceBorder_data()
    {
        // The selection in offsets from the border; at the border itself the cursor stands at the
        // start of the later piece unless `pieceEnd`. Keys: a letter types itself, B is Backspace,
        // D Delete, R Return, P pastes "one\ntwo". The text then loses `removed` characters from
        // `cut` (from the border) and gains `inserted` there.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("pieceEnd");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("type at the later piece's start") << 0 << 0 << false << u"q"_s << 0 << 0 << u"q"_s;
        QTest::newRow("type at the earlier piece's end") << 0 << 0 << true << u"q"_s << 0 << 0 << u"q"_s;
        QTest::newRow("Backspace at the later piece's start")
            << 0 << 0 << false << u"B"_s << -1 << 1 << QString();
        QTest::newRow("Delete at the earlier piece's end") << 0 << 0 << true << u"D"_s << 0 << 1 << QString();
        QTest::newRow("type over a selection across") << -3 << 3 << false << u"z"_s << -3 << 6 << u"z"_s;
        QTest::newRow("Backspace a selection across") << -3 << 3 << false << u"B"_s << -3 << 6 << QString();
        QTest::newRow("Return in the later piece") << 5 << 5 << false << u"R"_s << 5 << 0 << u"\n"_s;
        QTest::newRow("Return at the earlier piece's end") << 0 << 0 << true << u"R"_s << 0 << 0 << u"\n"_s;
        QTest::newRow("Return, then type") << 5 << 5 << false << u"Rq"_s << 5 << 0 << u"\nq"_s;
        QTest::newRow("paste two lines") << 5 << 5 << false << u"P"_s << 5 << 0 << u"one\ntwo"_s;
    }

    void editsAtAPieceBorder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, pieceEnd);
        QFETCH(QString, keys);
        QFETCH(int, cut);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        const QString text = longLineText(30'000);
        GVCodeTextView view;
        view.resize(500, 400);
        view.setContent(text);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QTextBlock piece = firstPiece(view);
        QVERIFY(piece.isValid());
        // One separator stands before the first piece: the border's offset in the text is its
        // position in the document.
        const int border = piece.position() - 1;
        const auto position = [&](int relative) {
            if (relative < 0)
                return border + relative;
            return relative == 0 && pieceEnd ? border : border + relative + 1;
        };
        QTextCursor cursor(view.document());
        cursor.setPosition(position(from));
        cursor.setPosition(position(to), QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
        QGuiApplication::clipboard()->setText(u"one\ntwo"_s);
        for (const QChar key : keys) {
            if (key == u'B')
                QTest::keyClick(&view, Qt::Key_Backspace);
            else if (key == u'D')
                QTest::keyClick(&view, Qt::Key_Delete);
            else if (key == u'R')
                QTest::keyClick(&view, Qt::Key_Return);
            else if (key == u'P')
                view.paste();
            else
                QTest::keyClicks(&view, QString(key));
        }
        QString expected = text;
        expected.replace(border + cut, removed, inserted);
        QCOMPARE(view.displayedText(), expected);
        QCOMPARE(view.lineOffsets(), GVLineOffsets(expected));
        while (view.document()->isUndoAvailable())
            view.undo();
        QCOMPARE(view.displayedText(), text);
        while (view.document()->isRedoAvailable())
            view.redo();
        QCOMPARE(view.displayedText(), expected);
    }

    // The arrow keys step over a border as over any place in a line: one press, one character.
    void arrowKeysCrossAPieceBorder_data()
    {
        QTest::addColumn<bool>("pieceEnd");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("offset");
        QTest::newRow("Left from the later piece's start") << false << int(Qt::Key_Left) << false << -1;
        QTest::newRow("Right from the earlier piece's end") << true << int(Qt::Key_Right) << false << 1;
        QTest::newRow("Shift+Left from the later piece's start") << false << int(Qt::Key_Left) << true << -1;
        QTest::newRow("Shift+Right from the earlier piece's end") << true << int(Qt::Key_Right) << true << 1;
    }

    void arrowKeysCrossAPieceBorder()
    {
        QFETCH(bool, pieceEnd);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, offset);
        const QString text = longLineText(30'000, u"abcdefg");
        GVCodeTextView view;
        view.resize(500, 400);
        view.setContent(text);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QTextBlock piece = firstPiece(view);
        QVERIFY(piece.isValid());
        const int border = piece.position() - 1;
        QTextCursor cursor(view.document());
        cursor.setPosition(pieceEnd ? border : border + 1);
        view.setTextCursor(cursor);
        QTest::keyClick(&view, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(view.textCursor().position(), view.documentPosition(border + offset));
        if (shift) {
            view.copy();
            QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(qMin(border, border + offset), 1));
        }
    }

    // Copying, marks and the underline name offsets in the text; across a border they reach both
    // pieces.
    void selectionMarksAndUnderlineAcrossAPieceBorder()
    {
        const QString text = longLineText(30'000, u"abcdefg");
        GVCodeTextView view;
        view.resize(500, 400);
        view.setContent(text);
        const QTextBlock piece = firstPiece(view);
        QVERIFY(piece.isValid());
        const QTextBlock before = piece.previous();
        const int border = piece.position() - 1;

        QTextCursor cursor(view.document());
        cursor.setPosition(view.documentPosition(border - 4));
        cursor.setPosition(view.documentPosition(border + 4), QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
        view.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(border - 4, 8));
        view.selectAll();
        view.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);

        view.setMarks({{border - 2, 4}});
        QVERIFY(hasFormatAt(before, before.length() - 3, 2, QTextFormat::BackgroundBrush));
        QVERIFY(hasFormatAt(piece, 0, 2, QTextFormat::BackgroundBrush));
        QVERIFY(!hasFormatAt(piece, 2, 1, QTextFormat::BackgroundBrush));
        view.setUnderline(border + 10);
        QVERIFY(hasFormatAt(piece, 10, 1, QTextFormat::TextUnderlineStyle));
        QVERIFY(!hasFormatAt(before, 10, 1, QTextFormat::TextUnderlineStyle));
    }

    // Folding counts the lines of the text, not the pieces: a long member folds with its block,
    // and the line after it is numbered as the line after it.
    void foldingOverALongLine()
    {
        const QString member = u"  \"a\": \""_s + QString(30'000, u'x') + u"\","_s;
        const QString text = u"{\n"_s + member + u"\n  \"b\": 1\n}"_s;
        GVCodeTextView view;
        view.resize(500, 400);
        view.setFoldingEnabled(true);
        view.setReadOnly(true);
        view.setContent(text);
        QCOMPARE(view.foldRanges(), (GVFoldRanges{{0, 3}}));
        QCOMPARE(view.sourceLineNumbers(), (QList<qsizetype>{1, 2, 3, 4}));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTextCursor third(view.document());
        third.setPosition(view.documentPosition(view.lineOffsets()[2]));
        QCOMPARE(view.rectForLine(2).top(), qreal(view.cursorRect(third).top()));
        view.collapseAll();
        QCOMPARE(view.displayedText(), u"{  ⋯\n}"_s);
        view.expandAll();
        QCOMPARE(view.displayedText(), text);
        view.selectAll();
        view.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    // The last line's number is drawn whole, however many digits it has: the gutter grows with it
    // and the text starts right of it.
    void lineNumbersKeepEveryDigit_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("9") << 9;
        QTest::newRow("9,999") << 9'999;
        QTest::newRow("27,016") << 27'016;
        QTest::newRow("1,000,000") << 1'000'000;
    }

    void lineNumbersKeepEveryDigit()
    {
        QFETCH(int, lines);
        GVCodeTextView view;
        view.resize(400, 300);
        QStringList text(lines, u"x"_s);
        view.setContent(text.join(u'\n'));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();

        QWidget *gutter = view.findChild<GVCodeGutter *>();
        QVERIFY(gutter);
        QCOMPARE(view.viewport()->geometry().left(), gutter->geometry().right() + 1);
        const QRectF last = view.rectForLine(lines - 1);
        const QImage image = gutter->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const QColor base = view.viewport()->palette().base().color();
        int leftInk = image.width();
        int rightInk = -1;
        for (int y = int(last.top() * ratio); y < int(last.bottom() * ratio); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != base) {
                    leftInk = qMin(leftInk, x);
                    rightInk = qMax(rightInk, x);
                }
            }
        }
        QFont numberFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        numberFont.setPixelSize(11);
        const QRect digits = QFontMetrics(numberFont).tightBoundingRect(QString::number(lines));
        QVERIFY2(leftInk > 0, "the first digit is not cut at the gutter's edge");
        QVERIFY2((rightInk - leftInk + 1) / ratio >= digits.width() - 1,
                 qPrintable(u"ink %1 px wide, the number %2 px"_s.arg((rightInk - leftInk + 1) / ratio)
                                .arg(digits.width())));
    }

    // A highlighted line that wraps is covered down to its last visual line, across the whole width.
    void highlightCoversWrappedLines()
    {
        GVCodeTextView view;
        view.resize(300, 300);
        view.setContent(QString(200, u'w') + u"\nnext"_s);
        view.highlightLines({0}, QColor(255, 0, 0));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRectF first = view.rectForLine(0);
        const QRectF second = view.rectForLine(1);
        // rectForLine(0) has to end well above the second line. Without wrapping, the checks below
        // would pass with only one visual line covered.
        QVERIFY2(second.top() > first.bottom() + first.height(), "the long line wraps");
        const QImage image = view.viewport()->grab().toImage();
        // Two pixels from the right edge, to show that the highlight spans the full width. The
        // image width is already in device pixels, while the y values are logical and are scaled
        // by the pixel ratio.
        const int x = image.width() - 2;
        const QColor base = view.viewport()->palette().base().color();
        const auto tinted = [&](qreal y) {
            return image.pixelColor(x, int(y * image.devicePixelRatio())) != base;
        };
        QVERIFY(tinted(first.center().y()));
        // Three pixels above the second line is the last visual line of the wrapped one. The check
        // after it shows that the highlight stops there.
        QVERIFY(tinted(second.top() - 3));
        QVERIFY(!tinted(second.center().y()));
    }
};

QTEST_MAIN(CodeTextViewTest)
#include "tst_codetextview.moc"

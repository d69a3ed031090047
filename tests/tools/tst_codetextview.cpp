// The code view: folding on a display copy, copying, colours as drawing state, line highlights.
#include "AppPaths.h"
#include "GVCodeGutter.h"
#include "GVCodeTextView.h"
#include "Preferences.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QTextBlock>
#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

namespace {

const QString kObject = u"{\n  \"a\" : 1,\n  \"b\" : \"x\",\n  \"c\" : true\n}"_s;

// The formats a block's layout draws with, as (start, length, colour name) triples.
QStringList foregroundRuns(const QTextBlock &block)
{
    QStringList runs;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.format.hasProperty(QTextFormat::ForegroundBrush))
            runs.append(u"%1+%2 %3"_s.arg(range.start)
                            .arg(range.length)
                            .arg(range.format.foreground().color().name()));
    }
    return runs;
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
        QCOMPARE(foregroundRuns(block),
                 (QStringList{u"1+6 #007aff"_s, u"10+9 #28a745"_s, u"21+3 #007aff"_s, u"27+6 #af52de"_s}));
        QVERIFY(!view.document()->isUndoAvailable());

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.moveCursor(QTextCursor::End);
        QTest::keyClicks(&view, u" 7"_s);
        QCOMPARE(foregroundRuns(view.document()->firstBlock()).last(), u"35+1 #af52de"_s);
        view.undo();
        view.undo();
        QCOMPARE(view.displayedText(), u"{\"name\" : \"Gorvina\", \"n\" : -3.5e2}"_s);
        QVERIFY(!view.document()->isUndoAvailable());
    }

    void underlineMarksOneCharacter()
    {
        GVCodeTextView view;
        view.setContent(u"ab\ncdef"_s);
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
        QVERIFY2(second.top() > first.bottom() + first.height(), "the long line wraps");
        const QImage image = view.viewport()->grab().toImage();
        const int x = image.width() - 2;
        const QColor base = view.viewport()->palette().base().color();
        const auto tinted = [&](qreal y) {
            return image.pixelColor(x, int(y * image.devicePixelRatio())) != base;
        };
        QVERIFY(tinted(first.center().y()));
        QVERIFY(tinted(second.top() - 3));
        QVERIFY(!tinted(second.center().y()));
    }
};

QTEST_MAIN(CodeTextViewTest)
#include "tst_codetextview.moc"

/*
 * Shows and edits plain text with a gutter, indent guides, line bands and layout-level colours.
 * Text loaded by setContent goes through renderFolds to loadDisplay, which splits over-long lines
 * into several blocks, and then through refreshLines, which numbers and colours it; typed changes
 * arrive in documentChanged, which does the same work for itself. Document positions, offsets in
 * the displayed text and source line numbers are three different scales: m_pieces converts between
 * the first two and m_sourceLineNumbers leads to the third. While m_loading is set or formats are
 * being applied, document changes do not count as edits.
 */
#include "GVCodeTextView.h"

#include "Analytics.h"
#include "GVCodeColors.h"
#include "GVCodeGutter.h"
#include "GVTheme.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Horizontal gutter coordinates before any growth: numbers end at 27, clicks count as fold clicks
// from 28 (FoldZoneStart) and the arrow is drawn from 30. All of them shift by m_gutterGrowth, so
// they must be changed together.
constexpr int kNumberRight = 27;
constexpr int kArrowLeft = 30;
constexpr int kNumberFontSize = 11;

QFont codeFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    return font;
}

// Read character by character, as copying the block's text would copy megabytes on every paint.
qsizetype leadingSpaces(const QTextBlock &block)
{
    const QTextDocument *document = block.document();
    const int start = block.position();
    // The length of a block includes its separator, so a block of four spaces has length 5 and the
    // scan stops at start + 4.
    const int end = start + block.length() - 1;
    int position = start;
    while (position < end && document->characterAt(position) == u' ')
        ++position;
    return position - start;
}

} // namespace

GVCodeTextView::GVCodeTextView(QWidget *parent) : QPlainTextEdit(parent), m_formats(document())
{
    setFont(codeFont(13));
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabStopDistance(4 * QFontMetricsF(font()).horizontalAdvance(u' '));
    document()->setDocumentMargin(8);
    setViewportMargins(GutterWidth, 0, 0, 0);
    m_gutter = new GVCodeGutter(this);
    m_changeColor = GVCodeColors::green().resolved(this);

    connect(document(), &QTextDocument::contentsChange, this, &GVCodeTextView::documentChanged);
    // A non-zero dy means the text scrolled by that many pixels, so the gutter's own pixels can be
    // moved along; otherwise only the rows that changed are painted again.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy)
            m_gutter->scroll(0, dy);
        else
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    });
    // Colours come first because refreshLines ends in applyFormats, which draws with them.
    updateColors();
    refreshLines();
}

GVCodeTextView::~GVCodeTextView() = default;

void GVCodeTextView::setShowsLineNumbers(bool shows)
{
    m_showsLineNumbers = shows;
    m_gutter->update();
}

void GVCodeTextView::setShowsGuides(bool shows)
{
    m_showsGuides = shows;
    viewport()->update();
}

void GVCodeTextView::setJsonSyntax(bool on)
{
    m_jsonSyntax = on;
    refreshSyntax();
}

void GVCodeTextView::setFoldingEnabled(bool enabled)
{
    if (enabled == m_foldingEnabled)
        return;
    // Read before the flag flips, because sourceText chooses by that flag: read after folding is
    // switched off, it would return the display copy with the closed blocks missing.
    const QString text = sourceText();
    m_foldingEnabled = enabled;
    setContent(text);
}

void GVCodeTextView::setContent(const QString &text)
{
    m_fullContent = text;
    m_collapsedLines.clear();
    m_foldRanges = GVComputeFoldRanges(text);
    // Marks and underline are offsets into the old text, so they go before renderFolds, which
    // applies formats to the new one.
    m_marks.clear();
    m_underline.reset();
    renderFolds();
    highlightLines({}, GVCodeColors::green().resolved(this));
    document()->clearUndoRedoStacks();
}

QString GVCodeTextView::displayedText() const
{
    return m_pieces.text(*document());
}

QString GVCodeTextView::sourceText() const
{
    if (m_foldingEnabled && m_fullContent)
        return *m_fullContent;
    return displayedText();
}

void GVCodeTextView::refreshLines()
{
    m_lineOffsets = GVLineOffsets(displayedText());
    numberLines(m_lineOffsets.size());
    refreshSyntax();
    m_gutter->update();
}

void GVCodeTextView::refreshSyntax()
{
    m_syntax = m_jsonSyntax ? GVJSONSyntaxSpans(displayedText()) : QList<GVSyntaxSpan>{};
    applyFormats();
}

void GVCodeTextView::applyFormats(qsizetype touchedFrom, qsizetype touchedTo)
{
    m_formats.apply({&m_pieces, &m_syntax, &m_marks, m_underline}, touchedFrom, touchedTo);
}

// Runs for each change to the document, with the edited range in document positions. The piece map
// is rebuilt first, since displayedText and the offsets behind the formats are read through it.
// Changes made by loadDisplay return early, which leaves refreshing to its caller.
void GVCodeTextView::documentChanged(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (m_formats.isApplying() || m_loading)
        return;
    if (m_holdsPieces)
        m_pieces.rebuild(*document());
    // The document is told before its layout, so switching here spares the new text the slow wrap.
    if (wordWrapMode() != QTextOption::WrapAnywhere) {
        // Only the blocks the edit touched can have become long, so only they are measured, the
        // last one included. The switch goes one way here: word wrapping returns with the next
        // loadDisplay, not when a long line is shortened.
        const QTextBlock last = document()->findBlock(position + added);
        for (QTextBlock block = document()->findBlock(position); block.isValid(); block = block.next()) {
            if (block.length() > LongLineLimit) {
                fitWrapping(true);
                break;
            }
            if (block == last)
                break;
        }
    }
    // The end block is exclusive, hence next(); after the document's last block that is an invalid
    // block, and the loop then stops on its own validity check.
    if (wordWrapMode() == QTextOption::WrapAnywhere)
        keepLongLinesShaped(document()->findBlock(position), document()->findBlock(position + added).next());
    // The same steps as refreshLines, except that the text is built once for both uses and the
    // edited range is passed on, so those blocks get their formats again even when nothing about
    // them seems to differ.
    const QString text = displayedText();
    m_lineOffsets = GVLineOffsets(text);
    numberLines(m_lineOffsets.size());
    m_syntax = m_jsonSyntax ? GVJSONSyntaxSpans(text) : QList<GVSyntaxSpan>{};
    applyFormats(position, position + added);
    m_gutter->update();
    Q_EMIT edited();
}

// Rebuilds the display copy from the full content and the set of closed lines. The document is
// replaced as a whole, so every displayed offset held elsewhere is out of date afterwards.
void GVCodeTextView::renderFolds()
{
    const GVFoldedText folded =
        GVRenderFolds(m_fullContent.value_or(QString()), m_foldRanges, m_collapsedLines, m_foldingEnabled);
    loadDisplay(folded.displayed);
    refreshLines();
    m_sourceLineNumbers = folded.sourceLineNumbers;
    fitGutter();
}

void GVCodeTextView::keepLongLinesShaped(QTextBlock from, const QTextBlock &to)
{
    // A layout drops its shaped glyphs once laid out unless told to keep them, and then shapes the
    // whole line again for every paint and cursor blink: for a line of megabytes that is a large
    // share of a core. Long lines keep them.
    for (; from.isValid() && from != to; from = from.next()) {
        if (from.length() > LongLineLimit)
            from.layout()->setCacheEnabled(true);
    }
}

void GVCodeTextView::numberLines(qsizetype count)
{
    m_sourceLineNumbers.resize(count);
    for (qsizetype i = 0; i < count; ++i)
        m_sourceLineNumbers[i] = i + 1;
    fitGutter();
}

void GVCodeTextView::fitGutter()
{
    // Numbers grow to the left of their fixed right edge; the fold zone and the text move right by
    // as much as the widest number would otherwise cross the gutter's left edge.
    const qsizetype largest = m_sourceLineNumbers.isEmpty() ? 1 : m_sourceLineNumbers.constLast();
    // Numbers ascend, so the last is the widest in digits; a row of eights of the same length
    // stands for it, so the width changes only with the digit count.
    const qreal digitsWidth = QFontMetricsF(codeFont(kNumberFontSize))
                                  .horizontalAdvance(QString(QString::number(largest).size(), u'8'));
    // Digits measuring 31.2 pixels round up to 32 and give a growth of 5, making the gutter 49
    // wide; anything up to 27 gives 0.
    const int growth = qMax(0, int(std::ceil(digitsWidth)) - kNumberRight);
    // This is reached on every edit, and the early return keeps margins and gutter geometry alone
    // until the growth really changes.
    if (growth == m_gutterGrowth)
        return;
    m_gutterGrowth = growth;
    setViewportMargins(gutterWidth(), 0, 0, 0);
    const QRect area = contentsRect();
    m_gutter->setGeometry(area.left(), area.top(), gutterWidth(), area.height());
}

void GVCodeTextView::fitWrapping(bool hasLongLine)
{
    setWordWrapMode(hasLongLine ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// Puts a display text into the document, in pieces when it holds a long line. The text as read
// back through displayedText is the same either way; only the block structure differs. Formats,
// offsets and numbers are left to the caller.
void GVCodeTextView::loadDisplay(const QString &displayed)
{
    const QStringView longLine = GVLinePieces::firstLongLine(displayed, LongLineLimit);
    m_holdsPieces = !longLine.isEmpty();
    // Set before the text goes in, so a long line is never laid out with the slow word wrapping.
    fitWrapping(m_holdsPieces);
    const int scroll = verticalScrollBar()->value();
    // Stays set through markPieces as well, because changing block formats also reaches
    // documentChanged, which would otherwise emit edited for a load.
    m_loading = true;
    if (m_holdsPieces) {
        m_pieceColumns = columnsPerRow(longLine);
        const GVLinePieces::Cut cut = GVLinePieces::cutLongLines(displayed, LongLineLimit, m_pieceColumns);
        setPlainText(cut.text);
        markPieces(cut.continuations);
        // The map is read from the document, so it is built only once the text is in and the
        // continuation blocks are marked.
        m_pieces.rebuild(*document());
    } else {
        setPlainText(displayed);
        m_pieces.clear();
    }
    m_loading = false;
    verticalScrollBar()->setValue(scroll);
}

void GVCodeTextView::markPieces(const QList<int> &continuations)
{
    // Outside the undo history: loading is no step the user can undo.
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    // One edit block joins the format changes into a single notification instead of one for each
    // piece.
    cursor.beginEditBlock();
    const QTextBlockFormat format = GVLinePieces::continuationFormat();
    for (const int number : continuations) {
        cursor.setPosition(document()->findBlockByNumber(number).position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(true);
}

// Counts how many characters of the sample fit on one visual line by laying out a single row of
// it. Returns 0 when there is no usable width, which m_pieceColumns then keeps as unknown.
qsizetype GVCodeTextView::columnsPerRow(QStringView sample) const
{
    // The width a block is laid out in, with room for the scroll bar the long line brings, read
    // from the view's own size: a hidden view lays out its viewport only once shown.
    qreal width = contentsRect().width() - gutterWidth() - 2 * document()->documentMargin();
    // Transient scroll bars float over the text and take no width. With contents 800 wide, a
    // gutter of 44, margins of 8 on both sides and a bar of 14, 726 pixels remain.
    if (!style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (width <= 0)
        return 0;
    // Only the first row is wanted, so the sample is capped; shaping a line of megabytes for it
    // would be wasted work.
    QTextLayout probe(sample.first(qMin(sample.size(), 2 * GVLinePieces::Length)).toString(), font());
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    probe.setTextOption(option);
    probe.beginLayout();
    QTextLine row = probe.createLine();
    row.setLineWidth(width);
    probe.endLayout();
    return row.textLength();
}

// Takes a zero-based source line, the key of both m_foldRanges and m_collapsedLines. A line that
// starts no fold is ignored.
void GVCodeTextView::toggleFoldAtLine(qsizetype sourceLine)
{
    if (!m_foldingEnabled || !m_foldRanges.contains(sourceLine))
        return;
    Analytics::reportFeature(u"json_fold_toggled"_s);
    // remove() returns true when the line was closed, which opens it; otherwise it is added and so
    // closed.
    if (!m_collapsedLines.remove(sourceLine))
        m_collapsedLines.insert(sourceLine);
    // The display is rebuilt before the signal, so a listener that searches the displayed text
    // already sees the new one.
    renderFolds();
    Q_EMIT foldToggled();
}

// Emits no foldToggled, although displayed offsets change: a caller that keeps marks or matches
// has to refresh them itself. The same holds for collapseAll.
void GVCodeTextView::expandAll()
{
    m_collapsedLines.clear();
    renderFolds();
}

void GVCodeTextView::collapseAll()
{
    // Nested ranges are closed too, so opening an outer block afterwards shows its inner blocks
    // still closed.
    for (auto it = m_foldRanges.cbegin(); it != m_foldRanges.cend(); ++it)
        m_collapsedLines.insert(it.key());
    renderFolds();
}

void GVCodeTextView::highlightLines(const QList<qsizetype> &displayLines, const QColor &color)
{
    m_changedLines = QSet<qsizetype>(displayLines.cbegin(), displayLines.cend());
    m_changeColor = color;
    viewport()->update();
}

// Clearing an underline that is not there is common, as each invalidation does it, and the
// comparison spares walking through the formats for that.
void GVCodeTextView::setUnderline(std::optional<qsizetype> offset)
{
    if (offset == m_underline)
        return;
    m_underline = offset;
    applyFormats();
}

void GVCodeTextView::setMarks(const QList<GVTextRange> &marks)
{
    if (marks.isEmpty() && m_marks.isEmpty())
        return;
    m_marks = marks;
    applyFormats();
}

// A display line can span several blocks, so its first block is looked up through the piece map. A
// line beyond the document gets a rectangle at the top of the viewport instead.
QRectF GVCodeTextView::rectForLine(qsizetype displayLine) const
{
    const QTextBlock block = document()->findBlockByNumber(m_pieces.firstBlockOfLine(displayLine));
    if (!block.isValid())
        return QRectF(0, 0, viewport()->width(), 17);
    return firstLineRect(block);
}

QRectF GVCodeTextView::firstLineRect(const QTextBlock &block) const
{
    // Asking for the geometry lays the block out if needed, so this precedes the look at the
    // layout's lines.
    const QRectF bounds = blockBoundingGeometry(block).translated(contentOffset());
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return QRectF(0, bounds.top(), viewport()->width(), bounds.height());
    const QTextLine line = layout->lineAt(0);
    return QRectF(bounds.left() + line.x(), bounds.top() + line.y(), line.width(), line.height());
}

// Text still being composed by an input method lives in the layout's preedit area and not in the
// document, so it has to be asked for there.
bool GVCodeTextView::isComposing() const
{
    const QTextLayout *layout = textCursor().block().layout();
    return layout && !layout->preeditAreaText().isEmpty();
}

void GVCodeTextView::resizeEvent(QResizeEvent *event)
{
    // Qt keeps the first visual line in sight by its number, which at another width is other text;
    // the pieces cut again are scrolled back to the text that was in sight.
    const bool refit = piecesMayFollowWidth();
    // Taken before the base class resizes, and as a text offset, because document positions no
    // longer match once the pieces are cut anew.
    const qsizetype top = refit ? m_pieces.textOffset(cursorForPosition(QPoint(0, 0)).position()) : 0;
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    m_gutter->setGeometry(area.left(), area.top(), gutterWidth(), area.height());
    if (refit)
        fitPiecesToWidth(top);
}

bool GVCodeTextView::piecesMayFollowWidth() const
{
    // Cutting again moves the borders, which the positions in an undo history would not follow.
    return m_holdsPieces && !m_loading && !document()->isUndoAvailable() && !document()->isRedoAvailable();
}

void GVCodeTextView::fitPiecesToWidth(qsizetype top)
{
    const QString text = displayedText();
    // Most small resizes leave the number of characters per row as it was, and the pieces then
    // still fit.
    if (columnsPerRow(GVLinePieces::firstLongLine(text, LongLineLimit)) == m_pieceColumns)
        return;
    const QTextCursor cursor = textCursor();
    // Each piece border before a character adds one document position. Offset 2500 in a single
    // line lies at position 2503 when cut every 800 characters and at 2502 when cut every 1000, so
    // the selection is carried over as text offsets.
    const qsizetype anchor = m_pieces.textOffset(cursor.anchor());
    const qsizetype position = m_pieces.textOffset(cursor.position());
    loadDisplay(text);
    // The text is unchanged, so line offsets, syntax spans and marks still hold; only the new
    // blocks lack their formats.
    applyFormats();
    QTextCursor restored(document());
    // Anchor first, then the position with KeepAnchor, so a selection made backwards stays
    // backwards.
    restored.setPosition(documentPosition(anchor));
    restored.setPosition(documentPosition(position), QTextCursor::KeepAnchor);
    setTextCursor(restored);
    // The scroll bar counts visual lines, so the block of the text that was in sight is laid out
    // before its line is counted.
    const int topPosition = documentPosition(top);
    const QTextBlock block = document()->findBlock(topPosition);
    blockBoundingGeometry(block);
    const QTextLine row = block.layout()->lineForTextPosition(topPosition - block.position());
    verticalScrollBar()->setValue(block.firstLineNumber() + (row.isValid() ? row.lineNumber() : 0));
}

void GVCodeTextView::paintEvent(QPaintEvent *event)
{
    const QRect area = event->rect();
    const QPointF offset = contentOffset();
    // The braces matter: this painter must end before the base class opens its own on the same
    // viewport.
    if (!m_changedLines.isEmpty()) {
        // Under the text, so highlighted lines stay readable; as wide as the view and as tall as
        // every visual line of a wrapped line.
        QPainter painter(viewport());
        QColor band = m_changeColor;
        band.setAlphaF(0.14f);
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            const QRectF bounds = blockBoundingGeometry(block).translated(offset);
            if (bounds.top() > area.bottom())
                break;
            if (bounds.bottom() >= area.top() &&
                m_changedLines.contains(m_pieces.lineOfBlock(block.blockNumber())))
                painter.fillRect(QRectF(0, bounds.top(), viewport()->width(), bounds.height()), band);
        }
    }
    QPlainTextEdit::paintEvent(event);
    if (!m_showsGuides)
        return;
    QPainter painter(viewport());
    QColor guide = GVCodeColors::separator().resolved(this);
    guide.setAlphaF(guide.alphaF() * 0.65f * 2);
    painter.setPen(QPen(guide, 1));
    const qreal space = QFontMetricsF(font()).horizontalAdvance(u' ');
    const qreal left = offset.x() + document()->documentMargin();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingGeometry(block).translated(offset);
        if (bounds.top() > area.bottom())
            break;
        // Spaces at the start of a continuation piece come from the middle of a line and are no
        // indentation, so such blocks get no guides.
        if (bounds.bottom() < area.top() || GVLinePieces::continuesLine(block))
            continue;
        const qsizetype spaces = leadingSpaces(block);
        // One guide per two leading spaces: six spaces give guides at columns 0, 2 and 4. The half
        // pixel added to x centres the one-pixel line on a pixel column, so it is not smeared over
        // two.
        for (qsizetype column = 0; column < spaces; column += 2) {
            const qreal x = std::round(left + column * space) + 0.5;
            painter.drawLine(QPointF(x, bounds.top()), QPointF(x, bounds.bottom()));
        }
    }
}

// Walks the visible blocks like paintEvent. The gutter's top is level with the viewport's, so
// vertical block coordinates apply to both unchanged. Continuation pieces are skipped, which
// leaves one number per line.
void GVCodeTextView::paintGutter(QPaintEvent *event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), viewport()->palette().base());
    if (!m_showsLineNumbers && !m_foldingEnabled)
        return;
    const QFont gutterFont = codeFont(kNumberFontSize);
    painter.setFont(gutterFont);
    painter.setPen(GVTheme::secondaryLabel().resolved(this));
    const int lineHeight = QFontMetrics(gutterFont).height();
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingGeometry(block).translated(offset);
        if (bounds.top() > event->rect().bottom())
            break;
        if (bounds.bottom() < event->rect().top() || GVLinePieces::continuesLine(block))
            continue;
        const qsizetype index = m_pieces.lineOfBlock(block.blockNumber());
        const qsizetype number = index < m_sourceLineNumbers.size() ? m_sourceLineNumbers[index] : index + 1;
        const qreal top = firstLineRect(block).top();
        if (m_showsLineNumbers) {
            painter.drawText(QRectF(0, top + 1, kNumberRight + m_gutterGrowth, lineHeight),
                             Qt::AlignRight | Qt::AlignTop, QString::number(number));
        }
        // Printed numbers start at 1 and fold keys at 0, so the line shown as 12 is looked up as
        // 11.
        if (m_foldingEnabled && m_foldRanges.contains(number - 1)) {
            const QString arrow = m_collapsedLines.contains(number - 1) ? u"▸"_s : u"▾"_s;
            painter.drawText(QRectF(kArrowLeft + m_gutterGrowth, top, GutterWidth - kArrowLeft, lineHeight),
                             Qt::AlignLeft | Qt::AlignTop, arrow);
        }
    }
}

// Takes a click in gutter coordinates; without growth the fold zone spans x from 28 to 43.
void GVCodeTextView::gutterClicked(const QPoint &position)
{
    if (!m_foldingEnabled || position.x() < FoldZoneStart + m_gutterGrowth || position.x() >= gutterWidth())
        return;
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingGeometry(block).translated(offset);
        if (bounds.top() > position.y())
            return;
        if (position.y() < bounds.bottom()) {
            // Every piece of a long line maps to the same display line, so a click beside a
            // wrapped row or a later piece still toggles that line's fold.
            const qsizetype index = m_pieces.lineOfBlock(block.blockNumber());
            if (index < m_sourceLineNumbers.size())
                toggleFoldAtLine(m_sourceLineNumbers[index] - 1);
            return;
        }
    }
}

void GVCodeTextView::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // The colours are resolved for a given appearance and stored, so a palette change has to
        // fetch them again before the formats are applied.
        updateColors();
        applyFormats();
        m_gutter->update();
    }
}

void GVCodeTextView::updateColors()
{
    QColor mark = GVCodeColors::yellow().resolved(this);
    mark.setAlphaF(0.45f);
    // Filled by position in the order key, string, value, mark, underline; all are QColor, so a
    // swapped pair would still compile.
    m_formats.setColors({GVCodeColors::blue().resolved(this), GVCodeColors::green().resolved(this),
                         GVCodeColors::purple().resolved(this), mark, GVCodeColors::red().resolved(this)});
}

QMimeData *GVCodeTextView::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    // characterCount includes the final block separator: "abc" counts 4, and a selection of all of
    // it ends at 3.
    const bool everything =
        cursor.selectionStart() == 0 && cursor.selectionEnd() == document()->characterCount() - 1;
    // Copying everything while blocks are closed yields the unfolded source; a partial selection
    // copies just what is displayed.
    if (m_foldingEnabled && !m_collapsedLines.isEmpty() && everything) {
        auto *data = new QMimeData;
        data->setText(sourceText());
        return data;
    }
    if (!m_pieces.isEmpty()) {
        // Qt's copy would put a line break between the pieces.
        const qsizetype start = m_pieces.textOffset(cursor.selectionStart());
        const qsizetype end = m_pieces.textOffset(cursor.selectionEnd());
        auto *data = new QMimeData;
        data->setText(displayedText().mid(start, end - start));
        return data;
    }
    return QPlainTextEdit::createMimeDataFromSelection();
}

// Leaves ordinary pastes to Qt. Once the document holds pieces, short texts take the route below
// too, so that they are inserted with the pieces in mind.
void GVCodeTextView::insertFromMimeData(const QMimeData *source)
{
    const QString text = source->hasText() ? source->text() : QString();
    const bool longLine = !GVLinePieces::firstLongLine(text, LongLineLimit).isEmpty();
    if (isReadOnly() || text.isEmpty() || (!m_holdsPieces && !longLine)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    if (longLine)
        fitWrapping(true);
    // Set before inserting, because documentChanged runs during the insertion and rebuilds the
    // piece map only when this is true.
    m_holdsPieces = true;
    QTextCursor cursor = textCursor();
    GVLinePieces::insert(cursor, text, LongLineLimit, columnsPerRow(text));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void GVCodeTextView::keyPressEvent(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    // Keys are first offered to GVLinePieces, which is also told whether editing is allowed; those
    // it does not handle, and all keys in a document without pieces, behave as Qt defines.
    if (!m_pieces.isEmpty() && GVLinePieces::handleKey(cursor, *event, !isReadOnly())) {
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace gorvina

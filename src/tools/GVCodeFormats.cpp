/*
 * Colours a text document by setting format ranges on the block layouts, leaving the text and its
 * undo history alone. For each block, apply() gathers the syntax, mark and underline runs that
 * fall inside it and compares them with the runs stored on the block from last time. Only blocks
 * that differ, were touched or need new colours are formatted again.
 */
#include "GVCodeFormats.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace gorvina {

namespace {

// The values index the formats array in apply(), so a new style needs an entry there and a larger
// array.
enum Style : quint8 { KeyStyle, StringStyle, ValueStyle, MarkStyle, UnderlineStyle };

struct Run
{
    int start;
    int length;
    Style style;
    bool operator==(const Run &) const = default;
};

// Keeps the runs last set on a block. The block owns this object and deletes it.
class AppliedRuns : public QTextBlockUserData
{
public:
    QList<Run> runs;
};

Style styleFor(GVSyntaxKind kind)
{
    switch (kind) {
    case GVSyntaxKind::Key:
        return KeyStyle;
    case GVSyntaxKind::String:
        return StringStyle;
    case GVSyntaxKind::Value:
        break;
    }
    return ValueStyle;
}

// Walks a sorted list of whole-text ranges block by block; a range may cover several blocks.
template <typename Range, typename Emit>
void clip(const QList<Range> *ranges, qsizetype &cursor, qsizetype blockStart, qsizetype blockEnd, Emit emit)
{
    if (!ranges)
        return;
    // Only ranges ending at or before the block are passed for good, so one that reaches into the
    // next block is found again there. Blocks must therefore be visited in ascending order.
    while (cursor < ranges->size() && (*ranges)[cursor].start + (*ranges)[cursor].length <= blockStart)
        ++cursor;
    for (qsizetype i = cursor; i < ranges->size(); ++i) {
        const Range &range = (*ranges)[i];
        if (range.start >= blockEnd)
            break;
        // A range from 8 to 20 gives the block at 0 to 10 offset 8 and length 2, and the block at
        // 10 to 25 offset 0 and length 10.
        const qsizetype from = qMax(range.start, blockStart);
        const qsizetype to = qMin(range.start + range.length, blockEnd);
        if (to > from)
            emit(range, int(from - blockStart), int(to - from));
    }
}

} // namespace

void GVCodeFormats::setColors(const Colors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    m_colorsChanged = true;
}

void GVCodeFormats::apply(const Inputs &inputs, qsizetype touchedFrom, qsizetype touchedTo)
{
    QTextCharFormat formats[5];
    formats[KeyStyle].setForeground(m_colors.key);
    formats[StringStyle].setForeground(m_colors.string);
    formats[ValueStyle].setForeground(m_colors.value);
    formats[MarkStyle].setBackground(m_colors.mark);
    formats[UnderlineStyle].setUnderlineStyle(QTextCharFormat::SingleUnderline);
    formats[UnderlineStyle].setUnderlineColor(m_colors.underline);

    // Stored runs name styles, not colours, so after a colour change they would compare equal and
    // every block has to be redone.
    const bool all = m_colorsChanged;
    m_colorsChanged = false;
    m_applying = true;
    qsizetype syntaxCursor = 0;
    qsizetype markCursor = 0;
    QList<Run> runs;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const qsizetype position = block.position();
        // Ranges count in whole-text offsets; pieces, when given, translates the block's document
        // position into one.
        const qsizetype start = inputs.pieces ? inputs.pieces->textOffset(position) : position;
        const qsizetype end = start + block.length();
        runs.clear();
        clip(inputs.syntax, syntaxCursor, start, end, [&](const GVSyntaxSpan &span, int from, int length) {
            runs.append({from, length, styleFor(span.kind)});
        });
        clip(inputs.marks, markCursor, start, end, [&](const GVTextRange &, int from, int length) {
            runs.append({from, length, MarkStyle});
        });
        // The block length includes its separator, and end - 1 keeps the underline off it.
        if (inputs.underline && *inputs.underline >= start && *inputs.underline < end - 1)
            runs.append({int(*inputs.underline - start), 1, UnderlineStyle});

        // The cast relies on no other code storing its own user data on these blocks.
        auto *applied = static_cast<AppliedRuns *>(block.userData());
        const bool touched =
            touchedFrom >= 0 && position + block.length() > touchedFrom && position <= touchedTo;
        // A block without stored runs has never been formatted, so it can be skipped only if it
        // needs none now. A negative touchedFrom means no block was touched.
        if (!all && !touched && (applied ? applied->runs == runs : runs.isEmpty()))
            continue;
        if (!applied) {
            applied = new AppliedRuns;
            block.setUserData(applied);
        }
        applied->runs = runs;
        QList<QTextLayout::FormatRange> ranges;
        ranges.reserve(runs.size());
        for (const Run &run : std::as_const(runs))
            ranges.append({run.start, run.length, formats[run.style]});
        QTextLayout *layout = block.layout();
        // Setting formats drops the layout's lines without asking for a repaint, so whether the
        // block was laid out is read first.
        const bool laidOut = layout->lineCount() > 0;
        layout->setFormats(ranges);
        // Marking a block dirty lays it out again at once and repaints it; a block never laid out
        // (most of a large text that was just loaded) takes its formats when it is first shown.
        if (laidOut)
            m_document->markContentsDirty(int(position), int(block.length()));
    }
    m_applying = false;
}

} // namespace gorvina

/*
 * Splits very long lines into several text blocks and hides those splits from the user. A block
 * that continues the line before it carries a property in its block format, and that mark is the
 * only thing telling a split from a real line break. Text is cut on insertion or ahead of it, key
 * handling steps over the splits, and the piece map converts positions, line numbers and text
 * between the document with its splits and the text without them. The map is a snapshot and has to
 * be rebuilt after the document changes.
 */
#include "GVLinePieces.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVarLengthArray>

#include <algorithm>

namespace gorvina {

namespace {

constexpr int kContinuesLine = QTextFormat::UserProperty;
constexpr char16_t kFrameStart = u'\xFDD0';
constexpr char16_t kFrameEnd = u'\xFDD1';

// The lines of a text as Qt splits inserted text into blocks: at a line feed, a carriage return
// (with or without a line feed after it), a paragraph separator and the marks of a frame's start
// and end.
template <typename Line> void forEachLine(QStringView text, Line line)
{
    // "a\r\nb" gives "a" with true, then "b" with false. The final call is made even for an empty
    // rest, so a text ending in a break reports an empty last line and an empty text reports one
    // line.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator && c != kFrameStart && c != kFrameEnd)
            continue;
        line(text.sliced(start, i - start), true);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    line(text.sliced(start), false);
}

// True where the character before the cursor is a split and not part of the text.
bool atPieceStart(const QTextCursor &cursor)
{
    return cursor.atBlockStart() && GVLinePieces::continuesLine(cursor.block());
}

// The counterpart at the other side of a split; the last block has no valid next one and so no
// mark.
bool atPieceEnd(const QTextCursor &cursor)
{
    return cursor.atBlockEnd() && GVLinePieces::continuesLine(cursor.block().next());
}

} // namespace

bool GVLinePieces::continuesLine(const QTextBlock &block)
{
    return block.blockFormat().boolProperty(kContinuesLine);
}

QTextBlockFormat GVLinePieces::continuationFormat()
{
    QTextBlockFormat format;
    format.setProperty(kContinuesLine, true);
    return format;
}

// The lengths add up to the line, and an empty line still gives one piece of length 0. A usable
// column count rounds the step down to whole rows: if Length were 1000, 80 columns would give 960.
QList<qsizetype> GVLinePieces::cut(QStringView line, qsizetype columns)
{
    const qsizetype step = columns > 0 && columns <= Length ? Length / columns * columns : Length;
    QList<qsizetype> lengths;
    qsizetype start = 0;
    while (line.size() - start > step) {
        qsizetype end = start + step;
        // Keeps a surrogate pair together by leaving its high half to the next piece.
        if (line[end].isLowSurrogate() && line[end - 1].isHighSurrogate())
            --end;
        lengths.append(end - start);
        start = end;
    }
    lengths.append(line.size() - start);
    return lengths;
}

QStringView GVLinePieces::firstLongLine(QStringView text, qsizetype longerThan)
{
    QStringView found;
    forEachLine(text, [&](QStringView line, bool) {
        // Only the first match is kept. The result is a view into text and is valid no longer than
        // that is.
        if (found.isEmpty() && line.size() > longerThan)
            found = line;
    });
    return found;
}

// Builds text ready to be set in one go, plus the numbers of the blocks that need the mark
// afterwards. With a short line followed by one cut in three, the blocks are 0 to 3 and the
// continuations are 2 and 3.
GVLinePieces::Cut GVLinePieces::cutLongLines(QStringView text, qsizetype longerThan, qsizetype columns)
{
    Cut result;
    result.text.reserve(text.size() + text.size() / Length + 1);
    int block = 0;
    forEachLine(text, [&](QStringView line, bool broken) {
        if (line.size() > longerThan) {
            qsizetype start = 0;
            for (const qsizetype length : cut(line, columns)) {
                if (start > 0) {
                    result.text.append(u'\n');
                    result.continuations.append(++block);
                }
                result.text.append(line.sliced(start, length));
                start += length;
            }
        } else {
            result.text.append(line);
        }
        if (broken) {
            result.text.append(u'\n');
            ++block;
        }
    });
    return result;
}

// The edit block makes the removal and the insertions a single undo step.
void GVLinePieces::insert(QTextCursor &cursor, QStringView text, qsizetype longerThan, qsizetype columns)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    forEachLine(text, [&](QStringView line, bool broken) {
        const QList<qsizetype> lengths = line.size() > longerThan ? cut(line, columns) : QList{line.size()};
        qsizetype start = 0;
        for (const qsizetype length : lengths) {
            if (start > 0)
                cursor.insertBlock(continuationFormat());
            cursor.insertText(line.sliced(start, length).toString());
            start += length;
        }
        // The explicit empty format matters: without one a new block copies the format of the
        // current block, and a real line would be marked as a continuation.
        if (broken)
            cursor.insertBlock(QTextBlockFormat());
    });
    cursor.endEditBlock();
}

// Returns true if the key was dealt with here; on false nothing was changed and the key is left to
// the caller.
bool GVLinePieces::handleKey(QTextCursor &cursor, const QKeyEvent &event, bool editable)
{
    const bool plain = !(event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (editable && event.matches(QKeySequence::InsertParagraphSeparator)) {
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        // A plain format again, so that Return pressed inside a continuation starts a real line.
        cursor.insertBlock(QTextBlockFormat());
        cursor.endEditBlock();
        return true;
    }
    if (editable && event.key() == Qt::Key_Backspace && plain && !cursor.hasSelection() &&
        atPieceStart(cursor)) {
        // With pieces "abc" and "def" and the cursor before d, this moves it behind c, and the
        // deletion then takes c instead of the split. It loops because a piece may be empty.
        while (atPieceStart(cursor))
            cursor.movePosition(QTextCursor::PreviousCharacter);
        cursor.deletePreviousChar();
        return true;
    }
    if (editable && event.matches(QKeySequence::Delete) && !cursor.hasSelection() && atPieceEnd(cursor)) {
        // The mirror case: from behind c the cursor goes before d, and d is deleted.
        while (atPieceEnd(cursor))
            cursor.movePosition(QTextCursor::NextCharacter);
        cursor.deleteChar();
        return true;
    }
    const bool select =
        event.matches(QKeySequence::SelectPreviousChar) || event.matches(QKeySequence::SelectNextChar);
    const QTextCursor::MoveMode mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    // A plain move with a selection present is not handled here, so it falls through to false.
    if ((select || !cursor.hasSelection()) &&
        (event.matches(QKeySequence::MoveToPreviousChar) ||
         event.matches(QKeySequence::SelectPreviousChar)) &&
        atPieceStart(cursor)) {
        // The split is crossed first and the real character after it, so one key press moves by
        // one visible character. The mode keeps the anchor when selecting.
        while (atPieceStart(cursor))
            cursor.movePosition(QTextCursor::PreviousCharacter, mode);
        cursor.movePosition(QTextCursor::PreviousCharacter, mode);
        return true;
    }
    if ((select || !cursor.hasSelection()) &&
        (event.matches(QKeySequence::MoveToNextChar) || event.matches(QKeySequence::SelectNextChar)) &&
        atPieceEnd(cursor)) {
        while (atPieceEnd(cursor))
            cursor.movePosition(QTextCursor::NextCharacter, mode);
        cursor.movePosition(QTextCursor::NextCharacter, mode);
        return true;
    }
    return false;
}

void GVPieceMap::clear()
{
    m_separators.clear();
    m_offsets.clear();
    m_blocks.clear();
}

// Fills three parallel lists, one entry per continuation block in ascending order, which the
// binary searches below depend on. For "abc", "def", "gh" as one line they hold separators 3 and
// 7, offsets 3 and 6, blocks 1 and 2.
void GVPieceMap::rebuild(const QTextDocument &document)
{
    clear();
    // Blocks of equal formats share one index into the document's formats, and a text holds only
    // a few formats, so each is read once instead of once per block (a 20,000-line text would
    // otherwise cost milliseconds on every keystroke).
    QVarLengthArray<std::pair<int, bool>, 4> known;
    const auto continues = [&known](const QTextBlock &block) {
        const int index = block.blockFormatIndex();
        for (const auto &[formatIndex, continuation] : known) {
            if (formatIndex == index)
                return continuation;
        }
        known.append({index, GVLinePieces::continuesLine(block)});
        return known.back().second;
    };
    // Starts at the second block, since the first has no separator before it.
    for (QTextBlock block = document.begin().next(); block.isValid(); block = block.next()) {
        if (!continues(block))
            continue;
        const qsizetype separator = block.position() - 1;
        // Must come before the separator is appended: the size is then the number of earlier
        // splits, which the text does not contain.
        m_offsets.append(separator - m_separators.size());
        m_separators.append(separator);
        m_blocks.append(block.blockNumber());
    }
}

// Subtracts the separators lying before the position. In the example 3 and 4, the two sides of the
// first split, both give 3.
qsizetype GVPieceMap::textOffset(qsizetype documentPosition) const
{
    const auto before = std::lower_bound(m_separators.cbegin(), m_separators.cend(), documentPosition);
    return documentPosition - (before - m_separators.cbegin());
}

// An offset right at a split goes to the start of the later piece: 3 gives 3 + 1 = 4, while 2
// stays 2.
qsizetype GVPieceMap::documentPosition(qsizetype textOffset) const
{
    const auto upTo = std::upper_bound(m_offsets.cbegin(), m_offsets.cend(), textOffset);
    return textOffset + (upTo - m_offsets.cbegin());
}

qsizetype GVPieceMap::lineOfBlock(int blockNumber) const
{
    const auto upTo = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), blockNumber);
    return blockNumber - (upTo - m_blocks.cbegin());
}

int GVPieceMap::firstBlockOfLine(qsizetype line) const
{
    // The j-th piece (counted from 0) lies on line blocks[j] - j - 1, which never decreases with j;
    // the line starts after every piece of the lines before it.
    qsizetype low = 0;
    qsizetype high = m_blocks.size();
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (m_blocks[middle] - middle - 1 < line)
            low = middle + 1;
        else
            high = middle;
    }
    return int(line + low);
}

// The document must be unchanged since rebuild, because the stored separators are used as indices
// into its raw text.
QString GVPieceMap::text(const QTextDocument &document) const
{
    // The raw text keeps every character (toPlainText would turn no-break spaces into spaces) and
    // ends each block with U+2029.
    const QString raw = document.toRawText();
    QString text;
    text.reserve(raw.size() - m_separators.size());
    qsizetype from = 0;
    for (const qsizetype separator : m_separators) {
        text.append(QStringView(raw).sliced(from, separator - from));
        from = separator + 1;
    }
    text.append(QStringView(raw).sliced(from));
    // The splits are already gone, so the separators that remain are real line breaks.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace gorvina

#pragma once

#include <QList>
#include <QString>
#include <QTextBlockFormat>

class QKeyEvent;
class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace gorvina {

// Qt lays out a whole block again for every change to it, so a line of megabytes held in one block
// costs a large share of a second per keystroke. The code view holds such a line as several blocks,
// its pieces; a block that continues the line of the block before it carries a mark in its block
// format. The mark is part of the document, so undo and redo bring it back with the text.
namespace GVLinePieces {

// Lines longer than this are cut into pieces of at most this many characters.
inline constexpr qsizetype Length = 8192;

bool continuesLine(const QTextBlock &block);
QTextBlockFormat continuationFormat();

// Where `line` is cut, as the lengths of its pieces: each a multiple of `columns` (the characters
// one visual line holds, 0 when unknown) so that, at this width, every piece ends at the end of a
// visual line and the pieces read as one wrapped line; a pair of surrogates is never parted.
QList<qsizetype> cut(QStringView line, qsizetype columns);

// The first line longer than `longerThan` characters, or an empty view.
QStringView firstLongLine(QStringView text, qsizetype longerThan);

// A text as the document holds it: every line longer than `longerThan` cut into pieces, with the
// numbers of the blocks that continue a line.
struct Cut
{
    QString text;
    QList<int> continuations;
};
Cut cutLongLines(QStringView text, qsizetype longerThan, qsizetype columns);

// Inserts `text` at the cursor, in place of its selection, as one edit: each line break starts a
// line of its own (Qt would give a new block the format of the block it splits, which may mark a
// piece) and lines longer than `longerThan` go in as pieces.
void insert(QTextCursor &cursor, QStringView text, qsizetype longerThan, qsizetype columns);

// Backspace, Delete, Return and the arrow keys do in pieces what they do in one line: none of them
// stops at, or only deletes, the border between two pieces. True when the key was handled here.
bool handleKey(QTextCursor &cursor, const QKeyEvent &event, bool editable);

} // namespace GVLinePieces

// Between the positions in a code view's document and the offsets in the text it shows, which has
// no separator between the pieces of a line; also from blocks to the text's lines.
class GVPieceMap
{
public:
    // Reads where the pieces are; walks every block, so only for documents that may hold pieces.
    void rebuild(const QTextDocument &document);
    void clear();
    bool isEmpty() const { return m_separators.isEmpty(); }

    qsizetype textOffset(qsizetype documentPosition) const;
    // At a border between pieces, the start of the later piece.
    qsizetype documentPosition(qsizetype textOffset) const;
    qsizetype lineOfBlock(int blockNumber) const;
    int firstBlockOfLine(qsizetype line) const;

    // The document's text with line feeds between lines and nothing between pieces.
    QString text(const QTextDocument &document) const;

private:
    // Per separator in front of a piece, in document order: its position, the text offset it
    // stands at, and the number of the block after it.
    QList<qsizetype> m_separators;
    QList<qsizetype> m_offsets;
    QList<int> m_blocks;
};

} // namespace gorvina

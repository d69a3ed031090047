/*
 * Compares or writes the history's JSON array straight from its encoded records, so the brackets
 * and commas added here must match in both functions.
 */
#include "HistoryFileBytes.h"

#include "PrivateFiles.h"

#include <QSaveFile>

namespace gorvina {

bool HistoryFileBytes::equal(const QByteArray &bytes, const QList<QByteArray> &records)
{
    QByteArrayView rest(bytes);
    if (!rest.startsWith('['))
        return false;
    rest = rest.sliced(1);
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0) {
            if (!rest.startsWith(','))
                return false;
            rest = rest.sliced(1);
        }
        if (!rest.startsWith(records[i]))
            return false;
        rest = rest.sliced(records[i].size());
    }
    // With no records only "[]" matches, and even a trailing newline makes the bytes unequal.
    return rest == QByteArrayView("]");
}

bool HistoryFileBytes::writeAtomically(const QString &path, const QList<QByteArray> &records, QString *error)
{
    constexpr qsizetype pieceSize = 1 << 20;
    QSaveFile file(path);
    if (!PrivateFiles::openForWriting(file, error))
        return false;
    QByteArray piece;
    piece.reserve(pieceSize);
    piece.append('[');
    bool written = true;
    for (qsizetype i = 0; written && i < records.size(); ++i) {
        if (i > 0)
            piece.append(',');
        // The piece holds at least the '[' or ',' here, so a record of 1048576 bytes or more
        // always flushes it first and the direct write below stays in order.
        if (piece.size() + records[i].size() > pieceSize) {
            written = file.write(piece) == piece.size();
            piece.resize(0);
        }
        if (records[i].size() >= pieceSize)
            written = written && file.write(records[i]) == records[i].size();
        else
            piece.append(records[i]);
    }
    piece.append(']');
    // Until commit() succeeds the bytes sit in a temporary file, so a short write leaves the old
    // file in place.
    if (written && file.write(piece) == piece.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace gorvina

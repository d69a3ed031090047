#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace gorvina {

// A box the recogniser reports for a stretch of a line's text, given in UTF-16 code units.
struct TextObservationPiece
{
    qsizetype start = 0;
    qsizetype length = 0;
    QRectF box;

    friend bool operator==(const TextObservationPiece &, const TextObservationPiece &) = default;
};

// One recognised line as the recogniser reports it: the best string, the line's box and boxes for
// stretches of the text. Boxes are normalised to the image (0…1) with the origin at the bottom left, so
// x/y of a QRectF are the left and the bottom edge.
struct TextObservation
{
    QString text;
    QRectF box;
    QList<TextObservationPiece> pieces;

    // The box of a stretch of the text: the union of the boxes reported for it, none without any.
    std::optional<QRectF> boxForRange(qsizetype start, qsizetype length) const
    {
        std::optional<QRectF> found;
        for (const TextObservationPiece &piece : pieces) {
            if (piece.start >= start + length || piece.start + piece.length <= start)
                continue;
            found = found ? found->united(piece.box) : piece.box;
        }
        return found;
    }

    friend bool operator==(const TextObservation &, const TextObservation &) = default;
};

} // namespace gorvina

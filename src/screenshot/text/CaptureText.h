#pragma once

#include "TextObservation.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <compare>
#include <optional>

namespace gorvina {

// A recognised line in view coordinates: its user-perceived characters (grapheme clusters), one box
// per character, and the whole line's rectangle.
struct CaptureTextLine
{
    QStringList characters;
    QList<QRectF> boxes;
    QRectF bounds;

    QString text() const { return characters.join(QString()); }

    friend bool operator==(const CaptureTextLine &, const CaptureTextLine &) = default;
};

using CaptureTextLines = QList<CaptureTextLine>;

// A character in the recognised lines; positions order by line, then character.
struct CaptureTextPosition
{
    int line = 0;
    int character = 0;

    friend auto operator<=>(const CaptureTextPosition &, const CaptureTextPosition &) = default;
};

// The lines of the observations of an image that covers viewRect in the view, in reading order.
CaptureTextLines captureTextLines(const QList<TextObservation> &observations, const QRectF &viewRect);

// One observation as a line in the view, its character boxes split and filled in.
CaptureTextLine captureTextLine(const TextObservation &observation, const QRectF &viewRect);

// Top to bottom by vertical centre; lines whose centres lie within half the smaller height of a row's
// first line share its row and read left to right.
CaptureTextLines inReadingOrder(CaptureTextLines lines);

// The character for a view point: the nearest line (vertical distance counting double, ties to the
// earlier line), then the character whose box centre is horizontally nearest. With requireHit the point
// must lie within 5 of the line.
std::optional<CaptureTextPosition> captureTextPosition(const CaptureTextLines &lines, QPointF point,
                                                       bool requireHit);

// The inclusive character range [first, last] selected in one line between two ends in either order.
struct CaptureTextRange
{
    int first = 0;
    int last = 0;

    friend bool operator==(const CaptureTextRange &, const CaptureTextRange &) = default;
};
std::optional<CaptureTextRange> selectedRange(const CaptureTextLines &lines, int line,
                                              CaptureTextPosition anchor, CaptureTextPosition end);

// The selected characters of every line with a selection, lines joined by "\n".
QString selectedText(const CaptureTextLines &lines, CaptureTextPosition anchor, CaptureTextPosition end);

} // namespace gorvina

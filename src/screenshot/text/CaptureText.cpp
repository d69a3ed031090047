/*
 * Turns recognised text into lines of characters with one box each in view coordinates, and maps
 * points and selections onto them. Each observation is split into grapheme clusters, whose boxes
 * are looked up, sliced where shared, evened out for wide characters, stretched over gaps and
 * trimmed where they overlap. The finished lines are grouped into rows for reading order.
 * Positions index into that ordered list, so they hold only for the list they were found in.
 */
#include "CaptureText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// A normalised box with a bottom-left origin, placed into the view rectangle the image covers.
QRectF toView(const QRectF &normalised, const QRectF &view)
{
    // The y axis is flipped: a box at y 0.1 with height 0.2 in a view 100 high at y 0 gets its top
    // at 100 * (1 - 0.3) = 70 and a height of 20.
    return {view.x() + view.width() * normalised.x(),
            view.y() + view.height() * (1 - (normalised.y() + normalised.height())),
            view.width() * normalised.width(), view.height() * normalised.height()};
}

struct Cluster
{
    qsizetype start = 0;
    qsizetype length = 0;
};

// Offsets and lengths count UTF-16 units, not characters, so a cluster can be passed straight to
// mid() and boxForRange(). Empty text gives no clusters.
QList<Cluster> graphemeClusters(const QString &text)
{
    QList<Cluster> clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        if (next > start)
            clusters.append({start, next - start});
        start = next;
    }
    return clusters;
}

// Cuts the box into count equal columns and returns the one at index: a box from 10 to 40 cut in
// three gives 20 to 30 for index 1. The count must not be zero.
QRectF slice(const QRectF &box, qsizetype index, qsizetype count)
{
    const qreal width = box.width() / qreal(count);
    return {box.x() + qreal(index) * width, box.y(), width, box.height()};
}

// Runs share one box (or share having none) and are cut into equal slices; a run without boxes gets
// its characters' share of the line.
QList<QRectF> sharedBoxesSliced(const QList<std::optional<QRectF>> &found, const QRectF &bounds)
{
    QList<QRectF> boxes;
    const qsizetype n = found.size();
    for (qsizetype start = 0; start < n;) {
        // A run grows while its characters have the same box, or all have none. Two characters
        // sharing 20 to 40 become 20 to 30 and 30 to 40.
        qsizetype end = start + 1;
        while (end < n && found[end].has_value() == found[start].has_value() &&
               (!found[start] || *found[end] == *found[start]))
            ++end;
        const qsizetype k = end - start;
        // Without a box the position comes from the character's index: number 2 of 5, counted from
        // 0, in a line from 0 to 100 gets 40 to 60.
        const QRectF run = found[start]
                               ? *found[start]
                               : QRectF(bounds.x() + bounds.width() * qreal(start) / qreal(n), bounds.y(),
                                        bounds.width() * qreal(k) / qreal(n), bounds.height());
        for (qsizetype m = 0; m < k; ++m)
            boxes.append(slice(run, m, k));
        start = end;
    }
    return boxes;
}

bool isWide(const QString &character)
{
    // Only the first code point of the cluster decides, so combining marks after it do not matter.
    const char32_t c = character.isEmpty() ? 0 : character.toUcs4().first();
    return (c >= 0x2E80 && c <= 0x9FFF)       // radicals, CJK punctuation, kana, unified ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)    // Hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)    // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)    // CJK compatibility forms
           || (c >= 0xFF00 && c <= 0xFF60)    // full-width forms
           || (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographs
}

bool isWidePunctuation(const QString &character)
{
    return !character.isEmpty() && character.front().isPunct();
}

// The recogniser's boxes of single ideographs and full-width punctuation stray by up to a character
// (one spans two glyphs, its neighbour shrinks to a sliver), while a run of them as a whole is placed
// well. Every such character is one em wide, so the run is laid out in equal cells, their pitch measured
// between the outer ideographs: full-width punctuation inks only part of its cell.
void evenOutWideRuns(const QStringList &characters, const QList<std::optional<QRectF>> &found,
                     QList<QRectF> &boxes)
{
    const qsizetype n = boxes.size();
    for (qsizetype start = 0; start < n;) {
        // Characters whose box was only estimated are left out, as they would distort the measured
        // pitch.
        if (!found[start] || !isWide(characters[start])) {
            ++start;
            continue;
        }
        qsizetype end = start + 1;
        QRectF run = boxes[start];
        // A box starting left of the run ends it, since the cells are laid out from left to right.
        while (end < n && found[end] && isWide(characters[end]) && boxes[end].left() >= run.left()) {
            run = run.united(boxes[end]);
            ++end;
        }
        // Punctuation is skipped at both ends of the run. If the run holds nothing else, first
        // reaches end and the plain average width below is kept.
        qsizetype first = start;
        while (first < end && isWidePunctuation(characters[first]))
            ++first;
        qsizetype last = end - 1;
        while (last > first && isWidePunctuation(characters[last]))
            --last;
        qreal pitch = run.width() / qreal(end - start);
        qreal origin = run.left();
        if (first < end) {
            // Three ideographs from 12 to 42 give a pitch of 10. With one opening bracket before
            // them the origin moves back one cell to 2, so the bracket gets 2 to 12.
            pitch = (boxes[last].right() - boxes[first].left()) / qreal(last - first + 1);
            origin = boxes[first].left() - qreal(first - start) * pitch;
        }
        for (qsizetype m = start; m < end; ++m)
            boxes[m] = QRectF(origin + qreal(m - start) * pitch, run.top(), pitch, run.height());
        start = end;
    }
}

// A character without a box of its own (the space between two words) fills the gap between the boxes
// beside it rather than a share of the line counted by index.
void fillGapsBetweenBoxes(const QList<std::optional<QRectF>> &found, QList<QRectF> &boxes)
{
    const qsizetype n = boxes.size();
    for (qsizetype start = 0; start < n;) {
        if (found[start]) {
            ++start;
            continue;
        }
        qsizetype end = start + 1;
        while (end < n && !found[end])
            ++end;
        // Both neighbours must exist and leave room between them; otherwise the characters keep
        // their share of the line. Two characters between boxes ending at 40 and starting at 52
        // get 40 to 46 and 46 to 52.
        if (start > 0 && end < n && boxes[start - 1].right() < boxes[end].left()) {
            const QRectF gap(QPointF(boxes[start - 1].right(), boxes[start].top()),
                             QPointF(boxes[end].left(), boxes[start].bottom()));
            for (qsizetype m = start; m < end; ++m)
                boxes[m] = slice(gap, m - start, end - start);
        }
        start = end;
    }
}

// Neighbouring boxes in reading order that overlap meet halfway, so a highlight never covers a glyph
// twice.
void cutOverlaps(QList<QRectF> &boxes)
{
    for (qsizetype i = 1; i < boxes.size(); ++i) {
        QRectF &before = boxes[i - 1];
        QRectF &after = boxes[i];
        // Boxes that do not overlap, or whose order on screen is not left to right, are left
        // alone.
        if (before.left() >= after.left() || before.right() <= after.left())
            continue;
        // Boxes 0 to 12 and 10 to 20 meet at 11. The clamp matters when one box contains the next:
        // for 0 to 100 and 20 to 30 the middle is 60, which would give the second a negative
        // width, so the cut is 30.
        const qreal cut = std::clamp((before.right() + after.left()) / 2, before.left(), after.right());
        before.setRight(cut);
        after.setLeft(cut);
    }
}

} // namespace

CaptureTextLine captureTextLine(const TextObservation &observation, const QRectF &viewRect)
{
    CaptureTextLine line;
    line.bounds = toView(observation.box, viewRect);
    const QList<Cluster> clusters = graphemeClusters(observation.text);
    QList<std::optional<QRectF>> found;
    for (const Cluster &cluster : clusters) {
        line.characters.append(observation.text.mid(cluster.start, cluster.length));
        const std::optional<QRectF> box = observation.boxForRange(cluster.start, cluster.length);
        found.append(box ? std::optional(toView(*box, viewRect)) : std::nullopt);
    }
    // The order of these steps counts. Slicing gives every character a box, which the later steps
    // adjust by index; gaps are filled once the wide runs have their final edges, and overlaps are
    // cut last because the earlier steps can create them.
    line.boxes = sharedBoxesSliced(found, line.bounds);
    evenOutWideRuns(line.characters, found, line.boxes);
    fillGapsBetweenBoxes(found, line.boxes);
    cutOverlaps(line.boxes);
    return line;
}

CaptureTextLines inReadingOrder(CaptureTextLines lines)
{
    // Sorting by height on screen first means a new line needs comparing only with the latest row.
    std::stable_sort(lines.begin(), lines.end(), [](const CaptureTextLine &a, const CaptureTextLine &b) {
        return a.bounds.center().y() < b.bounds.center().y();
    });
    QList<CaptureTextLines> rows;
    for (const CaptureTextLine &line : lines) {
        if (!rows.isEmpty()) {
            const CaptureTextLine &first = rows.last().first();
            const qreal distance = std::abs(line.bounds.center().y() - first.bounds.center().y());
            // Comparing with the row's first line, not its latest, keeps a slanted series of lines
            // from drifting into one row. With heights of 20, centres at 100 and 108 share a row,
            // while one at 112 starts another.
            if (distance < std::min(line.bounds.height(), first.bounds.height()) / 2) {
                rows.last().append(line);
                continue;
            }
        }
        rows.append({line});
    }
    CaptureTextLines ordered;
    for (CaptureTextLines &row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const CaptureTextLine &a, const CaptureTextLine &b) {
            return a.bounds.left() < b.bounds.left();
        });
        ordered.append(row);
    }
    return ordered;
}

CaptureTextLines captureTextLines(const QList<TextObservation> &observations, const QRectF &viewRect)
{
    CaptureTextLines lines;
    for (const TextObservation &observation : observations) {
        if (!observation.text.isEmpty())
            lines.append(captureTextLine(observation, viewRect));
    }
    return inReadingOrder(lines);
}

std::optional<CaptureTextPosition> captureTextPosition(const CaptureTextLines &lines, QPointF point,
                                                       bool requireHit)
{
    if (lines.isEmpty())
        return std::nullopt;
    int best = 0;
    if (lines.size() > 1) {
        qreal bestDistance = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const QRectF &b = lines[i].bounds;
            // The distance is zero along an axis on which the point lies within the line.
            const qreal dx = std::max({b.left() - point.x(), 0.0, point.x() - b.right()});
            const qreal dy = std::max({b.top() - point.y(), 0.0, point.y() - b.bottom()});
            // Doubling dy favours lines at the same height: 15 to the side beats 10 above, which
            // counts as 20.
            const qreal distance = std::hypot(dx, 2 * dy);
            if (i == 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
    }
    const CaptureTextLine &line = lines[best];
    // The nearest line is chosen first, so only that one is tested for a hit.
    if (requireHit && !line.bounds.adjusted(-5, -5, 5, 5).contains(point))
        return std::nullopt;
    if (line.boxes.isEmpty())
        return std::nullopt;
    int character = 0;
    qreal nearest = 0;
    for (int i = 0; i < line.boxes.size(); ++i) {
        const qreal distance = std::abs(line.boxes[i].center().x() - point.x());
        if (i == 0 || distance < nearest) {
            character = i;
            nearest = distance;
        }
    }
    return CaptureTextPosition{best, character};
}

std::optional<CaptureTextRange> selectedRange(const CaptureTextLines &lines, int line,
                                              CaptureTextPosition anchor, CaptureTextPosition end)
{
    // Positions compare by line and then character, so a selection dragged backwards gives the
    // same range.
    const CaptureTextPosition lo = std::min(anchor, end);
    const CaptureTextPosition hi = std::max(anchor, end);
    if (line < lo.line || line > hi.line || line < 0 || line >= lines.size())
        return std::nullopt;
    const int lastIndex = int(lines[line].characters.size()) - 1;
    const CaptureTextRange range{line == lo.line ? lo.character : 0,
                                 std::min(line == hi.line ? hi.character : lastIndex, lastIndex)};
    if (range.first < 0 || range.first > range.last)
        return std::nullopt;
    return range;
}

QString selectedText(const CaptureTextLines &lines, CaptureTextPosition anchor, CaptureTextPosition end)
{
    QStringList parts;
    for (int i = 0; i < lines.size(); ++i) {
        // Lines without a range add no part, so they leave no blank line in the result.
        if (const std::optional<CaptureTextRange> range = selectedRange(lines, i, anchor, end))
            parts.append(
                lines[i].characters.mid(range->first, range->last - range->first + 1).join(QString()));
    }
    return parts.join(u'\n');
}

} // namespace gorvina

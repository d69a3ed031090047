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
    return {view.x() + view.width() * normalised.x(),
            view.y() + view.height() * (1 - (normalised.y() + normalised.height())),
            view.width() * normalised.width(), view.height() * normalised.height()};
}

struct Cluster
{
    qsizetype start = 0;
    qsizetype length = 0;
};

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

QRectF slice(const QRectF &box, qsizetype index, qsizetype count)
{
    const qreal width = box.width() / qreal(count);
    return {box.x() + qreal(index) * width, box.y(), width, box.height()};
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

    // Runs share one box (or share having none) and are cut into equal slices; a run without boxes gets
    // its characters' share of the line.
    const qsizetype n = found.size();
    for (qsizetype start = 0; start < n;) {
        qsizetype end = start + 1;
        while (end < n && found[end].has_value() == found[start].has_value() &&
               (!found[start] || *found[end] == *found[start]))
            ++end;
        const qsizetype k = end - start;
        const QRectF run =
            found[start]
                ? *found[start]
                : QRectF(line.bounds.x() + line.bounds.width() * qreal(start) / qreal(n), line.bounds.y(),
                         line.bounds.width() * qreal(k) / qreal(n), line.bounds.height());
        for (qsizetype m = 0; m < k; ++m)
            line.boxes.append(slice(run, m, k));
        start = end;
    }
    return line;
}

CaptureTextLines inReadingOrder(CaptureTextLines lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const CaptureTextLine &a, const CaptureTextLine &b) {
        return a.bounds.center().y() < b.bounds.center().y();
    });
    QList<CaptureTextLines> rows;
    for (const CaptureTextLine &line : lines) {
        if (!rows.isEmpty()) {
            const CaptureTextLine &first = rows.last().first();
            const qreal distance = std::abs(line.bounds.center().y() - first.bounds.center().y());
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
            const qreal dx = std::max({b.left() - point.x(), 0.0, point.x() - b.right()});
            const qreal dy = std::max({b.top() - point.y(), 0.0, point.y() - b.bottom()});
            const qreal distance = std::hypot(dx, 2 * dy);
            if (i == 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
    }
    const CaptureTextLine &line = lines[best];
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
        if (const std::optional<CaptureTextRange> range = selectedRange(lines, i, anchor, end))
            parts.append(
                lines[i].characters.mid(range->first, range->last - range->first + 1).join(QString()));
    }
    return parts.join(u'\n');
}

} // namespace gorvina

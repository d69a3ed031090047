#include "GVTextCompare.h"

#include "GVLineAnchors.h"
#include "GVLineTable.h"
#include "GVTextScan.h"
#include "GVToolMessages.h"

#include <QHash>

#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace gorvina {

namespace {

using Lines = std::vector<QStringView>;

Lines splitLines(QStringView text)
{
    Lines lines;
    // Lines of a few dozen characters are usual; a wrong guess costs a few reallocations, while
    // counting first would read the whole text once more.
    lines.reserve(static_cast<size_t>(text.size() / 32) + 1);
    const char16_t *start = text.utf16();
    const char16_t *end = start + text.size();
    for (const char16_t *feed = GVFindLineFeed(start, end); feed < end; feed = GVFindLineFeed(start, end)) {
        lines.emplace_back(start, feed);
        start = feed + 1;
    }
    lines.emplace_back(start, end);
    return lines;
}

// Numbers lines so that equal lines get equal numbers, left lines first.
GVNumberedLines numberLines(const Lines &left, const Lines &right, size_t first, size_t a, size_t b)
{
    QHash<QStringView, quint32> numbers;
    numbers.reserve(static_cast<qsizetype>(a + b));
    auto number = [&numbers](QStringView line) {
        auto found = numbers.constFind(line);
        if (found == numbers.constEnd())
            found = numbers.insert(line, static_cast<quint32>(numbers.size()));
        return *found;
    };
    GVNumberedLines lines;
    lines.left.reserve(a);
    lines.right.reserve(b);
    for (size_t i = 0; i < a; ++i)
        lines.left.push_back(number(left[first + i]));
    lines.leftKinds = static_cast<quint32>(numbers.size());
    for (size_t j = 0; j < b; ++j)
        lines.right.push_back(number(right[first + j]));
    return lines;
}

// The middle of the texts, between the common head and tail. When it fits the cell budget it is
// walked through one table. When it does not, it is cut at matching lines (see GVLineAnchors) into
// pieces that are trimmed and compared the same way, each within the budget, one after the other;
// only a piece with no line found on both sides is listed as removed lines, then added ones.
class MiddleComparison
{
public:
    MiddleComparison(const Lines &left, const Lines &right, size_t first, size_t a, size_t b,
                     const GVLineVisitor &visit)
        : m_left(left), m_right(right), m_first(first), m_lines(numberLines(left, right, first, a, b)),
          m_visit(visit)
    {
    }

    void run();

private:
    // Half-open ranges of middle lines; `anchor` marks a matching pair to emit as equal.
    struct Piece
    {
        size_t i0, i1, j0, j1;
        bool anchor = false;
    };

    void compare(Piece piece);
    void walkTable(const Piece &piece);
    void list(const Piece &piece);
    void equal(size_t i) { m_visit(GVChangeKind::Equal, m_left[m_first + i]); }
    GVNumberedLines localNumbers(const Piece &piece);

    const Lines &m_left;
    const Lines &m_right;
    const size_t m_first;
    const GVNumberedLines m_lines;
    const GVLineVisitor &m_visit;
    std::vector<Piece> m_pending; // pieces still to compare, the next one last
    std::optional<GVLineAnchors> m_anchors;
    std::vector<quint32> m_localNumber; // scratch of localNumbers, all unset between pieces
};

void MiddleComparison::run()
{
    const Piece whole{0, m_lines.left.size(), 0, m_lines.right.size()};
    if (GVLineTable::fitsBudget(whole.i1, whole.j1)) {
        walkTable(whole);
        return;
    }
    m_pending.push_back(whole);
    while (!m_pending.empty()) {
        const Piece piece = m_pending.back();
        m_pending.pop_back();
        if (piece.anchor)
            equal(piece.i0);
        else
            compare(piece);
    }
}

void MiddleComparison::compare(Piece piece)
{
    while (piece.i0 < piece.i1 && piece.j0 < piece.j1 && m_lines.left[piece.i0] == m_lines.right[piece.j0]) {
        equal(piece.i0++);
        ++piece.j0;
    }
    size_t tail = 0;
    while (piece.i0 < piece.i1 - tail && piece.j0 < piece.j1 - tail &&
           m_lines.left[piece.i1 - 1 - tail] == m_lines.right[piece.j1 - 1 - tail])
        ++tail;
    // The tail is emitted after everything the piece still holds, so it waits below it.
    for (size_t k = 0; k < tail; ++k)
        m_pending.push_back(Piece{piece.i1 - 1 - k, piece.i1 - k, piece.j1 - 1 - k, piece.j1 - k, true});
    piece.i1 -= tail;
    piece.j1 -= tail;
    const size_t a = piece.i1 - piece.i0;
    const size_t b = piece.j1 - piece.j0;
    // Most pieces between anchors are empty, or lines on one side only, where a table has no choice.
    if (a == 0 || b == 0) {
        list(piece);
        return;
    }
    if (GVLineTable::fitsBudget(a, b)) {
        walkTable(piece);
        return;
    }
    if (!m_anchors)
        m_anchors.emplace(static_cast<quint32>(m_lines.leftKinds + m_lines.right.size()));
    const std::vector<GVLineAnchor> anchors = m_anchors->find(std::span(m_lines.left).subspan(piece.i0, a),
                                                              std::span(m_lines.right).subspan(piece.j0, b));
    if (anchors.empty()) {
        list(piece);
        return;
    }
    size_t i1 = piece.i1;
    size_t j1 = piece.j1;
    for (auto anchor = anchors.rbegin(); anchor != anchors.rend(); ++anchor) {
        const size_t i = piece.i0 + anchor->left;
        const size_t j = piece.j0 + anchor->right;
        m_pending.push_back(Piece{i + 1, i1, j + 1, j1});
        m_pending.push_back(Piece{i, i + 1, j, j + 1, true});
        i1 = i;
        j1 = j;
    }
    m_pending.push_back(Piece{piece.i0, i1, piece.j0, j1});
}

// The lines of a piece numbered afresh from zero, so the table's masks are bounded by the piece.
GVNumberedLines MiddleComparison::localNumbers(const Piece &piece)
{
    constexpr quint32 unset = std::numeric_limits<quint32>::max();
    if (m_localNumber.empty())
        m_localNumber.assign(m_lines.leftKinds + m_lines.right.size(), unset);
    GVNumberedLines local;
    quint32 next = 0;
    auto number = [&](quint32 line) {
        if (m_localNumber[line] == unset)
            m_localNumber[line] = next++;
        return m_localNumber[line];
    };
    for (size_t i = piece.i0; i < piece.i1; ++i)
        local.left.push_back(number(m_lines.left[i]));
    local.leftKinds = next;
    for (size_t j = piece.j0; j < piece.j1; ++j)
        local.right.push_back(number(m_lines.right[j]));
    for (size_t i = piece.i0; i < piece.i1; ++i)
        m_localNumber[m_lines.left[i]] = unset;
    for (size_t j = piece.j0; j < piece.j1; ++j)
        m_localNumber[m_lines.right[j]] = unset;
    return local;
}

void MiddleComparison::walkTable(const Piece &piece)
{
    const bool whole =
        piece.i0 == 0 && piece.j0 == 0 && piece.i1 == m_lines.left.size() && piece.j1 == m_lines.right.size();
    const GVNumberedLines local = whole ? GVNumberedLines() : localNumbers(piece);
    const GVNumberedLines &lines = whole ? m_lines : local;
    const GVLineTable table(lines);
    const size_t a = lines.left.size();
    const size_t b = lines.right.size();
    size_t i = 0;
    size_t j = 0;
    while (i < a || j < b) {
        if (i < a && j < b && lines.left[i] == lines.right[j]) {
            equal(piece.i0 + i);
            ++i;
            ++j;
        } else if (i < a && (j == b || table.at(i + 1, j) >= table.at(i, j + 1))) {
            m_visit(GVChangeKind::Remove, m_left[m_first + piece.i0 + i++]);
        } else {
            m_visit(GVChangeKind::Add, m_right[m_first + piece.j0 + j++]);
        }
    }
}

void MiddleComparison::list(const Piece &piece)
{
    for (size_t i = piece.i0; i < piece.i1; ++i)
        m_visit(GVChangeKind::Remove, m_left[m_first + i]);
    for (size_t j = piece.j0; j < piece.j1; ++j)
        m_visit(GVChangeKind::Add, m_right[m_first + j]);
}

} // namespace

void GVVisitTextComparison(const QString &left, const QString &right, const GVLineVisitor &visit)
{
    const Lines L = splitLines(left);
    const Lines R = splitLines(right);
    const size_t n = L.size();
    const size_t m = R.size();

    size_t p = 0;
    while (p < std::min(n, m) && L[p] == R[p])
        visit(GVChangeKind::Equal, L[p++]);
    size_t s = 0;
    while (s < std::min(n, m) - p && L[n - 1 - s] == R[m - 1 - s])
        ++s;
    if (p + s < n || p + s < m)
        MiddleComparison(L, R, p, n - p - s, m - p - s, visit).run();
    for (size_t k = n - s; k < n; ++k)
        visit(GVChangeKind::Equal, L[k]);
}

QList<GVChangeRecord> GVCompareText(const QString &left, const QString &right)
{
    QList<GVChangeRecord> records;
    records.reserve(GVCountLineFeeds(left) + GVCountLineFeeds(right) + 2);
    GVVisitTextComparison(left, right, [&records](GVChangeKind kind, QStringView line) {
        records.append(GVChangeRecord{kind, GVChangeLinePrefix(kind) + line});
    });
    return records;
}

QStringView GVChangeLinePrefix(GVChangeKind kind)
{
    switch (kind) {
    case GVChangeKind::Equal:
        return u"  ";
    case GVChangeKind::Remove:
        return u"\u2212 ";
    case GVChangeKind::Add:
        break;
    }
    return u"+ ";
}

void GVTextSummaryBuilder::add(GVChangeKind kind)
{
    switch (kind) {
    case GVChangeKind::Remove:
        m_summary.leftLines.append(m_leftLine++);
        break;
    case GVChangeKind::Add:
        m_summary.rightLines.append(m_rightLine++);
        break;
    case GVChangeKind::Equal:
        ++m_leftLine;
        ++m_rightLine;
        break;
    }
}

GVTextChangeSummary GVSummarizeTextComparison(const QList<GVChangeRecord> &records)
{
    GVTextSummaryBuilder builder;
    for (const GVChangeRecord &record : records)
        builder.add(record.kind);
    return builder.summary();
}

QString GVTextComparisonStatus(const GVTextChangeSummary &summary)
{
    return GVTextComparisonStatusText(summary.leftLines.size(), summary.rightLines.size());
}

} // namespace gorvina

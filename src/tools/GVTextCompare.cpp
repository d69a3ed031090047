#include "GVTextCompare.h"

#include "GVToolMessages.h"

#include <QHash>

#include <bit>
#include <optional>
#include <vector>

namespace gorvina {

namespace {

using Lines = std::vector<QStringView>;

Lines splitLines(QStringView text)
{
    Lines lines;
    lines.reserve(static_cast<size_t>(text.count(u'\n')) + 1);
    qsizetype start = 0;
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', start)) {
        lines.push_back(text.sliced(start, i - start));
        start = i + 1;
    }
    lines.push_back(text.sliced(start));
    return lines;
}

// The lines of the middle section as small integers, equal exactly when the lines are equal, so
// lines are matched without comparing strings again.
struct MiddleLines
{
    std::vector<quint32> left;
    std::vector<quint32> right;
    quint32 leftKinds = 0; // left lines are numbered first: numbers from here on occur on the right only
};

MiddleLines numberLines(const Lines &left, const Lines &right, size_t first, size_t a, size_t b)
{
    QHash<QStringView, quint32> numbers;
    numbers.reserve(static_cast<qsizetype>(a + b));
    auto number = [&numbers](QStringView line) {
        auto found = numbers.constFind(line);
        if (found == numbers.constEnd())
            found = numbers.insert(line, static_cast<quint32>(numbers.size()));
        return *found;
    };
    MiddleLines lines;
    lines.left.reserve(a);
    lines.right.reserve(b);
    for (size_t i = 0; i < a; ++i)
        lines.left.push_back(number(left[first + i]));
    lines.leftKinds = static_cast<quint32>(numbers.size());
    for (size_t j = 0; j < b; ++j)
        lines.right.push_back(number(right[first + j]));
    return lines;
}

// T[i][j], the length of the longest common subsequence of the middle lines from i and from j on,
// for every i and j. Neighbouring entries of a row differ by 0 or 1, so each row is kept as one bit
// per cell and filled 64 cells at a time (the bit-parallel LCS of Allison and Dix, Hyyrö), over
// the lines read backwards so that suffixes become prefixes. The values, and so the alignment, are
// exactly those of the full table of counters; the cell budget still decides whether there is one.
class LCSTable
{
public:
    // Tested this way round so the product is never formed when it could overflow.
    static bool fitsBudget(size_t a, size_t b)
    {
        const auto budget = static_cast<size_t>(GVTextCompareCellBudget);
        return b + 1 <= budget && a + 1 <= budget / (b + 1);
    }

    explicit LCSTable(const MiddleLines &lines);

    quint32 at(size_t i, size_t j) const;

private:
    using Words = std::vector<quint64>;

    Words matchMasks(const MiddleLines &lines, std::vector<qsizetype> &maskOfLine) const;

    size_t m_a;
    size_t m_b;
    size_t m_words;
    // Row k (the first k left lines read backwards): bit t is clear where the LCS against the first
    // t + 1 right lines read backwards grows by one.
    Words m_rows;
    // Set bits of each row before each of its words, so a lookup costs the same on any shape of
    // table (one left line against two million right lines included).
    std::vector<quint32> m_onesBefore;
};

LCSTable::Words LCSTable::matchMasks(const MiddleLines &lines, std::vector<qsizetype> &maskOfLine) const
{
    // Only lines found on both sides need a mask; one per right line could take (b / 64) * b words.
    Words masks;
    maskOfLine.assign(lines.leftKinds, -1);
    for (size_t t = 0; t < m_b; ++t) {
        const quint32 line = lines.right[m_b - 1 - t];
        if (line >= lines.leftKinds)
            continue;
        if (maskOfLine[line] < 0) {
            maskOfLine[line] = static_cast<qsizetype>(masks.size());
            masks.resize(masks.size() + m_words, 0);
        }
        masks[static_cast<size_t>(maskOfLine[line]) + t / 64] |= quint64(1) << (t % 64);
    }
    return masks;
}

LCSTable::LCSTable(const MiddleLines &lines)
    : m_a(lines.left.size()), m_b(lines.right.size()), m_words((m_b + 63) / 64), m_rows((m_a + 1) * m_words),
      m_onesBefore((m_a + 1) * m_words)
{
    std::vector<qsizetype> maskOfLine;
    const Words masks = matchMasks(lines, maskOfLine);
    std::fill_n(m_rows.begin(), m_words, ~quint64(0));
    for (size_t k = 0; k < m_a; ++k) {
        const quint64 *previous = m_rows.data() + k * m_words;
        quint64 *row = m_rows.data() + (k + 1) * m_words;
        const quint32 line = lines.left[m_a - 1 - k];
        const qsizetype mask = maskOfLine[line];
        if (mask < 0) {
            std::copy_n(previous, m_words, row);
            continue;
        }
        const quint64 *match = masks.data() + mask;
        bool carry = false;
        bool borrow = false;
        for (size_t w = 0; w < m_words; ++w) {
            const quint64 v = previous[w];
            const quint64 u = v & match[w];
            quint64 sum = 0;
            quint64 difference = 0;
            const bool carried = __builtin_add_overflow(v, u, &sum);
            carry = __builtin_add_overflow(sum, quint64(carry), &sum) || carried;
            const bool borrowed = __builtin_sub_overflow(v, u, &difference);
            borrow = __builtin_sub_overflow(difference, quint64(borrow), &difference) || borrowed;
            row[w] = sum | difference;
        }
    }
    for (size_t k = 0; k <= m_a; ++k) {
        quint32 ones = 0;
        for (size_t w = 0; w < m_words; ++w) {
            m_onesBefore[k * m_words + w] = ones;
            ones += static_cast<quint32>(std::popcount(m_rows[k * m_words + w]));
        }
    }
}

quint32 LCSTable::at(size_t i, size_t j) const
{
    // Suffixes from i and j are the first a - i and b - j lines read backwards.
    const size_t row = (m_a - i) * m_words;
    const size_t cells = m_b - j;
    if (cells == 0)
        return 0;
    const size_t word = (cells - 1) / 64;
    const size_t bits = cells - 64 * word;
    const quint64 low = bits == 64 ? m_rows[row + word] : m_rows[row + word] & ((quint64(1) << bits) - 1);
    const size_t ones = m_onesBefore[row + word] + static_cast<size_t>(std::popcount(low));
    return static_cast<quint32>(cells - ones);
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
    const size_t a = n - p - s;
    const size_t b = m - p - s;

    MiddleLines middle;
    std::optional<LCSTable> table;
    if (LCSTable::fitsBudget(a, b)) {
        middle = numberLines(L, R, p, a, b);
        table.emplace(middle);
    }
    size_t i = 0;
    size_t j = 0;
    while (i < a || j < b) {
        if (!table) {
            for (; i < a; ++i)
                visit(GVChangeKind::Remove, L[p + i]);
            for (; j < b; ++j)
                visit(GVChangeKind::Add, R[p + j]);
        } else if (i < a && j < b && middle.left[i] == middle.right[j]) {
            visit(GVChangeKind::Equal, L[p + i]);
            ++i;
            ++j;
        } else if (i < a && (j == b || table->at(i + 1, j) >= table->at(i, j + 1))) {
            visit(GVChangeKind::Remove, L[p + i++]);
        } else {
            visit(GVChangeKind::Add, R[p + j++]);
        }
    }
    for (size_t k = n - s; k < n; ++k)
        visit(GVChangeKind::Equal, L[k]);
}

QList<GVChangeRecord> GVCompareText(const QString &left, const QString &right)
{
    QList<GVChangeRecord> records;
    records.reserve(left.count(u'\n') + right.count(u'\n') + 2);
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

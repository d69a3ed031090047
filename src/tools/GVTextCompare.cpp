#include "GVTextCompare.h"

#include "GVToolMessages.h"

#include <QHash>

#include <memory>
#include <new>
#include <vector>

namespace {

std::vector<QStringView> splitLines(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', start)) {
        lines.push_back(text.sliced(start, i - start));
        start = i + 1;
    }
    lines.push_back(text.sliced(start));
    return lines;
}

// The lines of the middle section as small integers, equal exactly when the lines are equal, so the
// table is filled with integer comparisons instead of string comparisons.
struct MiddleLines
{
    std::vector<quint32> left;
    std::vector<quint32> right;
};

MiddleLines numberLines(const std::vector<QStringView> &left, const std::vector<QStringView> &right, size_t first,
                        size_t a, size_t b)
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
    for (size_t j = 0; j < b; ++j)
        lines.right.push_back(number(right[first + j]));
    return lines;
}

// T[i][j] is the length of the longest common subsequence of the middle lines from i and from j on.
class LCSTable
{
public:
    // Tested this way round so the product is never formed when it could overflow.
    static bool fitsBudget(size_t a, size_t b)
    {
        const auto budget = static_cast<size_t>(GVTextCompareCellBudget);
        return b + 1 <= budget && a + 1 <= budget / (b + 1);
    }
    // None when the allocation fails; the caller then lists the middle without alignment.
    static std::unique_ptr<LCSTable> build(const MiddleLines &lines);

    quint32 at(size_t i, size_t j) const { return m_cells[i * m_width + j]; }

private:
    LCSTable(std::unique_ptr<quint32[]> cells, size_t width) : m_cells(std::move(cells)), m_width(width) {}

    std::unique_ptr<quint32[]> m_cells;
    size_t m_width;
};

std::unique_ptr<LCSTable> LCSTable::build(const MiddleLines &lines)
{
    const size_t a = lines.left.size();
    const size_t b = lines.right.size();
    const size_t width = b + 1;
    std::unique_ptr<quint32[]> cells(new (std::nothrow) quint32[(a + 1) * width]);
    if (!cells)
        return nullptr;
    std::fill_n(cells.get() + a * width, width, 0u);
    for (size_t i = a; i-- > 0;) {
        quint32 *row = cells.get() + i * width;
        const quint32 *below = row + width;
        const quint32 line = lines.left[i];
        row[b] = 0;
        for (size_t j = b; j-- > 0;)
            row[j] = line == lines.right[j] ? below[j + 1] + 1 : std::max(below[j], row[j + 1]);
    }
    return std::unique_ptr<LCSTable>(new LCSTable(std::move(cells), width));
}

class RecordList
{
public:
    explicit RecordList(qsizetype expected) { m_records.reserve(expected); }

    void equal(QStringView line) { m_records.append(GVChangeRecord{GVChangeKind::Equal, u"  " + line}); }
    void remove(QStringView line) { m_records.append(GVChangeRecord{GVChangeKind::Remove, u"\u2212 " + line}); }
    void add(QStringView line) { m_records.append(GVChangeRecord{GVChangeKind::Add, u"+ " + line}); }
    QList<GVChangeRecord> take() { return std::move(m_records); }

private:
    QList<GVChangeRecord> m_records;
};

} // namespace

QList<GVChangeRecord> GVCompareText(const QString &left, const QString &right)
{
    const std::vector<QStringView> L = splitLines(left);
    const std::vector<QStringView> R = splitLines(right);
    const size_t n = L.size();
    const size_t m = R.size();
    RecordList records(static_cast<qsizetype>(n + m));

    size_t p = 0;
    while (p < std::min(n, m) && L[p] == R[p])
        records.equal(L[p++]);
    size_t s = 0;
    while (s < std::min(n, m) - p && L[n - 1 - s] == R[m - 1 - s])
        ++s;
    const size_t a = n - p - s;
    const size_t b = m - p - s;

    MiddleLines middle;
    std::unique_ptr<LCSTable> table;
    if (LCSTable::fitsBudget(a, b)) {
        middle = numberLines(L, R, p, a, b);
        table = LCSTable::build(middle);
    }
    size_t i = 0;
    size_t j = 0;
    while (i < a || j < b) {
        if (!table) {
            for (; i < a; ++i)
                records.remove(L[p + i]);
            for (; j < b; ++j)
                records.add(R[p + j]);
        } else if (i < a && j < b && middle.left[i] == middle.right[j]) {
            records.equal(L[p + i]);
            ++i;
            ++j;
        } else if (i < a && (j == b || table->at(i + 1, j) >= table->at(i, j + 1))) {
            records.remove(L[p + i++]);
        } else {
            records.add(R[p + j++]);
        }
    }
    for (size_t k = n - s; k < n; ++k)
        records.equal(L[k]);
    return records.take();
}

GVTextChangeSummary GVSummarizeTextComparison(const QList<GVChangeRecord> &records)
{
    GVTextChangeSummary summary;
    qsizetype leftLine = 0;
    qsizetype rightLine = 0;
    for (const GVChangeRecord &record : records) {
        switch (record.kind) {
        case GVChangeKind::Remove:
            summary.leftLines.append(leftLine++);
            break;
        case GVChangeKind::Add:
            summary.rightLines.append(rightLine++);
            break;
        case GVChangeKind::Equal:
            ++leftLine;
            ++rightLine;
            break;
        }
    }
    return summary;
}

QString GVTextComparisonStatus(const GVTextChangeSummary &summary)
{
    return GVTextComparisonStatusText(summary.leftLines.size(), summary.rightLines.size());
}

#include "GVTextCompare.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace gorvina;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The plain quadratic longest common subsequence, to hold the table against.
qsizetype commonLines(const QStringList &left, const QStringList &right)
{
    std::vector<qsizetype> row(static_cast<size_t>(right.size()) + 1, 0);
    for (const QString &line : left) {
        qsizetype diagonal = 0;
        for (qsizetype j = 0; j < right.size(); ++j) {
            const qsizetype above = row[static_cast<size_t>(j) + 1];
            row[static_cast<size_t>(j) + 1] =
                line == right[j] ? diagonal + 1 : std::max(above, row[static_cast<size_t>(j)]);
            diagonal = above;
        }
    }
    return row.back();
}

} // namespace

// The input is split at its first NUL byte into the left and the right text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString left = QString::fromUtf8(split < 0 ? bytes : bytes.first(split));
    const QString right = split < 0 ? QString() : QString::fromUtf8(bytes.sliced(split + 1));
    const QStringList leftLines = left.split(u'\n');
    const QStringList rightLines = right.split(u'\n');

    const QList<GVChangeRecord> records = GVCompareText(left, right);
    // Every left line exactly once as equal or removed, every right line once as equal or added.
    qsizetype i = 0;
    qsizetype j = 0;
    qsizetype equal = 0;
    for (const GVChangeRecord &record : records) {
        check(record.text.size() >= 2);
        const QStringView line = QStringView(record.text).sliced(2);
        switch (record.kind) {
        case GVChangeKind::Equal:
            check(record.text.startsWith(u"  ") && i < leftLines.size() && j < rightLines.size());
            check(line == leftLines[i++] && line == rightLines[j++]);
            ++equal;
            break;
        case GVChangeKind::Remove:
            check(record.text.startsWith(u"\u2212 ") && i < leftLines.size() && line == leftLines[i++]);
            break;
        case GVChangeKind::Add:
            check(record.text.startsWith(u"+ ") && j < rightLines.size() && line == rightLines[j++]);
            break;
        }
    }
    check(i == leftLines.size() && j == rightLines.size());
    // Whenever the whole texts fit the budget, so does their middle, and the alignment is optimal.
    if ((leftLines.size() + 1) * (rightLines.size() + 1) <= GVTextCompareCellBudget)
        check(equal == commonLines(leftLines, rightLines));

    const GVTextChangeSummary summary = GVSummarizeTextComparison(records);
    check(summary.leftLines.size() == leftLines.size() - equal);
    check(summary.rightLines.size() == rightLines.size() - equal);
    return 0;
}

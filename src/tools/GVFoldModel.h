#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

namespace gorvina {

// 0-based source line of an opening bracket to the 0-based source line of its closing bracket.
using GVFoldRanges = QMap<qsizetype, qsizetype>;

// Bracketed blocks that can fold: only blocks with at least one line strictly between opener and
// closer. Brackets inside double-quoted strings do not count, and brackets are not matched by kind,
// so a broken text still folds where it can instead of folding nothing.
GVFoldRanges GVComputeFoldRanges(QStringView text);

// Start offsets of every display line (a line feed starts a new one, so a text ending in a line
// feed has a final empty line).
QList<qsizetype> GVLineOffsets(QStringView displayed);

// What a folding view shows: the source with every collapsed block reduced to its opening line
// (marked with "  ⋯") followed by its closing line, and the 1-based source line of each shown line.
struct GVFoldedText
{
    QString displayed;
    QList<qsizetype> sourceLineNumbers;
};

inline constexpr QStringView GVFoldMark = u"  \u22EF";

GVFoldedText GVRenderFolds(QStringView source, const GVFoldRanges &ranges, const QSet<qsizetype> &collapsed,
                           bool foldingEnabled);

} // namespace gorvina

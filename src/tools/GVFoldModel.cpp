/*
 * Finds the bracketed blocks of a text and renders the text with chosen blocks folded. The ranges
 * from GVComputeFoldRanges feed GVRenderFolds, which keeps a collapsed block's opening and closing
 * lines and records the source line of each line it shows. No state is kept between calls.
 */
#include "GVFoldModel.h"

#include <QStringTokenizer>

namespace gorvina {

GVFoldRanges GVComputeFoldRanges(QStringView text)
{
    GVFoldRanges ranges;
    QList<qsizetype> openers;
    qsizetype line = 0;
    bool inString = false;
    bool escaped = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (inString) {
            if (escaped)
                escaped = false;
            else if (u == u'\\')
                escaped = true;
            else if (u == u'"')
                inString = false;
        } else if (u == u'"') {
            inString = true;
        } else if (u == u'[' || u == u'{') {
            openers.append(line);
        } else if ((u == u']' || u == u'}') && !openers.isEmpty()) {
            const qsizetype start = openers.takeLast();
            // Closers arrive in order, so the block of a line that closes last overwrites the others.
            if (start + 1 < line)
                ranges.insert(start, line);
        }
        // Stands outside the chain above, so a line feed inside an unclosed string still advances
        // the line count.
        if (u == u'\n')
            ++line;
    }
    return ranges;
}

QList<qsizetype> GVLineOffsets(QStringView displayed)
{
    // Empty text still has one line, at offset 0; "a\nb" gives 0 and 2.
    QList<qsizetype> offsets{0};
    for (qsizetype i = displayed.indexOf(u'\n'); i >= 0; i = displayed.indexOf(u'\n', i + 1))
        offsets.append(i + 1);
    return offsets;
}

GVFoldedText GVRenderFolds(QStringView source, const GVFoldRanges &ranges, const QSet<qsizetype> &collapsed,
                           bool foldingEnabled)
{
    QList<QStringView> lines;
    for (const QStringView line : qTokenize(source, u'\n'))
        lines.append(line);

    GVFoldedText folded;
    folded.displayed.reserve(source.size());
    bool first = true;
    const auto show = [&](qsizetype index, bool mark) {
        if (!first)
            folded.displayed.append(u'\n');
        first = false;
        folded.displayed.append(lines.at(index));
        if (mark)
            folded.displayed.append(GVFoldMark);
        folded.sourceLineNumbers.append(index + 1);
    };
    for (qsizetype index = 0; index < lines.size();) {
        const auto range =
            foldingEnabled && collapsed.contains(index) ? ranges.constFind(index) : ranges.constEnd();
        if (range != ranges.constEnd() && range.value() < lines.size()) {
            show(index, true);
            // Continues at the closing line, not after it, since a line such as "}, {" may itself
            // start a collapsed block. With 0 to 3 collapsed in four lines, the source numbers are
            // 1 and 4. Ranges must end after they start, or the loop would not advance.
            index = range.value();
        } else {
            show(index, false);
            ++index;
        }
    }
    return folded;
}

} // namespace gorvina

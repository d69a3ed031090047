#pragma once

#include "ClipItem.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace gorvina {

// Height in points of `text` wrapped to `width` in `font`, counting only the lines that fit
// whole within `limit` (the last visible line is truncated, never half shown), rounded up. The
// layout stops at the limit, so a huge text costs no more than the lines shown.
double measureTextHeight(const QString &text, const QFont &font, double width, double limit);

// Row heights of the clipboard list. Collapsed rows are a constant 48, so only the selected row
// and phrases are measured; the selected row's text height is cached per item, width and text,
// and an entry goes away with its item.
class ClipRowHeights
{
public:
    static constexpr double CollapsedHeight = 48;
    static constexpr double MaximumHeight = 220;
    static constexpr double TextLimit = 200;

    // `tableWidth` is the list's width; `expandedText` is asked for only when it is needed.
    double heightOfRow(const ClipItem &item, bool selected, double tableWidth,
                       const std::function<QString()> &expandedText);

    // Width of the text of an expanded row in a list `tableWidth` wide.
    static double expandedContentWidth(double tableWidth);
    static QFont bodyFont();
    static QFont titleFont();

private:
    struct Entry
    {
        std::weak_ptr<const void> owner;
        double width = 0;
        double height = 0;
        QString text;
    };

    double phraseHeight(const ClipItem &item, bool selected, double tableWidth) const;
    void forgetReleasedItems();

    QHash<const void *, Entry> m_cache;
    qsizetype m_insertionsSincePrune = 0;
};

} // namespace gorvina

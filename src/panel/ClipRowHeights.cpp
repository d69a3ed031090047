/*
 * Picks a row's height from its kind, its selection state and the list's width. Phrases are
 * measured again on each call, other unselected rows return the collapsed height at once, a
 * selected image is scaled from its pixel size, and other selected rows have their text laid out
 * once and cached. The cache is keyed by the address of the item's identity and holds it weakly,
 * so dead entries linger until a sweep that follows 256 insertions.
 */
#include "ClipRowHeights.h"

#include "PanelFonts.h"

#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

QString withLineSeparators(QString text)
{
    // A text layout is one paragraph: hard line breaks must become line separators to count.
    text.replace(u"\r\n"_s, QString(QChar::LineSeparator));
    // Must follow the pair replacement: run first, it would turn one "\r\n" into two line breaks.
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

} // namespace

double measureTextHeight(const QString &text, const QFont &font, double width, double limit)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(withLineSeparators(text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Lines as the expanded row's text view stacks them: with the font's leading, which some
        // fonts have and which otherwise leaves the last line behind the view's scroll bar.
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        // height() already counts a positive leading but not a negative one, so only the negative
        // part is added, which moves the lines closer together.
        const double lineHeight = line.height() + std::min(0.0, std::ceil(line.leading()));
        if (height + lineHeight > limit)
            break;
        height += lineHeight;
    }
    layout.endLayout();
    return std::ceil(height);
}

QFont ClipRowHeights::bodyFont()
{
    return panelFont(13);
}

QFont ClipRowHeights::titleFont()
{
    return panelFont(13, QFont::Bold);
}

double ClipRowHeights::expandedContentWidth(double tableWidth)
{
    return std::max(tableWidth - 68 - 82, 80.0);
}

double ClipRowHeights::phraseHeight(const ClipItem &item, bool selected, double tableWidth) const
{
    const double w = std::max(tableWidth - 80, 40.0);
    // Dereferenced unchecked: heightOfRow() comes here only for items that have a phrase name.
    const QString &name = *item.phraseName();
    const double titleBlock =
        name.isEmpty()
            ? 20
            : measureTextHeight(name, titleFont(), w, std::numeric_limits<double>::infinity()) + 5 + 20;
    const double body = measureTextHeight(item.displayPreview(), bodyFont(), w, TextLimit);
    const double cap = selected ? 200 : 32;
    return std::max(titleBlock + std::min(cap, body), CollapsedHeight);
}

double ClipRowHeights::heightOfRow(const ClipItem &item, bool selected, double tableWidth,
                                   const std::function<QString()> &expandedText)
{
    if (item.phraseName())
        return phraseHeight(item, selected, tableWidth);
    if (!selected)
        return CollapsedHeight;
    const double w = expandedContentWidth(tableWidth);
    if (item.kind() == ClipItem::Image) {
        const bool sized = item.pixelWidth() >= 1 && item.pixelHeight() >= 1;
        // With w = 350, a 700 by 200 image gives g = 100 and a row of 136; at 700 by 400, g = 200
        // and the row is capped at 220. An unknown size counts as 120, which also avoids a
        // division by zero.
        const double g = sized ? w * double(item.pixelHeight()) / double(item.pixelWidth()) : 120;
        const double h = std::max(64.0, g);
        return h < 184 ? 36 + h : MaximumHeight;
    }
    const QString text = expandedText();
    const void *key = item.identity().get();
    // An address can be reused once its item is gone, so a hit also needs a living owner.
    if (const auto it = m_cache.constFind(key);
        it != m_cache.cend() && !it->owner.expired() && it->width == w && it->text == text)
        return it->height;
    // One line of 16 gives 36, raised to 48; twelve such lines give 212.
    const double height =
        std::clamp(measureTextHeight(text, bodyFont(), w, TextLimit) + 20, CollapsedHeight, MaximumHeight);
    m_cache.insert(key, Entry{item.identity(), w, height, text});
    if (++m_insertionsSincePrune >= 256)
        forgetReleasedItems();
    return height;
}

void ClipRowHeights::forgetReleasedItems()
{
    m_insertionsSincePrune = 0;
    m_cache.removeIf([](const auto &entry) { return entry.value().owner.expired(); });
}

} // namespace gorvina

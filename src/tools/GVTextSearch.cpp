/*
 * Finds a query in two texts and steps through the hits as one ring, left pane before right. An
 * update stores the matches as offsets and resets the position; jumps move the position, and the
 * label is derived from both. The offsets fit only the texts last passed in, so changed text needs
 * another update.
 */
#include "GVTextSearch.h"

#include "KeyTitle.h"
#include "Language.h"

using namespace Qt::StringLiterals;

namespace gorvina {

QList<GVTextRange> GVFindAll(QStringView text, QStringView query)
{
    QList<GVTextRange> ranges;
    if (query.isEmpty())
        return ranges;
    // Resuming after the whole match keeps ranges apart: "aa" in "aaa" is found once, at 0.
    for (qsizetype at = text.indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(query, at + query.size(), Qt::CaseInsensitive))
        ranges.append({at, query.size()});
    return ranges;
}

void GVSearchMatches::update(QStringView query, QStringView left, QStringView right)
{
    m_query = query.toString();
    m_matches.clear();
    m_current = -1;
    const QStringView texts[] = {left, right};
    for (int pane = 0; pane < 2; ++pane) {
        for (const GVTextRange &range : GVFindAll(texts[pane], query))
            m_matches.append({pane, range});
    }
}

void GVSearchMatches::clear()
{
    // The empty query also brings back the hint in countText.
    update({}, {}, {});
}

QList<GVTextRange> GVSearchMatches::rangesInPane(int pane) const
{
    QList<GVTextRange> ranges;
    for (const Match &match : m_matches) {
        if (match.pane == pane)
            ranges.append(match.range);
    }
    return ranges;
}

const GVSearchMatches::Match *GVSearchMatches::jump(int step)
{
    const qsizetype count = m_matches.size();
    if (count == 0)
        return nullptr;
    // The remainder of a negative number is negative in C++, hence the added count: from 0 back
    // among 5, -1 becomes 4.
    m_current = ((m_current + step) % count + count) % count;
    return &m_matches.at(m_current);
}

const GVSearchMatches::Match *GVSearchMatches::previous()
{
    // Without this, stepping back from -1 among 5 matches would give index 3, not 4.
    if (m_current == -1)
        m_current = 0;
    return jump(-1);
}

QString GVSearchMatches::countText() const
{
    if (m_query.isEmpty()) {
        const QString find = keyTitle(KeyTitleModifier::Ctrl, u"F"_s);
        return localized(u"%1 Search · %2 to Navigate"_s.arg(find, keyTitle(NamedKey::Return)),
                         u"%1 搜索 · 回车跳转"_s.arg(find));
    }
    if (m_current < 0)
        return localized(u"%1 match(es)"_s, u"%1 处匹配"_s).arg(m_matches.size());
    const QString side = m_matches.at(m_current).pane == 0 ? localized(u"Left"_s, u"左侧"_s)
                                                           : localized(u"Right"_s, u"右侧"_s);
    return u"%1 / %2 · %3"_s.arg(m_current + 1).arg(m_matches.size()).arg(side);
}

} // namespace gorvina

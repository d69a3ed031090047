#pragma once

#include <QList>
#include <QString>

namespace gorvina {

struct GVTextRange
{
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const GVTextRange &, const GVTextRange &) = default;
};

// Every non-overlapping, case-insensitive occurrence of `query` in `text`, in text order; none
// for an empty query.
QList<GVTextRange> GVFindAll(QStringView text, QStringView query);

// The matches of one query over the two panes (left first) and the match the user stepped to.
class GVSearchMatches
{
public:
    struct Match
    {
        int pane = 0; // 0 left, 1 right
        GVTextRange range;

        friend bool operator==(const Match &, const Match &) = default;
    };

    // Finds the query in both texts and forgets the current match.
    void update(QStringView query, QStringView left, QStringView right);
    void clear();

    const QList<Match> &matches() const { return m_matches; }
    QList<GVTextRange> rangesInPane(int pane) const;
    // -1 while no match is current.
    qsizetype currentIndex() const { return m_current; }
    // Steps forward (+1) or back (-1) with wrap-around; none when nothing matched.
    const Match *jump(int step);
    // Back one step; before any step this lands on the last match.
    const Match *previous();

    // The count label: the hint for an empty query, the number of matches, or the position.
    QString countText() const;

private:
    QString m_query;
    QList<Match> m_matches;
    qsizetype m_current = -1;
};

} // namespace gorvina

/*
 * Keeps the section, the search and the selected row behind the list, with a copy of the matching
 * items that stays fixed between reloads. The setters for section and query only store and signal,
 * so a caller follows them with reload() to bring the rows into line. reload() asks the callback
 * for the section's items, filters them, restores the selection and then emits rowsReset().
 * selectRow() and moveSelection() work within those rows.
 */
#include "PanelListState.h"

#include <algorithm>
#include <optional>

namespace gorvina {

namespace {

QList<ClipItem> matching(QList<ClipItem> items, const QString &trimmedQuery)
{
    if (!trimmedQuery.isEmpty())
        items.removeIf([&trimmedQuery](const ClipItem &item) { return !item.matchesQuery(trimmedQuery); });
    return items;
}

} // namespace

PanelListState::PanelListState(SectionItems sectionItems, QObject *parent)
    : QObject(parent), m_sectionItems(std::move(sectionItems))
{
}

void PanelListState::setSection(PanelSection section)
{
    if (section == m_section)
        return;
    m_section = section;
    Q_EMIT sectionChanged(section);
}

void PanelListState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged(query);
}

QString PanelListState::trimmedQuery() const
{
    return m_query.trimmed();
}

QList<ClipItem> PanelListState::sectionItems() const
{
    return m_sectionItems ? m_sectionItems(m_section) : QList<ClipItem>();
}

QList<ClipItem> PanelListState::filteredItems() const
{
    return matching(sectionItems(), trimmedQuery());
}

const ClipItem *PanelListState::itemForRow(qint64 row) const
{
    // The pointer leads into m_rows and lasts only until the next reload. NoRow is -1 and so gives
    // null.
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

void PanelListState::reload(bool keepSelection)
{
    const qint64 previousRow = keepSelection ? m_selectedRow : 0;
    std::optional<ClipItem> remembered;
    // A copy, because the item it points to goes away when m_rows is replaced below.
    if (const ClipItem *item = keepSelection ? itemForRow(previousRow) : nullptr)
        remembered = *item;

    QList<ClipItem> items = sectionItems();
    m_sectionItemCount = items.size();
    m_rows = matching(std::move(items), trimmedQuery());

    if (m_rows.isEmpty()) {
        m_selectedRow = NoRow;
    } else {
        qsizetype target = previousRow;
        if (remembered) {
            // By identity: an equal text copied again is another entry.
            const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(), [&](const ClipItem &item) {
                return item.isSameRecord(*remembered);
            });
            if (found != m_rows.cend())
                target = found - m_rows.cbegin();
        }
        // If row 4 was selected, its entry is gone and three rows remain, 4 is clamped to 2.
        // NoRow, -1, is clamped to 0.
        m_selectedRow = int(std::clamp<qsizetype>(target, 0, m_rows.size() - 1));
    }
    Q_EMIT rowsReset();
}

void PanelListState::selectRow(int row)
{
    // This also ends the round trip between table and state: a table that reports the row it was
    // just given causes no second signal.
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    Q_EMIT selectionChanged(row);
}

void PanelListState::moveSelection(int delta)
{
    if (m_rows.isEmpty())
        return;
    // Clamped before it is narrowed to int: with five rows, row 3 plus 10 ends at 4 and row 1
    // minus 10 at 0.
    selectRow(
        int(std::clamp<qsizetype>(qsizetype(std::max(m_selectedRow, 0)) + delta, 0, m_rows.size() - 1)));
}

} // namespace gorvina

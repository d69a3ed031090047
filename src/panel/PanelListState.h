#pragma once

#include "ClipItem.h"
#include "PanelSection.h"

#include <QList>
#include <QObject>

#include <functional>

namespace gorvina {

// What the panel's list shows: the section, the search as typed, the rows the search leaves and
// the selected row. The section control, the search field and the table only display it; user
// input reaches it through the setters, and the signals tell the views what to show.
class PanelListState : public QObject
{
    Q_OBJECT
public:
    static constexpr int NoRow = -1;
    // The items of a section, in their order.
    using SectionItems = std::function<QList<ClipItem>(PanelSection)>;

    explicit PanelListState(SectionItems sectionItems, QObject *parent = nullptr);

    PanelSection section() const { return m_section; }
    // Changes only the section; the rows follow at the next reload.
    void setSection(PanelSection section);
    const QString &query() const { return m_query; }
    // Changes only the search text; the rows follow at the next reload.
    void setQuery(const QString &query);
    // The search without the white space around it; a search of spaces only shows everything.
    QString trimmedQuery() const;

    QList<ClipItem> sectionItems() const;
    QList<ClipItem> filteredItems() const;
    // The rows and their section's size as of the last reload.
    const QList<ClipItem> &rows() const { return m_rows; }
    qsizetype sectionItemCount() const { return m_sectionItemCount; }
    const ClipItem *itemForRow(qint64 row) const;
    int selectedRow() const { return m_selectedRow; }
    const ClipItem *selectedItem() const { return itemForRow(m_selectedRow); }

    // Takes the rows afresh. With `keepSelection` the selected entry stays selected wherever it
    // moved; when it left, its row index does (the last row when the list got shorter). Without,
    // and whenever nothing was selected, the first row is. An empty list selects nothing.
    void reload(bool keepSelection);
    void selectRow(int row);
    // By `delta` rows, stopping at either end; the first row when nothing was selected.
    void moveSelection(int delta);

Q_SIGNALS:
    void sectionChanged(gorvina::PanelSection section);
    void queryChanged(const QString &query);
    // The rows were replaced, and the selection with them.
    void rowsReset();
    // The selection moved within the same rows.
    void selectionChanged(int row);

private:
    SectionItems m_sectionItems;
    PanelSection m_section = PanelSection::History;
    QString m_query;
    QList<ClipItem> m_rows;
    qsizetype m_sectionItemCount = 0;
    int m_selectedRow = NoRow;
};

} // namespace gorvina

// The table as a view of the list state: its rows, the selected row that expands, and the text
// preview laid over that row.
#include "QueuePanel.h"

#include "ClickTableView.h"
#include "ClipListModel.h"
#include "GVTheme.h"
#include "PassiveTextView.h"

#include <QLabel>

namespace gorvina {

// Without the lower bound, NoRow would equal the state's NoRow and count as selected while nothing
// is.
bool QueuePanel::isSelectedRow(int row) const
{
    return row >= 0 && row == m_state.selectedRow();
}

// rowHeight() measures this text and placeTextPreview() shows it. Both must keep using the same
// one, or the expanded row would not fit its preview.
QString QueuePanel::expandedTextForItem(const ClipItem &item) const
{
    if (showingShelf() && item.kind() == ClipItem::Files)
        return item.primaryText();
    return item.displayPreview();
}

double QueuePanel::rowHeight(int row)
{
    const ClipItem *item = itemForRow(row);
    if (!item)
        return ClipRowHeights::CollapsedHeight;
    // Heights depend on the table's present width, so a change of width calls for a new
    // measurement. The text is handed over as a function and built only if that is called.
    const double width = m_root->views().table->viewport()->width();
    return m_heights.heightOfRow(*item, isSelectedRow(row), width,
                                 [this, item] { return expandedTextForItem(*item); });
}

void QueuePanel::showRows()
{
    const PanelViews &v = m_root->views();
    // While this is set, tableSelectionChanged() does not write the table's changes back into the
    // state, and updateSelectedRows() returns at once.
    m_updatingSelection = true;
    m_root->relayout();
    m_model->setRows(m_state.rows());
    // The size of the whole section, not of the search result: with 40 entries of which 3 match,
    // it reads 40.
    v.countLabel->setText(QString::number(m_state.sectionItemCount()));
    if (!m_state.rows().isEmpty()) {
        v.emptyLabel->hide();
        v.table->selectOnlyRow(m_state.selectedRow());
    } else {
        v.emptyLabel->setText(m_state.trimmedQuery().isEmpty() ? emptyTextForSection(selectedSection())
                                                               : noMatchText());
        v.emptyLabel->show();
    }
    // A reset model forgets its selection, so every row is measured afresh: nothing is left over
    // from the previous selected row.
    m_lastSelectedRow = NoRow;
    // Cleared before the next call, which would otherwise return without measuring the selected
    // row or placing its preview.
    m_updatingSelection = false;
    updateSelectedRows();
    m_root->relayout();
}

void QueuePanel::tableSelectionChanged()
{
    // The panel's own changes of the table already come from the state.
    if (m_updatingSelection)
        return;
    m_state.selectRow(m_root->views().table->selectedRow());
}

void QueuePanel::showSelection(int row)
{
    ClickTableView *table = m_root->views().table;
    // When the user picked the row in the table itself, the table already shows it and is left
    // alone.
    if (table->selectedRow() != row)
        table->selectOnlyRow(row);
    updateSelectedRows();
}

void QueuePanel::updateSelectedRows()
{
    if (m_updatingSelection)
        return;
    const int selected = selectedRow();
    // Stands before the early return, so the buttons are refreshed even when the row number stays
    // the same but its item has changed.
    updateActionButtons();
    if (selected == m_lastSelectedRow)
        return;
    m_updatingSelection = true;
    QList<int> changed;
    const qsizetype count = m_model->rows().size();
    // Going from row 2 to row 5 lists both, since 2 collapses and 5 expands. The bounds leave out
    // NoRow and rows that no longer exist.
    if (m_lastSelectedRow >= 0 && m_lastSelectedRow < count)
        changed.append(int(m_lastSelectedRow));
    if (selected >= 0 && selected < count)
        changed.append(selected);
    m_lastSelectedRow = selected;
    ClickTableView *table = m_root->views().table;
    if (!changed.isEmpty()) {
        m_model->heightsChanged(changed);
        table->relayoutRows();
    }
    // Scrolling waits for the new heights, and the preview waits for the scrolling, because its
    // place is read from where the row finally lies.
    if (selected >= 0)
        table->scrollTo(m_model->index(selected));
    m_updatingSelection = false;
    placeTextPreview();
}

void QueuePanel::placeTextPreview()
{
    ClickTableView *table = m_root->views().table;
    const int row = selectedRow();
    const ClipItem *item = itemForRow(row);
    if (!item || item->kind() == ClipItem::Image) {
        if (m_textPreview)
            m_textPreview->hide();
        return;
    }
    // Made at first need and then reused. As a child of the viewport it is owned and clipped by
    // it, and shares the coordinates that visualRect() returns.
    if (!m_textPreview)
        m_textPreview = new PassiveTextView(table->viewport());
    const QRectF cell = ClipCellDelegate::cellRect(table->visualRect(m_model->index(row)));
    m_textPreview->setGeometry(ClipCellDelegate::textPreviewFrame(*item, cell).toAlignedRect());
    // Starting from the preview's own palette keeps its transparent base; only the text colour is
    // replaced.
    QPalette colors = m_textPreview->palette();
    colors.setColor(QPalette::Text, GVTheme::label().resolved(table));
    m_textPreview->setPalette(colors);
    m_textPreview->showText(expandedTextForItem(*item));
    m_textPreview->show();
}

} // namespace gorvina

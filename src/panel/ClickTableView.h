#pragma once

#include "GVPanelSurfaceView.h"

#include <QListView>

namespace gorvina {

class ClipCellDelegate;

// The clipboard list: transparent, one column, rows drawn by the cell delegate. It never takes
// the keyboard focus, which stays in the search field.
class ClickTableView : public QListView, public GVPanelColorUpdating
{
    Q_OBJECT
public:
    explicit ClickTableView(QWidget *parent = nullptr);

    void setCellDelegate(ClipCellDelegate *delegate);
    int selectedRow() const;
    void selectOnlyRow(int row);
    // Lays the rows out again now, after their heights changed.
    void relayoutRows();

    void applyColors() override;

Q_SIGNALS:
    // Rows were laid out again or scrolled: whatever sits over a row must follow it.
    void rowGeometryChanged();

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    // A row stays selected: clicks on empty space or on the selected row never clear it.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    ClipCellDelegate *m_cellDelegate = nullptr;
};

} // namespace gorvina

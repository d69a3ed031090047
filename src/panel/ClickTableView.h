#pragma once

#include "ClipItem.h"
#include "GVPanelSurfaceView.h"

#include <QListView>
#include <QPointer>

#include <optional>

namespace gorvina {

class ClipCellDelegate;
class OverlayScroller;
class QueuePanel;

// The clipboard list: transparent, one column, rows drawn by the cell delegate. It never takes
// the keyboard focus, which stays in the search field. In History and Phrases a single click
// pastes the row unless the pointer strays more than 4 points before the release; in the File
// Shelf the list behaves as usual: rows are selected, double-clicked and dragged out as files. Its
// scroller lies over the rows, so they keep the list's whole width.
class ClickTableView : public QListView, public GVPanelColorUpdating
{
    Q_OBJECT
public:
    static constexpr double ClickTolerance = 4.0;

    explicit ClickTableView(QWidget *parent = nullptr);

    void setOwner(QueuePanel *owner);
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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct PendingClick
    {
        ClipItem item;
        QPointF pressedAt;
        bool cancelled = false;
    };
    struct PendingDrag
    {
        int row = -1;
        QPoint pressedAt;
    };

    bool usesStandardHandling(const QMouseEvent *event) const;
    void noteClickMovement(const QPointF &position);
    void startShelfDrag(int row);

    QPointer<QueuePanel> m_owner;
    ClipCellDelegate *m_cellDelegate = nullptr;
    OverlayScroller *m_scroller = nullptr;
    std::optional<PendingClick> m_click;
    std::optional<PendingDrag> m_drag;
};

} // namespace gorvina

#include "ClickTableView.h"

#include "ClipCellDelegate.h"

#include <QItemSelectionModel>

namespace gorvina {

ClickTableView::ClickTableView(QWidget *parent) : QListView(parent)
{
    setObjectName(u"list"_qs);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette clear;
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
}

void ClickTableView::setCellDelegate(ClipCellDelegate *delegate)
{
    m_cellDelegate = delegate;
    setItemDelegate(delegate);
}

int ClickTableView::selectedRow() const
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ClickTableView::selectOnlyRow(int row)
{
    const QModelIndex index = model() ? model()->index(row, 0) : QModelIndex();
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void ClickTableView::relayoutRows()
{
    doItemsLayout();
}

QItemSelectionModel::SelectionFlags ClickTableView::selectionCommand(const QModelIndex &index, const QEvent *) const
{
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

void ClickTableView::updateGeometries()
{
    QListView::updateGeometries();
    Q_EMIT rowGeometryChanged();
}

void ClickTableView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    Q_EMIT rowGeometryChanged();
}

void ClickTableView::applyColors()
{
    if (m_cellDelegate)
        m_cellDelegate->forgetColors();
    viewport()->update();
}

} // namespace gorvina

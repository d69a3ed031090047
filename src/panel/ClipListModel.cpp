/*
 * Serves the shown items to the view as a flat list. Each reload is a model reset, which drops the
 * view's selection and ends the validity of pointers obtained from itemAt.
 */
#include "ClipListModel.h"

namespace gorvina {

void ClipListModel::setRows(QList<ClipItem> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const ClipItem *ClipListModel::itemAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

int ClipListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ClipListModel::data(const QModelIndex &index, int role) const
{
    const ClipItem *item = itemAt(index.row());
    if (!item || role != Qt::DisplayRole)
        return {};
    return item->primaryText();
}

void ClipListModel::heightsChanged(const QList<int> &rows)
{
    for (int row : rows) {
        const QModelIndex changed = index(row);
        Q_EMIT dataChanged(changed, changed, {Qt::SizeHintRole});
    }
}

} // namespace gorvina

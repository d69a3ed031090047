#pragma once

#include "ClipItem.h"

#include <QAbstractListModel>

namespace gorvina {

// The items the list shows now; replaced whole on every reload.
class ClipListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<ClipItem> rows);
    const QList<ClipItem> &rows() const { return m_rows; }
    // The item at a row, or null outside the list.
    const ClipItem *itemAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Tells the view that the heights of these rows changed.
    void heightsChanged(const QList<int> &rows);

private:
    QList<ClipItem> m_rows;
};

} // namespace gorvina

#pragma once

#include "ClipItem.h"
#include "KindIcons.h"

#include <QSet>
#include <QStyledItemDelegate>

namespace gorvina {

class ClipboardStore;
class ClipListModel;

// What a row needs to know about the panel it is shown in.
class ClipCellSource
{
public:
    virtual ~ClipCellSource() = default;
    virtual double rowHeight(int row) = 0;
    virtual bool isSelectedRow(int row) const = 0;
    virtual bool showingShelf() const = 0;
    virtual QString expandedTextForItem(const ClipItem &item) const = 0;
};

// Draws one entry of the clipboard list: collapsed (one line and an optional second, 48 points
// high) or, for the selected row, expanded with the whole preview or a large thumbnail. Phrases
// show their bold title above the text. Only visible rows are ever drawn, so a long history costs
// no more than a short one.
class ClipCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The space between two rows, shared half above and half below each cell.
    static constexpr double RowSpacing = 5;

    ClipCellDelegate(ClipCellSource &source, ClipListModel &model, ClipboardStore &store,
                     QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Drops tinted symbols, so the next paint uses the current colours.
    void forgetColors() { m_icons.clear(); }

    // "1" … "9" for the first nine rows, "·" after them.
    static QString indexLabelText(int row);
    // The cell inside a row's rectangle, and where an expanded text row shows its text (drawn by
    // a text view over the list, so it can scroll).
    static QRectF cellRect(const QRect &rowRect);
    static QRectF textPreviewFrame(const ClipItem &item, const QRectF &cell);

private:
    void paintIcon(QPainter *painter, const QWidget *view, const ClipItem &item, const QRectF &frame) const;

    ClipCellSource &m_source;
    ClipListModel &m_model;
    ClipboardStore &m_store;
    mutable KindIcons m_icons;
    mutable QSet<QString> m_requestedThumbnails;
};

} // namespace gorvina

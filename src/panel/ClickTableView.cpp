/*
 * A list view that pastes an item on a single click, while on the shelf a click selects, a double
 * click pastes and a drag takes the row out. A press arms at most one pending state: a click that
 * the release completes, or a drag that a long enough move starts. The owner and the delegate are
 * set from outside; without an owner, presses get the standard list handling. Layout and scroll
 * changes are announced by a signal.
 */
#include "ClickTableView.h"

#include "ClipCellDelegate.h"
#include "OverlayScroller.h"
#include "QueuePanel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

ClickTableView::ClickTableView(QWidget *parent) : QListView(parent)
{
    setObjectName(u"list"_s);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller = new OverlayScroller(this);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // With an opaque base colour the viewport would paint over what lies behind the list.
    QPalette clear;
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
}

void ClickTableView::setOwner(QueuePanel *owner)
{
    m_owner = owner;
}

// The view does not take ownership of an item delegate; the typed pointer is kept for
// applyColors().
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

// A row outside the model gives an invalid index and leaves the selection as it was.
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

// Ignores modifiers, so a Ctrl-click cannot deselect the row; a click on empty space changes
// nothing.
QItemSelectionModel::SelectionFlags ClickTableView::selectionCommand(const QModelIndex &index,
                                                                     const QEvent *) const
{
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

bool ClickTableView::usesStandardHandling(const QMouseEvent *event) const
{
    // Super stands for the Control key of the documented bindings.
    return !m_owner || m_owner->showingShelf() || event->modifiers().testFlag(Qt::MetaModifier);
}

void ClickTableView::mousePressEvent(QMouseEvent *event)
{
    m_click.reset();
    m_drag.reset();
    if (usesStandardHandling(event)) {
        const int row = indexAt(event->position().toPoint()).row();
        if (event->button() == Qt::LeftButton && row >= 0)
            m_drag = PendingDrag{row, event->position().toPoint()};
        QListView::mousePressEvent(event);
        return;
    }
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const int row = indexAt(event->position().toPoint()).row();
    const ClipItem *item = m_owner->itemForRow(row);
    if (!item)
        return;
    // The item is taken before the selection changes and is what the release pastes, so the row is
    // not looked up again.
    PendingClick click{*item, event->position()};
    selectOnlyRow(row);
    m_click = std::move(click);
}

// Needs an armed click. Once cancelled it stays so, even if the pointer comes back; a move of 3 by
// 4 pixels counts as distance 5.
void ClickTableView::noteClickMovement(const QPointF &position)
{
    const QPointF moved = position - m_click->pressedAt;
    if (std::hypot(moved.x(), moved.y()) > ClickTolerance)
        m_click->cancelled = true;
}

void ClickTableView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_click) {
        if (event->buttons().testFlag(Qt::LeftButton))
            noteClickMovement(event->position());
        event->accept();
        return;
    }
    if (m_drag && event->buttons().testFlag(Qt::LeftButton)) {
        // Rows are not drag-selected: the press chose the row, a long enough move drags it out.
        if ((event->position().toPoint() - m_drag->pressedAt).manhattanLength() >=
            QApplication::startDragDistance()) {
            // Disarmed before the drag starts, because exec() handles events until the drop and a
            // further move could start a second drag.
            const int row = m_drag->row;
            m_drag.reset();
            startShelfDrag(row);
        }
        event->accept();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void ClickTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click && event->button() == Qt::LeftButton) {
        // The release may lie away from the last reported move, so its position is measured as
        // well.
        noteClickMovement(event->position());
        // Taken out of the member first, so code run by the paste finds no armed click and the
        // pointer passed to it stays valid.
        const PendingClick click = std::move(*m_click);
        m_click.reset();
        event->accept();
        if (!click.cancelled && viewport()->rect().contains(event->position().toPoint()) && m_owner)
            m_owner->pasteItem(&click.item);
        return;
    }
    m_drag.reset();
    QListView::mouseReleaseEvent(event);
}

void ClickTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends another release after this event; with no armed click it cannot paste again.
    m_click.reset();
    event->accept();
    // A double click pastes only on the shelf; elsewhere the first click already did.
    if (m_owner && m_owner->showingShelf() && event->button() == Qt::LeftButton)
        m_owner->pasteClickedRow(indexAt(event->position().toPoint()).row());
}

void ClickTableView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    const int row = indexAt(event->pos()).row();
    const ClipItem *item = m_owner ? m_owner->itemForRow(row) : nullptr;
    if (!item)
        return;
    selectOnlyRow(row);
    m_owner->popUpActionMenu(*item, event->globalPos());
}

void ClickTableView::startShelfDrag(int row)
{
    if (!m_owner)
        return;
    QMimeData *data = m_owner->pasteboardWriterForRow(row);
    if (!data)
        return;
    // Not deleted here: on X11 the receiver asks for the data after the drop, and Qt deletes the
    // drag once that exchange is over.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const QList<QUrl> urls = data->urls();
    if (!urls.isEmpty())
        drag->setPixmap(QFileIconProvider().icon(QFileInfo(urls.front().toLocalFile())).pixmap(32, 32));
    // Offers a copy only. exec() returns when the drag is over, with IgnoreAction if nothing
    // accepted it, and the owner is told in either case.
    const Qt::DropAction result = drag->exec(Qt::CopyAction);
    if (m_owner)
        m_owner->draggingSessionEnded(result);
}

void ClickTableView::updateGeometries()
{
    // The base class goes first so that listeners to the signal read the new row positions.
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
    // The delegate and the scroller are told before the repaint is scheduled. The delegate may be
    // missing, while the scroller exists from the constructor on.
    if (m_cellDelegate)
        m_cellDelegate->forgetColors();
    m_scroller->applyColors();
    viewport()->update();
}

} // namespace gorvina

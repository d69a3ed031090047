/*
 * Displays text inside a list row while leaving the mouse to the list. Presses, moves, releases,
 * double clicks and context menu requests are rebuilt in the coordinates of the viewport of the
 * nearest item view among the ancestors and sent there. With no such ancestor, the base class
 * handles them. The constructor fixes how the text wraps and lets the row's background show
 * through, and showText() replaces the text only when it differs from the one last given.
 */
#include "PassiveTextView.h"

#include "ClipRowHeights.h"
#include "OverlayScroller.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace gorvina {

PassiveTextView::PassiveTextView(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(u"textPreview"_s);
    setReadOnly(true);
    // Must follow setReadOnly(), which sets interaction flags of its own that let the mouse select
    // text.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setFont(ClipRowHeights::bodyFont());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Over the text, not beside it: the text wraps in the width its row was measured for.
    new OverlayScroller(this);
    // Breaks between words where it can and inside a word where it must. A long address without
    // spaces would otherwise run past the edge, where no horizontal scroll bar could reach it.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Qt's default margin would narrow the width the text wraps in, giving it more lines than its
    // row has room for.
    document()->setDocumentMargin(0);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    // The viewport is painted with the Base colour, so that has to be transparent too for the
    // row's background to show.
    QPalette clear;
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
}

void PassiveTextView::showText(const QString &text)
{
    // Showing the same text again keeps the place the reader has scrolled to; a different text
    // starts at its top.
    if (m_shownText == text)
        return;
    m_shownText = text;
    setPlainText(text);
    verticalScrollBar()->setValue(0);
}

QWidget *PassiveTextView::listViewport() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        // The viewport is the target, not the list itself, because an item view receives its mouse
        // events there.
        if (auto *list = qobject_cast<QAbstractItemView *>(w))
            return list->viewport();
    }
    return nullptr;
}

bool PassiveTextView::forwardToList(QMouseEvent *event)
{
    QWidget *target = listViewport();
    if (!target)
        return false;
    // A new event is needed because the local position changes with the widget, while the global
    // position stays the same.
    QMouseEvent forwarded(event->type(), target->mapFromGlobal(event->globalPosition()),
                          event->scenePosition(), event->globalPosition(), event->button(), event->buttons(),
                          event->modifiers());
    QCoreApplication::sendEvent(target, &forwarded);
    // Tells that a list was found, not that it used the event, so the base class does not handle
    // an event the list ignored.
    return true;
}

void PassiveTextView::mouseMoveEvent(QMouseEvent *event)
{
    // The press was forwarded, so the moves that decide between a click and a drag must follow it.
    if (!forwardToList(event))
        QPlainTextEdit::mouseMoveEvent(event);
}

void PassiveTextView::contextMenuEvent(QContextMenuEvent *event)
{
    QWidget *target = listViewport();
    if (!target) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    QContextMenuEvent forwarded(event->reason(), target->mapFromGlobal(event->globalPos()),
                                event->globalPos(), event->modifiers());
    QCoreApplication::sendEvent(target, &forwarded);
}

void PassiveTextView::mousePressEvent(QMouseEvent *event)
{
    if (!forwardToList(event))
        QPlainTextEdit::mousePressEvent(event);
}

void PassiveTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!forwardToList(event))
        QPlainTextEdit::mouseReleaseEvent(event);
}

void PassiveTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!forwardToList(event))
        QPlainTextEdit::mouseDoubleClickEvent(event);
}

} // namespace gorvina

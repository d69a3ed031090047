#include "PassiveTextView.h"

#include "ClipRowHeights.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace gorvina {

PassiveTextView::PassiveTextView(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(u"textPreview"_qs);
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setFont(ClipRowHeights::bodyFont());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDocumentMargin(0);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    QPalette clear;
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
}

void PassiveTextView::showText(const QString &text)
{
    if (toPlainText() == text)
        return;
    setPlainText(text);
    verticalScrollBar()->setValue(0);
}

bool PassiveTextView::forwardToList(QMouseEvent *event)
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *list = qobject_cast<QAbstractItemView *>(w);
        if (!list)
            continue;
        QWidget *target = list->viewport();
        QMouseEvent forwarded(event->type(), target->mapFromGlobal(event->globalPosition()), event->scenePosition(),
                              event->globalPosition(), event->button(), event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(target, &forwarded);
        return true;
    }
    return false;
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

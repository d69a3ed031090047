/*
 * Turns a held left press into a single dragStarted signal: the press stores its global position,
 * the first move at least kStartDistance away clears it and emits, and a release clears it as
 * well.
 */
#include "DragButton.h"

#include <QLineF>
#include <QMouseEvent>

namespace gorvina {

DragButton::DragButton(QWidget *parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void DragButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        m_pressedAt = event->globalPosition();
    setDown(true);
    event->accept();
}

void DragButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressedAt || QLineF(*m_pressedAt, event->globalPosition()).length() < kStartDistance)
        return;
    // Cleared before emitting, so later moves of the same press return early and cannot start a
    // second drag.
    m_pressedAt.reset();
    setDown(false);
    Q_EMIT dragStarted();
}

void DragButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedAt.reset();
    setDown(false);
    event->accept();
}

} // namespace gorvina

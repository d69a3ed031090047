/*
 * Shows and hides the bezel by switching the flat state as the pointer enters and leaves, after
 * the base class has handled the event.
 */
#include "RecessedButton.h"

namespace gorvina {

RecessedButton::RecessedButton(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    setFlat(true);
    setAutoDefault(false);
}

void RecessedButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    setFlat(false);
}

void RecessedButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    setFlat(true);
}

} // namespace gorvina

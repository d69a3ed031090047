/*
 * Creates an auto-raising tool button that shows the title; a non-null parent owns it.
 */
#include "GVRecessedButton.h"

#include <QToolButton>

namespace gorvina {

QToolButton *GVMakeRecessedButton(const QString &title, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(title);
    button->setAutoRaise(true);
    return button;
}

} // namespace gorvina

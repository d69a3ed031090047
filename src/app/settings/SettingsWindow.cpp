/*
 * Turns loss of activation and closing into signals, while the window object survives each close
 * and can be shown again.
 */
#include "SettingsWindow.h"

#include <QCloseEvent>

namespace gorvina {

SettingsWindow::SettingsWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void SettingsWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        Q_EMIT didResignKey();
}

void SettingsWindow::closeEvent(QCloseEvent *event)
{
    // A close that reaches an already hidden window emits nothing, so willClose comes once per
    // showing.
    if (isVisible())
        Q_EMIT willClose();
    QWidget::closeEvent(event);
}

} // namespace gorvina

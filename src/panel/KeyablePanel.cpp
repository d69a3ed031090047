#include "KeyablePanel.h"

#include "Language.h"
#include "WindowEffects.h"

#include <QEvent>
#include <QWindow>

namespace gorvina {

KeyablePanel::KeyablePanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"clipboardPanel"_qs);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(localized(u"Gorvina Clipboard"_qs, u"Gorvina 剪贴板"_qs));
    setAccessibleName(windowTitle());
    resize(InitialSize);
}

void KeyablePanel::orderFrontAndMakeKey()
{
    winId();
    WindowEffects::setOnAllWorkspaces(windowHandle());
    show();
    WindowEffects::setOnAllWorkspaces(windowHandle());
    raise();
    activateWindow();
}

void KeyablePanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        Q_EMIT didResignKey();
}

} // namespace gorvina

/*
 * Gives the tools window two window-wide shortcuts, whose actions are looked up at each key press,
 * and signals when the window closes.
 */
#include "GVToolsPanel.h"

#include <QShortcut>

namespace gorvina {

GVToolsPanel::GVToolsPanel(QWidget *parent) : QWidget(parent, Qt::Window)
{
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        // Calling an empty std::function throws, so the key does nothing until an action is set.
        if (findAction)
            findAction();
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (escapeAction)
            escapeAction();
    });
}

void GVToolsPanel::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

} // namespace gorvina

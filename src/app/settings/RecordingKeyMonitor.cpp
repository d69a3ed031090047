#include "RecordingKeyMonitor.h"

#include <QApplication>
#include <QKeyEvent>

namespace gorvina {

namespace {

// A modifier goes down on its own before the key it modifies; it is part of the combination, not
// a key of its own.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

} // namespace

RecordingKeyMonitor::RecordingKeyMonitor(QWidget *window, std::function<bool()> isRecording,
                                         std::function<void(const gorvina::KeyInput &)> handler,
                                         QObject *parent)
    : QObject(parent), m_window(window), m_isRecording(std::move(isRecording)), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

RecordingKeyMonitor::~RecordingKeyMonitor()
{
    qApp->removeEventFilter(this);
}

bool RecordingKeyMonitor::eventFilter(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    // Key events reach the window object first and then its focus widget; act at the widget.
    const auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget || !m_window || widget->window() != m_window || !m_window->isActiveWindow() ||
        !m_isRecording())
        return false;
    const auto &key = static_cast<const QKeyEvent &>(*event);
    if (type == QEvent::ShortcutOverride) {
        // Claiming the override keeps application shortcuts from firing; the press follows.
        event->accept();
        return true;
    }
    if (!isModifierKey(key.key()))
        m_handler(gorvina::KeyInput::fromEvent(key));
    return true;
}

} // namespace gorvina

#include "CapturePanel.h"

#include "CaptureView.h"
#include "Platform.h"
#include "ScreenCaptureService.h"

#include <QScreen>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace gorvina {

CapturePanel::CapturePanel(QScreen *screen, CaptureView *editor)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_screen(screen),
      m_editor(editor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowTitle(u"Gorvina Capture"_s);
    editor->setParent(this);
    setGeometry(screen->geometry());
    editor->setGeometry(rect());
    setFocusProxy(editor);
    winId();
    windowHandle()->setScreen(screen);
}

void CapturePanel::present(bool focus)
{
    if (isHidden()) {
        // A window manager forgets the full-screen, above and every-desktop states of a window that
        // hides (for the save dialog or a drag), so they are asked for again before each show.
        platform().screenCapture().prepareCaptureWindow(windowHandle());
        show();
    }
    raise();
    if (focus) {
        activateWindow();
        platform().screenCapture().focusCaptureWindow(windowHandle());
        m_editor->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void CapturePanel::closeEvent(QCloseEvent *event)
{
    // The controller lets go of its panels before closing them, so this reaches it only for a close
    // it did not ask for, and it then closes every panel, this one included.
    if (m_editor)
        m_editor->cancelCapture();
    QWidget::closeEvent(event);
}

void CapturePanel::resizeEvent(QResizeEvent *)
{
    // The QPointer turns null if the view is destroyed before the panel.
    if (m_editor)
        m_editor->setGeometry(rect());
}

} // namespace gorvina

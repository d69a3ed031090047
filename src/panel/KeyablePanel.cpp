#include "KeyablePanel.h"

#include "FrontWindow.h"
#include "Language.h"
#include "Platform.h"
#include "WindowEffects.h"
#include "WindowPlacementService.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

constexpr int kFocusRequests = 10;
constexpr int kFocusRetryMilliseconds = 50;
constexpr int kRefocusGraceMilliseconds = 500;

} // namespace

KeyablePanel::KeyablePanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"clipboardPanel"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(localized(u"Gorvina Clipboard"_s, u"Gorvina 剪贴板"_s));
    setAccessibleName(windowTitle());
    resize(InitialSize);
}

void KeyablePanel::orderFrontAndMakeKey()
{
    WindowPlacementService &placement = platform().windowPlacement();
    // A shown window is not handed the focus again there: mapped anew, it takes it.
    if (placement.focusNeedsNewMapping() && isVisible() && !isActiveWindow())
        hide();
    m_activeBeforeShow = QApplication::activeWindow();
    winId();
    WindowEffects::setOnAllWorkspaces(windowHandle());
    placement.floatOnFocusedOutput(windowHandle());
    show();
    WindowEffects::setOnAllWorkspaces(windowHandle());
    raise();
    activateWindow();
    m_shown.start();
    m_focusRequestsLeft = kFocusRequests;
    QTimer::singleShot(kFocusRetryMilliseconds, this, &KeyablePanel::insistOnFocus);
}

// A window manager that prevents focus stealing compares the new window's user time with the
// focused window's. When one of our own windows (the tools window) is in front, both can carry the
// same time, since the shortcut press reaches us through a grab that Qt does not count as user
// activity; the manager then refuses the panel the focus or hands it back to the other window at
// once. The user asked for the panel with a shortcut: ask again as a pager would, which window
// managers honour, until the panel holds the focus.
void KeyablePanel::insistOnFocus()
{
    // Where only a newly mapped window gets the focus, no request would change the answer.
    if (!isVisible() || isActiveWindow() || m_focusRequestsLeft <= 0 ||
        platform().windowPlacement().focusNeedsNewMapping())
        return;
    --m_focusRequestsLeft;
    FrontWindow::activate(RunningWindow{static_cast<std::uint32_t>(winId()), 0, 0, {}, {}, {}});
    QTimer::singleShot(kFocusRetryMilliseconds, this, &KeyablePanel::insistOnFocus);
}

void KeyablePanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow())
        return;
    // The focus went straight back to the window of ours that had it before: the window manager
    // refused the panel, the user did not leave it.
    if (isVisible() && m_shown.isValid() && m_shown.elapsed() < kRefocusGraceMilliseconds &&
        m_activeBeforeShow && QApplication::activeWindow() == m_activeBeforeShow) {
        m_focusRequestsLeft = kFocusRequests;
        insistOnFocus();
        return;
    }
    Q_EMIT didResignKey();
}

} // namespace gorvina

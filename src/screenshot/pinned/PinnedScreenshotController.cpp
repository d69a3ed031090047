/*
 * Opens a panel for each pinned image, lists it in m_panels until it signals closing, and moves
 * panels back into a screen's available area when the screens change. Screens are watched from
 * construction or from the moment they are added, and their changes lead to fitToScreens() on a
 * later pass of the event loop. m_captureShown remembers whether a capture is up, so that a panel
 * opened in the meantime lets clicks through too.
 */
#include "PinnedScreenshotController.h"

#include "PinnedScreenshotGeometry.h"
#include "PinnedScreenshotPanel.h"
#include "Platform.h"
#include "ScreenCaptureService.h"
#include "WindowEffectsService.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace gorvina {

PinnedScreenshotController::PinnedScreenshotController(QObject *parent) : QObject(parent)
{
    // The window system moves windows off a screen that went away in its own way; once it is done,
    // each window is put back inside a screen.
    const auto refit = [this] { QTimer::singleShot(0, this, &PinnedScreenshotController::fitToScreens); };
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, refit](QScreen *screen) {
        watchScreen(screen);
        refit();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, refit);
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
}

PinnedScreenshotController::~PinnedScreenshotController()
{
    // The list is emptied before the panels are deleted, so a closing signal sent during deletion
    // cannot alter the list that qDeleteAll is walking.
    qDeleteAll(std::exchange(m_panels, {}));
}

void PinnedScreenshotController::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::availableGeometryChanged, this,
            [this] { QTimer::singleShot(0, this, &PinnedScreenshotController::fitToScreens); });
}

void PinnedScreenshotController::show(const QImage &image, const QRect &globalRect)
{
    if (image.isNull() || globalRect.isEmpty())
        return;
    auto *panel = new PinnedScreenshotPanel(image, globalRect, platform().windowEffects().compositorActive());
    // Asking for winId() creates the native window, so windowHandle() has something to return
    // before the panel is presented.
    panel->winId();
    ScreenCaptureService &capture = platform().screenCapture();
    capture.preparePinnedWindow(panel->windowHandle());
    fitToScreen(panel);
    m_panels.append(panel);
    connect(panel, &PinnedScreenshotPanel::closing, this, [this, panel] { m_panels.removeAll(panel); });
    panel->present();
    if (m_captureShown)
        capture.setClickThrough(panel->windowHandle(), true);
}

QList<std::uint32_t> PinnedScreenshotController::windowIds() const
{
    QList<std::uint32_t> ids;
    for (const PinnedScreenshotPanel *panel : panels()) {
        // windowHandle() is tested first because winId() would itself create a native window for a
        // panel that had none.
        if (panel->windowHandle() && panel->winId() > 0)
            ids.append(std::uint32_t(panel->winId()));
    }
    return ids;
}

void PinnedScreenshotController::setCaptureShown(bool shown)
{
    m_captureShown = shown;
    for (PinnedScreenshotPanel *panel : panels()) {
        platform().screenCapture().setClickThrough(panel->windowHandle(), shown);
        // Raising in list order, oldest first, leaves the newest panel on top.
        if (!shown)
            panel->raise();
    }
}

void PinnedScreenshotController::fitToScreens()
{
    for (PinnedScreenshotPanel *panel : panels())
        fitToScreen(panel);
}

void PinnedScreenshotController::fitToScreen(PinnedScreenshotPanel *panel)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRect> visibleFrames;
    for (const QScreen *screen : screens)
        visibleFrames.append(screen->availableGeometry());
    // Without a primary screen indexOf() gives -1, which bestScreen() accepts.
    const int index = PinnedScreenshotGeometry::bestScreen(
        panel->geometry(), visibleFrames, int(screens.indexOf(QGuiApplication::primaryScreen())));
    if (index < 0)
        return;
    const QRect fitted = PinnedScreenshotGeometry::fittedFrame(panel->geometry(), visibleFrames.at(index));
    if (fitted != panel->geometry())
        panel->setGeometry(fitted);
}

} // namespace gorvina

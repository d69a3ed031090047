/*
 * Runs a capture from the frozen screen pictures to the closed panels. startCapture takes one
 * picture per screen, wraps each in a view and a panel and shows them; the views then report back
 * through callbacks that save, pin, hide or close. m_session decides which step is allowed, and a
 * start that got as far as Begin has to reach preparationEnded on every path. m_panels lists the
 * panels of the current capture, and a callback from a panel no longer in it is ignored.
 * m_previous holds the window to give the focus back to and is cleared when a capture ends or
 * fails.
 */
#include "ScreenshotController.h"

#include "CaptureExport.h"
#include "CaptureGeometry.h"
#include "CapturePanel.h"
#include "CaptureView.h"
#include "FreedMemory.h"
#include "FrontWindowService.h"
#include "Language.h"
#include "PinnedScreenshotController.h"
#include "Platform.h"
#include "ScreenCaptureService.h"
#include "ScreenshotLogging.h"
#include "ScreenshotUsage.h"
#include "TextRecognizer.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace gorvina {

// The application object becomes the parent and deletes the controller, so the first call has to
// come after it exists.
ScreenshotController &ScreenshotController::shared()
{
    static auto *controller = new ScreenshotController(QCoreApplication::instance());
    return *controller;
}

ScreenshotController::ScreenshotController(QObject *parent)
    : QObject(parent), m_pins(new PinnedScreenshotController(this)),
      m_recognizer(new TextRecognizer({}, this))
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &ScreenshotController::applicationStateChanged);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        // The new screen is watched before the change is handled, so its later moves are noticed
        // too. Screens present at startup are connected in the loop below.
        watchScreen(screen);
        screensChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenshotController::screensChanged);
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    // Freed memory goes back to the system 30 seconds after a capture closes. startCapture stops
    // the timer, so captures taken in quick succession do not set it off.
    m_memoryRelease.setSingleShot(true);
    m_memoryRelease.setInterval(30000);
    m_memoryRelease.callOnTimeout(this, [] { returnFreedMemoryToSystem(); });
}

ScreenshotController::~ScreenshotController()
{
    // Panels are deleted directly, without the focus change and the signal of closeCapture. A
    // QPointer whose panel is already gone is null and skipped.
    for (const QPointer<CapturePanel> &panel : std::as_const(m_panels)) {
        if (panel)
            delete panel.data();
    }
}

void ScreenshotController::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenshotController::screensChanged);
}

// Skips panels that are gone, so positions in this list can differ from those indexOf finds in
// m_panels. The copy also lets callers loop over it while m_panels changes.
QList<CapturePanel *> ScreenshotController::panels() const
{
    QList<CapturePanel *> panels;
    for (const QPointer<CapturePanel> &panel : m_panels) {
        if (panel)
            panels.append(panel);
    }
    return panels;
}

void ScreenshotController::startCapture()
{
    switch (m_session.requestStart()) {
    case CaptureSession::Start::Ignore:
        return;
    case CaptureSession::Start::FocusShown:
        showPanels(nullptr);
        return;
    case CaptureSession::Start::Begin:
        break;
    }
    m_memoryRelease.stop();
    FrontWindowService &front = platform().frontWindow();
    const std::uint32_t active = front.activeWindow();
    // Read before any panel shows, since a panel would then be the active window. No active
    // window, or one of our own, leaves nothing to restore.
    m_previous = active && !front.isOwnWindow(active) ? std::optional(front.describe(active)) : std::nullopt;

    ScreenCaptureService &capture = platform().screenCapture();
    if (!capture.permissionGranted() && !capture.requestPermission()) {
        failCapture(localized(u"Allow Gorvina to Record the Screen"_s, u"请允许 Gorvina 录制屏幕"_s),
                    localized(u"Grant permission in System Settings, reopen Gorvina, and try again."_s,
                              u"在系统设置中授权后，重新打开 Gorvina，再试一次。"_s));
        return;
    }
    // On failure freezeScreens has already told the user and ended the preparation, so returning
    // is enough.
    const std::optional<QList<Frozen>> frozen = freezeScreens();
    if (!frozen)
        return;
    // A screen added, removed or moved while the pictures were taken: the pictures no longer match.
    const QList<QScreen *> screens = QGuiApplication::screens();
    bool unchanged = screens.size() == frozen->size();
    // The count alone would miss one screen being swapped for another. contains() has to come
    // before geometry(): f.screen may point to a screen that was removed, and the && keeps it from
    // being followed.
    for (const Frozen &f : *frozen)
        unchanged = unchanged && screens.contains(f.screen) && f.screen->geometry() == f.geometry;
    // Given up without an alert; ending the preparation tells the session that no capture is
    // shown.
    if (!unchanged) {
        m_previous.reset();
        m_session.preparationEnded(false);
        return;
    }

    const QList<std::uint32_t> pinnedIds = m_pins->windowIds();
    const QSet<std::uint32_t> pinned(pinnedIds.begin(), pinnedIds.end());
    // The window list is read before the panels exist, so they cannot become suggestions
    // themselves.
    const QList<QRect> frames = visibleWindowFrames(capture.onScreenWindows(), pinned);
    for (const Frozen &f : *frozen)
        m_panels.append(makePanel(f, frames));
    // The session is told first, so events set off by presenting the panels find the capture
    // already shown.
    m_session.preparationEnded(true);
    qCInfo(lcScreenshot, "capture shown on %lld screens with %lld window suggestions",
           static_cast<long long>(m_panels.size()), static_cast<long long>(frames.size()));
    showPanels(nullptr);
    ScreenshotUsage::send(ScreenshotUsage::Started);
    Q_EMIT captureShown();
}

// All or nothing: one screen that cannot be grabbed ends the whole capture. The geometry is stored
// with each picture so that startCapture can tell whether the screens changed meanwhile.
std::optional<QList<ScreenshotController::Frozen>> ScreenshotController::freezeScreens()
{
    QList<Frozen> frozen;
    for (QScreen *screen : QGuiApplication::screens()) {
        QString error;
        QImage image = platform().screenCapture().grabScreen(screen, &error);
        if (image.isNull()) {
            failCapture(localized(u"Unable to Capture Screen"_s, u"无法截取屏幕"_s), error);
            return std::nullopt;
        }
        frozen.append({screen, screen->geometry(), std::move(image)});
    }
    if (frozen.isEmpty()) {
        failCapture(localized(u"Unable to Capture Screen"_s, u"无法截取屏幕"_s),
                    localized(u"There is no screen to capture."_s, u"没有可截取的屏幕。"_s));
        return std::nullopt;
    }
    return frozen;
}

CapturePanel *ScreenshotController::makePanel(const Frozen &frozen, const QList<QRect> &windowFrames)
{
    auto *view = new CaptureView(frozen.image,
                                 windowSuggestions(windowFrames, frozen.geometry, frozen.geometry.size()));
    view->setTextRecognizer(m_recognizer);
    auto *panel = new CapturePanel(frozen.screen, view);
    const QPointer<CapturePanel> guard(panel);
    // A callback counts only while its panel both exists and is still in m_panels; a closed panel
    // may live on for a while. The guard is tested first, because a null pointer would match an
    // entry whose panel is gone.
    const auto live = [this, guard] { return guard && owns(guard); };
    view->onClose = [this, live](bool restore) {
        if (live())
            closeCapture(restore);
    };
    view->onSave = [this, live, guard](const QByteArray &png) {
        if (live())
            save(png, guard);
    };
    view->onPin = [this, live](const QImage &image, const QRectF &rect) {
        if (live())
            pin(image, rect);
    };
    // A panel no longer owned is refused the export right, and its endExport does nothing. The
    // session knows panels by their index, so entries must not be removed one by one during a
    // capture.
    view->beginExport = [this, live, guard] { return live() && m_session.beginExport(indexOf(guard)); };
    view->endExport = [this, live, guard] {
        if (live())
            m_session.endExport(indexOf(guard));
    };
    view->onDragVisibility = [this, live, guard](bool visible) {
        if (live())
            setDragVisible(visible, guard);
    };
    view->onPointerArrived = [this, live, guard](bool pressed) {
        if (live())
            pointerArrived(guard, pressed);
    };
    return panel;
}

bool ScreenshotController::owns(const CapturePanel *panel) const
{
    return indexOf(panel) >= 0;
}

// Compares addresses without following the pointer, so asking about a deleted panel is allowed;
// the answer is then -1.
int ScreenshotController::indexOf(const CapturePanel *panel) const
{
    for (int i = 0; i < m_panels.size(); ++i) {
        if (m_panels.at(i) == panel)
            return i;
    }
    return -1;
}

void ScreenshotController::showPanels(CapturePanel *focusing)
{
    const QList<CapturePanel *> shown = panels();
    if (shown.isEmpty())
        return;
    // Read once, before any panel shows: asked again after a show, the window system answers only
    // once it has mapped the new windows, which held the first frame back by 2 to 3 ms.
    const QPoint pointer = QCursor::pos();
    // The panel asked for wins, then the one under the pointer, then the first, so there is a
    // target even when the pointer lies in a gap between screens.
    CapturePanel *target = focusing;
    if (!target) {
        for (CapturePanel *panel : shown) {
            if (panel->geometry().contains(pointer)) {
                target = panel;
                break;
            }
        }
    }
    if (!target)
        target = shown.constFirst();
    // The target comes last, so that no panel shown after it can take the keyboard away.
    for (CapturePanel *panel : shown) {
        if (panel != target)
            panel->present(false);
    }
    target->present(true);
    // Gives the window under the pointer its suggestion at once, without waiting for the first
    // mouse move.
    if (CaptureView *editor = target->editor())
        editor->updateWindowSuggestion(editor->mapFromGlobal(pointer));
    m_pins->setCaptureShown(true);
}

void ScreenshotController::closeCapture(bool restore)
{
    // The panels are copied out and the session is closed before any of them closes. Callbacks and
    // focus changes that closing sets off then find no owned panel and no shown capture, and do
    // not come back in here.
    const QList<CapturePanel *> closing = panels();
    m_panels.clear();
    m_session.closed();
    for (CapturePanel *panel : closing)
        panel->close();
    m_pins->setCaptureShown(false);
    if (restore)
        restorePrevious();
    m_previous.reset();
    m_memoryRelease.start();
    qCInfo(lcScreenshot, "capture closed");
    Q_EMIT captureClosed();
}

void ScreenshotController::restorePrevious()
{
    if (m_previous)
        platform().frontWindow().activate(*m_previous);
}

void ScreenshotController::save(const QByteArray &png, CapturePanel *panel)
{
    if (!m_session.beginSave())
        return;
    // The panels cover the screens, so they are hidden to leave the dialog visible and usable.
    for (CapturePanel *shown : panels())
        shown->hide();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the system names no pictures folder.
    const QString suggested = QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(screenshotName());
    QFileDialog dialog(nullptr, localized(u"Save Screenshot"_s, u"保存截图"_s), suggested,
                       localized(u"PNG Image (*.png)"_s, u"PNG 图片 (*.png)"_s));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"png"_s);
    dialog.selectFile(suggested);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // exec runs its own event loop, so a screen change can close the capture while the dialog is
    // open.
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (chosen) {
        // savePng returns the error text, or no value on success. After a failure the alert is
        // shown and the panels come back below, with the selection intact for another try.
        const std::optional<QString> error = savePng(dialog.selectedFiles().constFirst(), png);
        if (!error) {
            ScreenshotUsage::send(ScreenshotUsage::Saved);
            closeCapture(true);
            m_session.endSave();
            return;
        }
        showAlert(localized(u"Unable to Save Screenshot"_s, u"无法保存截图"_s),
                  localized(u"The screenshot could not be written to “%1”: %2"_s, u"截图无法写入“%1”：%2"_s)
                      .arg(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()), *error));
    }
    m_session.endSave();
    // The capture may have ended during the dialog; its panel is then no longer owned and must not
    // be shown.
    if (owns(panel))
        showPanels(panel);
}

void ScreenshotController::pin(const QImage &image, const QRectF &rect)
{
    if (!m_session.mayPin())
        return;
    // Closing first takes the pinned windows out of their capture state before the new one
    // appears. The view still calls endExport after this, which is ignored because its panel is no
    // longer owned. toRect rounds to whole points: a corner at 10.4,20.6 goes to 10,21.
    closeCapture(true);
    m_pins->show(image, rect.toRect());
    ScreenshotUsage::send(ScreenshotUsage::Pinned);
}

void ScreenshotController::setDragVisible(bool visible, CapturePanel *panel)
{
    // The session hears of the drag before the panels hide, so it already knows when hiding them
    // makes the application inactive.
    m_session.setDragVisible(visible);
    if (!visible) {
        for (CapturePanel *shown : panels())
            shown->hide();
        return;
    }
    showPanels(panel);
}

void ScreenshotController::pointerArrived(CapturePanel *panel, bool pressed)
{
    if (!m_session.isShown() || panel->isHidden() || QApplication::activeWindow() == panel)
        return;
    // Merely entering a canvas moves the keyboard there only while no screen has a selection;
    // otherwise passing over another screen would take the keys from the one being edited. A press
    // moves it regardless.
    if (!pressed) {
        for (CapturePanel *shown : panels()) {
            if (shown->editor() && !shown->editor()->selection().isEmpty())
                return;
        }
    }
    panel->present(true);
}

void ScreenshotController::applicationStateChanged(Qt::ApplicationState state)
{
    // The previous window is not restored, as the user has already gone to another application and
    // would lose the focus there.
    if (state != Qt::ApplicationActive && m_session.closesOnFocusLoss())
        closeCapture(false);
}

void ScreenshotController::screensChanged()
{
    // Pinned windows are fitted again with or without a capture. A shown capture closes because
    // its pictures belong to the old layout; a change during preparation is caught in
    // startCapture.
    m_pins->fitToScreens();
    if (m_session.isShown())
        closeCapture(false);
}

void ScreenshotController::showAlert(const QString &title, const QString &text)
{
    QMessageBox alert(QMessageBox::Warning, title, text, QMessageBox::Ok);
    alert.setWindowFlag(Qt::WindowStaysOnTopHint);
    alert.exec();
}

void ScreenshotController::failCapture(const QString &title, const QString &text)
{
    // The alert blocks until it is dismissed, so the focus returns and the preparation ends only
    // afterwards. restorePrevious reads m_previous and has to run before the reset.
    showAlert(title, text);
    restorePrevious();
    m_previous.reset();
    m_session.preparationEnded(false);
}

} // namespace gorvina

#pragma once

#include "CaptureSession.h"
#include "RunningWindow.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <optional>

class QScreen;

namespace gorvina {

class CapturePanel;
class PinnedScreenshotController;
class TextRecognizer;

// Runs one screenshot capture at a time: freezes every screen, covers each with a panel holding its
// canvas, offers the visible windows as ready-made selections, and ends the capture by closing the
// panels, saving a file, pinning the result or handing it to a drag.
class ScreenshotController : public QObject
{
    Q_OBJECT
public:
    static ScreenshotController &shared();
    explicit ScreenshotController(QObject *parent = nullptr);
    ~ScreenshotController() override;

    void startCapture();
    void closeCapture(bool restore);
    bool isActive() const { return m_session.isActive(); }
    CaptureSession::State state() const { return m_session.state(); }
    QList<CapturePanel *> panels() const;

Q_SIGNALS:
    void captureShown();
    void captureClosed();

private:
    struct Frozen
    {
        QScreen *screen;
        QRect geometry;
        QImage image;
    };
    std::optional<QList<Frozen>> freezeScreens();
    CapturePanel *makePanel(const Frozen &frozen, const QList<QRect> &windowFrames);
    void showPanels(CapturePanel *focusing);
    void save(const QByteArray &png, CapturePanel *panel);
    void pin(const QImage &image, const QRectF &rect);
    void setDragVisible(bool visible, CapturePanel *panel);
    // The panel holding the selection takes the keys; with no selection yet, the one under the pointer.
    void pointerArrived(CapturePanel *panel, bool pressed);
    bool owns(const CapturePanel *panel) const;
    int indexOf(const CapturePanel *panel) const;
    void applicationStateChanged(Qt::ApplicationState state);
    void screensChanged();
    void watchScreen(QScreen *screen);
    void showAlert(const QString &title, const QString &text);
    // The capture cannot start: the alert, then back to where the user was.
    void failCapture(const QString &title, const QString &text);
    void restorePrevious();

    CaptureSession m_session;
    QList<QPointer<CapturePanel>> m_panels;
    PinnedScreenshotController *m_pins;
    // One recognition helper for every capture, kept warm between them.
    TextRecognizer *m_recognizer;
    std::optional<RunningWindow> m_previous;
    // A while after the last capture closed, its screen pictures' memory goes back to the system;
    // until then a capture started again reuses it without page faults.
    QTimer m_memoryRelease;
};

} // namespace gorvina

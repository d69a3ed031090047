#pragma once

#include <QImage>
#include <QList>
#include <QObject>

#include <cstdint>

class QScreen;

namespace gorvina {

class PinnedScreenshotPanel;

// Owns the pinned screenshots: opens them where the selection was, offers their windows to the next
// capture, lets clicks pass through them while a capture is shown, and keeps them on a screen.
class PinnedScreenshotController : public QObject
{
    Q_OBJECT

public:
    explicit PinnedScreenshotController(QObject *parent = nullptr);
    ~PinnedScreenshotController() override;

    // Pins `image` (device pixels) over `globalRect` (global logical coordinates).
    void show(const QImage &image, const QRect &globalRect);
    // The X windows of the open pinned screenshots, selectable in a capture.
    QList<std::uint32_t> windowIds() const;
    // While a capture is shown the windows stay visible but every click passes through them;
    // afterwards they catch clicks again and come to the front.
    void setCaptureShown(bool shown);
    // Keeps every window inside the screen it overlaps most, shrinking it where it does not fit.
    void fitToScreens();

    // The open windows, oldest first.
    QList<PinnedScreenshotPanel *> panels() const { return m_panels; }

private:
    void fitToScreen(PinnedScreenshotPanel *panel);
    void watchScreen(QScreen *screen);

    QList<PinnedScreenshotPanel *> m_panels;
    bool m_captureShown = false;
};

} // namespace gorvina

#pragma once

#include <QPointer>
#include <QWidget>

#include <QScreen>

namespace gorvina {

class CaptureView;

// The window that covers one screen during a capture and holds its canvas.
class CapturePanel : public QWidget
{
    Q_OBJECT
public:
    CapturePanel(QScreen *screen, CaptureView *editor);

    QScreen *captureScreen() const { return m_screen; }
    CaptureView *editor() const { return m_editor; }
    // Brings the panel up and lets the keyboard reach its canvas.
    void present(bool focus);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A close from outside the controller (the main menu's Close, the window manager) ends the whole
    // capture through the canvas, as cancelling does; the controller's own close goes through.
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QScreen> m_screen;
    QPointer<CaptureView> m_editor;
};

} // namespace gorvina

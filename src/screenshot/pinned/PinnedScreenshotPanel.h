#pragma once

#include <QImage>
#include <QWidget>

class QAbstractButton;

namespace gorvina {

class PinnedScreenshotContentView;

// One pinned screenshot: a frameless window showing the picture where it was selected. Dragging the
// picture moves it, dragging an edge resizes it keeping its proportions; the close button in the
// top-left corner and Ctrl+W close it.
class PinnedScreenshotPanel : public QWidget
{
    Q_OBJECT

public:
    // `selection`: where the picture was on screen, in global logical coordinates.
    PinnedScreenshotPanel(const QImage &image, const QRect &selection, bool roundedCorners);

    PinnedScreenshotContentView *contentView() const { return m_contentView; }
    QAbstractButton *closeButton() const { return m_closeButton; }
    // Fades the window in and highlights its border.
    void present();

Q_SIGNALS:
    // The window is closing and is deleted right after.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateCursor(const QPoint &position);

    PinnedScreenshotContentView *m_contentView;
    QAbstractButton *m_closeButton;
    // The content size it was pinned at; resizing keeps these proportions.
    QSize m_aspect;
    // The gesture under way: the press point and the window's rectangle then.
    Qt::Edges m_dragEdges;
    bool m_dragging = false;
    QPoint m_pressPosition;
    QRect m_pressGeometry;
};

} // namespace gorvina

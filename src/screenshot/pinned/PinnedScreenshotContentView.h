#pragma once

#include <QWidget>

namespace gorvina {

class PinnedScreenshotImageView;

// The coloured frame around a pinned picture: a rounded border in the light or dark look, and the
// picture inset within it.
class PinnedScreenshotContentView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth)

public:
    PinnedScreenshotContentView(PinnedScreenshotImageView *imageView, bool roundedCorners,
                                QWidget *parent = nullptr);

    PinnedScreenshotImageView *imageView() const { return m_imageView; }
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    // Widens the border for a moment so the new window catches the eye.
    void highlight();

    QColor backgroundColour() const;
    QColor borderColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    PinnedScreenshotImageView *m_imageView;
    bool m_roundedCorners;
    qreal m_borderWidth = 2.0;
};

} // namespace gorvina

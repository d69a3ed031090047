#pragma once

#include <QImage>
#include <QWidget>

namespace gorvina {

// The picture of a pinned screenshot, scaled proportionally into the view and centred.
class PinnedScreenshotImageView : public QWidget
{
    Q_OBJECT

public:
    // `pointSize`: the size the picture covered on screen; a capture of a scaled screen holds more
    // pixels than that.
    PinnedScreenshotImageView(const QImage &image, const QSize &pointSize, QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QSize m_pointSize;
};

} // namespace gorvina

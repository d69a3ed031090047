/*
 * Draws the pinned image as large as the widget allows without distorting it, leaving any spare
 * space unpainted.
 */
#include "PinnedScreenshotImageView.h"

#include "Language.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace gorvina {

PinnedScreenshotImageView::PinnedScreenshotImageView(const QImage &image, const QSize &pointSize,
                                                     QWidget *parent)
    : QWidget(parent), m_image(image), m_pointSize(pointSize)
{
    setAccessibleName(localized(u"Pinned Screenshot"_s, u"截图参考图"_s));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PinnedScreenshotImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull() || m_pointSize.isEmpty())
        return;
    // The proportions come from m_pointSize, not from the image's pixels: 200x100 in a 300x300
    // widget becomes 300x150, drawn 75 from the top.
    const QSizeF fitted = QSizeF(m_pointSize).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}

} // namespace gorvina

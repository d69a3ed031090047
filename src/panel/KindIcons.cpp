/*
 * Draws the icon of an entry's kind in a single colour and keeps the result in a hash. A repeated
 * request with the same kind, colour, size and pixel ratio is answered from there without loading
 * or painting, until `clear` empties it.
 */
#include "KindIcons.h"

#include "ClipItem.h"

#include "PanelResources.h"

#include <QIcon>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

QIcon kindIcon(qint64 kind)
{
    ensurePanelResources();
    switch (kind) {
    case ClipItem::Image:
        return QIcon::fromTheme(u"image-x-generic"_s, QIcon(u":/panel/icons/kind-image.svg"_s));
    case ClipItem::Files:
        return QIcon::fromTheme(u"text-x-generic"_s, QIcon(u":/panel/icons/kind-file.svg"_s));
    default:
        return QIcon::fromTheme(u"format-justify-left"_s, QIcon(u":/panel/icons/kind-text.svg"_s));
    }
}

} // namespace

QPixmap KindIcons::symbol(qint64 kind, const QColor &tint, int size, qreal devicePixelRatio)
{
    const QString key = u"%1/%2/%3/%4"_s.arg(kind).arg(tint.rgba()).arg(size).arg(devicePixelRatio);
    if (const auto it = m_cache.constFind(key); it != m_cache.cend())
        return *it;
    QPixmap pixmap = kindIcon(kind).pixmap(QSize(size, size), devicePixelRatio);
    if (!pixmap.isNull()) {
        QPainter painter(&pixmap);
        // `SourceIn` keeps the icon's shape and alpha but takes the colour from the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The painter works in device-independent units: a 32-pixel pixmap at ratio 2 is filled as
        // 16 by 16.
        painter.fillRect(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), tint);
    }
    m_cache.insert(key, pixmap);
    return pixmap;
}

} // namespace gorvina

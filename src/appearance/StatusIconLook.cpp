/*
 * Recolours tray artwork into a light or dark glyph, chosen from the desktop's appearance, and
 * packs it into one icon at several sizes.
 */
#include "StatusIconLook.h"

#include <QPainter>
#include <QPixmap>

namespace gorvina {

StatusIconVariant statusIconVariantFor(GVAppearance desktop)
{
    return desktop == GVAppearance::Dark ? StatusIconVariant::LightGlyph : StatusIconVariant::DarkGlyph;
}

QColor statusIconGlyphColor(StatusIconVariant variant)
{
    return variant == StatusIconVariant::LightGlyph ? QColor(0xF2, 0xF2, 0xF2) : QColor(0x1E, 0x1E, 0x1E);
}

QIcon tintedStatusIcon(const QIcon &artwork, StatusIconVariant variant)
{
    const QColor glyph = statusIconGlyphColor(variant);
    QIcon icon;
    // XEmbed hosts ask for 16 to 24 pixels, StatusNotifierItem hosts take the largest given.
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        artwork.paint(&painter, pixmap.rect());
        // SourceIn keeps the alpha already painted and replaces the colour, so the fill below
        // turns the artwork into a flat glyph with its soft edges intact.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), glyph);
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace gorvina

// Renders the tray icon's two variants on a light and a dark strip, for the README:
//   QT_QPA_PLATFORM=offscreen tray-icon-screenshot <output file>
// Each strip shows both variants at the sizes tray hosts use; the one the desktop's scheme picks
// is framed.
#include "GVAppearance.h"
#include "StatusIconLook.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace Qt::StringLiterals;

using namespace gorvina;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tray-icon-screenshot FILE\n");
        return 2;
    }
    const QIcon artwork(QString::fromUtf8(GORVINA_STATUS_ARTWORK));
    const int strip = 64;
    const int sides[] = {16, 22, 24, 32};
    QImage sheet(2 * 4 * 44 + 3 * 16, 2 * strip, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    const struct
    {
        GVAppearance desktop;
        QColor panel;
    } strips[] = {{GVAppearance::Light, QColor(0xF6, 0xF5, 0xF4)},
                  {GVAppearance::Dark, QColor(0x24, 0x24, 0x24)}};
    for (int row = 0; row < 2; ++row) {
        const QRect band(0, row * strip, sheet.width(), strip);
        p.fillRect(band, strips[row].panel);
        int x = 16;
        for (const StatusIconVariant variant :
             {StatusIconVariant::DarkGlyph, StatusIconVariant::LightGlyph}) {
            const QIcon icon = tintedStatusIcon(artwork, variant);
            const QRect group(x - 8, band.top() + 8, 4 * 44 - 8, strip - 16);
            if (variant == statusIconVariantFor(strips[row].desktop)) {
                p.setPen(QPen(QColor(0x35, 0x84, 0xE4), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(group).adjusted(1, 1, -1, -1), 8, 8);
            }
            for (const int side : sides) {
                p.drawPixmap(x + (32 - side) / 2, band.center().y() - side / 2, icon.pixmap(side, side));
                x += 44;
            }
            x += 16;
        }
    }
    p.end();
    return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}

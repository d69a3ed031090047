/*
 * Draws the capture toolbar's icons in code and caches them. The three public functions build a
 * cache key and pass a drawing callback to cachedIcon(), which runs it only on a miss. Tool and
 * command icons go through icon(), which sets up a round-capped pen in the label colour on an
 * 18-point square, while swatches call drawn() directly with their own size. Everything here ends
 * in a QPixmap, so it belongs on the GUI thread.
 */
#include "CaptureIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Pixels per point, whatever the screen: an 18-point icon is stored as 36 × 36 pixels.
constexpr qreal kPixelRatio = 2;

// Draws on an 18 × 18 point canvas with y downward.
QPixmap drawn(QSizeF size, const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap((size * kPixelRatio).toSize());
    // Set before the painter opens, so the drawing callbacks work in points and the painter scales
    // them to pixels.
    pixmap.setDevicePixelRatio(kPixelRatio);
    // A new pixmap's content is undefined, so it must be cleared before anything is drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

QIcon icon(const QColor &label, const std::function<void(QPainter &, const QPen &)> &draw)
{
    // The pen is also passed on to the callback, because filled shapes need its colour for their
    // brush after the outline is switched off or recoloured.
    return QIcon(drawn({18, 18}, [&](QPainter &p) {
        QPen pen(label, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        draw(p, pen);
    }));
}

// Draws two 5-point strokes from the tip, each turned 35° away from the shaft. `from` gives only
// the direction, so its distance does not matter. For tip (4, 7) and from (10, 7) the strokes end
// near (8.1, 4.1) and (8.1, 9.9).
void arrowHead(QPainter &p, QPointF tip, QPointF from)
{
    const QLineF shaft(tip, from);
    QLineF left = shaft;
    left.setLength(5);
    left.setAngle(shaft.angle() + 35);
    QLineF right = shaft;
    right.setLength(5);
    right.setAngle(shaft.angle() - 35);
    p.drawLine(left);
    p.drawLine(right);
}

// The drawn icons are specified with y upward on an 18-point square.
QPointF up(qreal x, qreal y)
{
    return {x, 18 - y};
}

QIcon drawToolIcon(CaptureTool tool, const QColor &label)
{
    return icon(label, [&](QPainter &p, const QPen &pen) {
        switch (tool) {
        case CaptureTool::select:
            p.drawLine(QPointF(4, 4), QPointF(14, 14));
            arrowHead(p, {4, 4}, {14, 14});
            arrowHead(p, {14, 14}, {4, 4});
            break;
        case CaptureTool::pointer: {
            QPainterPath cursor;
            cursor.moveTo(5, 2.5);
            cursor.lineTo(5, 15);
            cursor.lineTo(8.2, 11.8);
            cursor.lineTo(10.5, 16);
            cursor.lineTo(12.3, 15);
            cursor.lineTo(10.2, 11);
            cursor.lineTo(14.5, 11);
            cursor.closeSubpath();
            p.drawPath(cursor);
            break;
        }
        case CaptureTool::rectangle:
            p.drawRoundedRect(QRectF(2.5, 4.5, 13, 9), 1.5, 1.5);
            break;
        case CaptureTool::ellipse:
            p.drawEllipse(QRectF(2.5, 2.5, 13, 13));
            break;
        case CaptureTool::arrow:
            p.drawLine(QPointF(4, 14), QPointF(14, 4));
            arrowHead(p, {14, 4}, {4, 14});
            break;
        case CaptureTool::pen: {
            QPainterPath pencil;
            pencil.moveTo(12, 2.5);
            pencil.lineTo(15.5, 6);
            pencil.lineTo(6, 15.5);
            pencil.lineTo(2.5, 15.5);
            pencil.lineTo(2.5, 12);
            pencil.closeSubpath();
            p.drawPath(pencil);
            p.drawLine(QPointF(10, 4.5), QPointF(13.5, 8));
            break;
        }
        case CaptureTool::polyline: {
            p.drawPolyline(QPolygonF{up(3, 4), up(8, 14), up(15, 8)});
            p.setPen(Qt::NoPen);
            p.setBrush(pen.color());
            // Each origin is the dot's lower left corner, so the height of 4 is subtracted to get
            // the top. up(1, 2) is (1, 16), which gives a dot from (1, 12) to (5, 16), centred on
            // (3, 14), the line's first vertex.
            for (const QPointF origin : {up(1, 2), up(6, 12), up(13, 6)})
                p.drawEllipse(QRectF(origin.x(), origin.y() - 4, 4, 4));
            break;
        }
        case CaptureTool::mosaic: {
            static constexpr qreal opacities[3][3] = {
                {0.85, 0.32, 0.6}, {0.48, 1.0, 0.32}, {0.68, 0.48, 0.87}};
            p.setPen(Qt::NoPen);
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    QColor c = pen.color();
                    // Multiplied with the label's own alpha, so a translucent label stays
                    // translucent: 0.5 × 0.32 gives 0.16.
                    c.setAlphaF(c.alphaF() * opacities[row][column]);
                    // Cells of 4 points with gaps of 2. Row 0 of the table is the bottom row on
                    // screen: its cells span y 13 to 17, those of row 2 span y 1 to 5.
                    const QPointF origin = up(1 + 6 * column, 1 + 6 * row);
                    p.fillRect(QRectF(origin.x(), origin.y() - 4, 4, 4), c);
                }
            }
            break;
        }
        case CaptureTool::redact:
            p.setBrush(pen.color());
            p.drawRoundedRect(QRectF(2.5, 4.5, 13, 9), 1.5, 1.5);
            break;
        case CaptureTool::text: {
            QFont font = p.font();
            // Counted in points here because the painter is scaled, so the letter is 28 device
            // pixels tall in font size and does not depend on the screen's DPI.
            font.setPixelSize(14);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(0, 0, 18, 18), Qt::AlignCenter, u"T"_s);
            break;
        }
        case CaptureTool::ocr:
            // The signs point from each corner into the square: the corner at (15.5, 2.5) has dx
            // −1, so its horizontal stroke ends at (11.5, 2.5).
            for (const auto &[corner, dx, dy] : {std::tuple{QPointF(2.5, 2.5), 1, 1},
                                                 {QPointF(15.5, 2.5), -1, 1},
                                                 {QPointF(2.5, 15.5), 1, -1},
                                                 {QPointF(15.5, 15.5), -1, -1}}) {
                p.drawLine(corner, corner + QPointF(4 * dx, 0));
                p.drawLine(corner, corner + QPointF(0, 4 * dy));
            }
            p.drawLine(QPointF(6, 7), QPointF(12, 7));
            p.drawLine(QPointF(6, 11), QPointF(10.5, 11));
            break;
        }
    });
}

QIcon drawIcon(CaptureIcon which, const QColor &label)
{
    return icon(label, [&](QPainter &p, const QPen &) {
        switch (which) {
        case CaptureIcon::Undo:
        case CaptureIcon::Redo: {
            // Redo is undo mirrored about x = 9, so each pair of x values adds up to 18 and the
            // arc turns the other way. For undo the path runs right along y = 7, half round the
            // circle centred on (11.5, 11), and back left along y = 15 to x = 8.
            const bool undo = which == CaptureIcon::Undo;
            QPainterPath path;
            path.moveTo(undo ? 4 : 14, 7);
            path.lineTo(undo ? 11 : 7, 7);
            path.arcTo(QRectF(undo ? 7.5 : 2.5, 7, 8, 8), 90, undo ? -180 : 180);
            path.lineTo(undo ? 8 : 10, 15);
            p.drawPath(path);
            arrowHead(p, {undo ? 4.0 : 14.0, 7}, {undo ? 10.0 : 8.0, 7});
            break;
        }
        case CaptureIcon::Save:
            p.drawLine(QPointF(9, 2.5), QPointF(9, 11.5));
            arrowHead(p, {9, 11.5}, {9, 2.5});
            p.drawPolyline(QPolygonF{{3, 10}, {3, 15.5}, {15, 15.5}, {15, 10}});
            break;
        case CaptureIcon::Pin: {
            QPainterPath head;
            head.moveTo(6, 2.5);
            head.lineTo(12, 2.5);
            head.lineTo(11, 8);
            head.lineTo(13.5, 10.5);
            head.lineTo(4.5, 10.5);
            head.lineTo(7, 8);
            head.closeSubpath();
            p.drawPath(head);
            p.drawLine(QPointF(9, 10.5), QPointF(9, 16));
            break;
        }
        case CaptureIcon::Drag:
            p.drawRoundedRect(QRectF(2.5, 2.5, 9, 11), 1.5, 1.5);
            p.drawLine(QPointF(8, 9), QPointF(15.5, 16));
            arrowHead(p, {15.5, 16}, {8, 9});
            break;
        case CaptureIcon::Cancel:
            p.drawLine(QPointF(4.5, 4.5), QPointF(13.5, 13.5));
            p.drawLine(QPointF(13.5, 4.5), QPointF(4.5, 13.5));
            break;
        }
    });
}

QIcon drawSwatchIcon(const QColor &color, const QColor &label)
{
    const auto swatch = [&](bool selected) {
        return drawn({26, 17}, [&](QPainter &p) {
            QColor frame = label;
            frame.setAlphaF(0.55);
            p.setPen(QPen(frame, 1));
            p.setBrush(color);
            p.drawRoundedRect(QRectF(1.5, 1.5, 23, 14), 3, 3);
            if (!selected)
                return;
            // up() counts from 18 on this canvas too, so the check runs through (8, 10), (11, 13)
            // and (17, 6).
            const QPolygonF check{up(8, 8), up(11, 5), up(17, 12)};
            p.setBrush(Qt::NoBrush);
            // The wide white stroke goes first and the 1.6-point black one over it, leaving a
            // white edge of 1.2 points on each side that keeps the check visible on dark and light
            // colours.
            p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(check);
            p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(check);
        });
    };
    QIcon icon;
    // The Off and On states let a checkable button switch between the two pictures by itself.
    icon.addPixmap(swatch(false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(swatch(true), QIcon::Normal, QIcon::On);
    return icon;
}

// Each picture is drawn once per colour and kept (a few kilobytes each, a few dozen in all):
// drawing them was a good part of the time between the hot key and the overlay.
QIcon cachedIcon(int kind, int which, const QColor &color, const QColor &label,
                 const std::function<QIcon()> &draw)
{
    static std::map<std::tuple<int, int, QRgb, QRgb>, QIcon> icons;
    // `kind` keeps the groups apart, since a tool and a command can have the same enum number. The
    // label colour is part of the key, so a change of appearance adds new entries and leaves the
    // old ones valid.
    const std::tuple<int, int, QRgb, QRgb> key{kind, which, color.rgba(), label.rgba()};
    const auto found = icons.find(key);
    if (found != icons.end())
        return found->second;
    return icons.emplace(key, draw()).first->second;
}

} // namespace

QIcon captureToolIcon(CaptureTool tool, const QColor &label)
{
    return cachedIcon(0, int(tool), QColor(), label, [&] { return drawToolIcon(tool, label); });
}

QIcon captureIcon(CaptureIcon which, const QColor &label)
{
    return cachedIcon(1, int(which), QColor(), label, [&] { return drawIcon(which, label); });
}

QIcon captureSwatchIcon(const QColor &color, const QColor &label)
{
    // The colour tells swatches apart, so `which` stays 0; the tool and command icons do the
    // reverse and pass a constant empty colour.
    return cachedIcon(2, 0, color, label, [&] { return drawSwatchIcon(color, label); });
}

} // namespace gorvina

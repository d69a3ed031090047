#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRandomGenerator>

#include <cmath>

// A screen with some structure, so PNG encoding and the mosaic see something like a real desktop.
inline QImage benchDesktop(QSize size)
{
    using namespace Qt::StringLiterals;
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(236, 238, 242));
    QPainter painter(&image);
    QRandomGenerator random(7);
    for (int i = 0; i < 60; ++i) {
        const QRect window(random.bounded(size.width() - 200), random.bounded(size.height() - 150),
                           200 + random.bounded(600), 150 + random.bounded(400));
        painter.fillRect(window, QColor::fromHsv(random.bounded(360), 40, 250));
        painter.setPen(Qt::darkGray);
        for (int line = window.top() + 20; line < window.bottom() - 10; line += 18)
            painter.drawText(window.left() + 10, line, u"Lorem ipsum dolor sit amet, consectetur 12345"_s);
    }
    return image;
}

// A pen stroke as the mouse samples it: steps of a few points that turn gradually. (Random corners
// spread over a box instead make every segment cross dozens of others, which no hand draws and which
// the rasteriser fills a hundred times slower.)
inline QList<QPointF> penStroke(QPointF start, int corners, QRandomGenerator &random)
{
    QList<QPointF> points;
    points.reserve(corners);
    QPointF at = start;
    qreal heading = random.bounded(6.283);
    for (int c = 0; c < corners; ++c) {
        heading += (random.generateDouble() - 0.5) * 0.6;
        at += QPointF(std::cos(heading), std::sin(heading)) * 4;
        points.append(at);
    }
    return points;
}

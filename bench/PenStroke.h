#pragma once

#include <QList>
#include <QPointF>
#include <QRandomGenerator>

#include <cmath>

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

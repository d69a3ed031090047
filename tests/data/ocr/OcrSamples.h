#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace gorvina {

// A picture of known text, rendered with fonts Debian ships, for measuring text recognition.
struct OcrSample
{
    QString category;
    QString size;
    QStringList lines;
    QImage image;
};

// Every category (English UI text, source code, Chinese UI text, mixed lines, two columns) at every
// size (small 11 px, 1x 14 px, 2x 28 px).
QList<OcrSample> ocrSamples();

// One sample by category and size, e.g. ("english-ui", "1x").
OcrSample ocrSample(const QString &category, const QString &size);

// A 1400×340 picture of interface text, the size of a typical selection, for timing.
OcrSample ocrSpeedSample();

// Character error rate of recognised lines against the known ones in reading order (rows top to bottom,
// left to right within a row): edits over known characters, the lines of each joined by spaces. Runs of
// white space count as one space, and a space beside a CJK character is not counted.
double characterErrorRate(const QStringList &truth, const QStringList &recognised);

} // namespace gorvina

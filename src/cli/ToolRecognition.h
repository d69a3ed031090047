#pragma once

#include "CaptureText.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace gorvina {

// The text in a picture as the capture tool recognises a selection: the same helper, languages and
// rules for lines, character boxes and reading order, with the boxes in the picture's pixels (origin at
// its top left). Waits for the helper in an event loop of its own, so a QCoreApplication must exist.
// None with the reason when recognition failed.
std::optional<CaptureTextLines> recognizeToolPicture(const QImage &picture, QString *error);

// Each line's text, ended by a line feed.
QString recognizedText(const CaptureTextLines &lines);

// One JSON object per line, each ended by a line feed, with the keys "text", "box" ([x, y, width,
// height]) and "characters" (each with its "text" and "box"), coordinates in pixels to a tenth.
QByteArray recognizedJsonLines(const CaptureTextLines &lines);

} // namespace gorvina

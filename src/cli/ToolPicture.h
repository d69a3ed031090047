#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace gorvina {

// Reads a PNG or JPEG picture from a file, or from standard input for "-", for text recognition:
// within the bounds the recognition helper keeps (checked from the picture's header, before it is
// decoded), at least 2 × 2 pixels, turned upright as its orientation tag says. None with a
// description when the input is missing, unreadable, not such a picture, too large or broken.
std::optional<QImage> readToolPicture(const QString &path, QString *error);

} // namespace gorvina

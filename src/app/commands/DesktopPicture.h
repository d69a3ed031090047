#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace gorvina {

// The screens as `gorvina screenshot` numbers them (Qt's order, 0 first) and their pictures at full
// pixel size, without the cursor and without the capture's overlay.
namespace DesktopPicture {

int screenCount();

// One line per screen: its number, its name and its place in pixels ("0\tDUMMY0\t1600x1000+0+0").
QString screenList();

// The whole desktop, each screen at its place, or screen `screen` (below screenCount()) alone; a
// null image and the reason when a screen cannot be read.
QImage grab(std::optional<int> screen, QString *error);

} // namespace DesktopPicture

} // namespace gorvina

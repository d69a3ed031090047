#pragma once

#include <QByteArray>
#include <QImage>

// The picture of an X window dump (`xwd -root -silent`): the independent grab screenshot tests
// compare with. Reads the ZPixmap dumps of depth 24 the test servers write (3 or 4 bytes a pixel); a null
// image for anything else.
QImage imageFromXwd(const QByteArray &dump);

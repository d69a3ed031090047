#pragma once

#include <QByteArray>
#include <QImage>

// The picture of an X window dump (`xwd -root -silent`): the independent grab screenshot tests
// compare with. Reads the 24- and 32-bit true-colour ZPixmap dumps the test servers write; a null
// image for anything else.
QImage imageFromXwd(const QByteArray &dump);

/*
 * Sounds the refused-action signal through Qt's own application beep.
 */
#include "SystemBeep.h"

#include <QApplication>

namespace gorvina {

void systemBeep()
{
    QApplication::beep();
}

} // namespace gorvina

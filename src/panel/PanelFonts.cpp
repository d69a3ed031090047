/*
 * Copies the application's current font, then overrides its pixel size and weight.
 */
#include "PanelFonts.h"

#include <QApplication>

namespace gorvina {

QFont panelFont(int points, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(points);
    font.setWeight(weight);
    return font;
}

} // namespace gorvina

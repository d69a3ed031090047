/*
 * Adjusts two kinds of control when the option's palette is dark and passes the rest to the base
 * style. Colours are mixed from that palette at each draw, so nothing is cached across a theme
 * change.
 */
#include "GVControlStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace gorvina {

namespace {

// An amount of 0 gives `below` and 1 gives `above`: channels 40 and 140 at 0.4 give 80. Alpha is
// dropped, so the result is opaque.
QColor blended(const QColor &below, const QColor &above, double amount)
{
    const QColor a = below.toRgb();
    const QColor b = above.toRgb();
    const auto mix = [amount](float x, float y) { return float(x + (y - x) * amount); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()));
}

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

// Enough of the accent that the chosen segment stands apart, little enough that its label still reads.
QColor checkedFill(const QPalette &palette)
{
    return blended(palette.color(QPalette::Button), palette.color(QPalette::Highlight), 0.4);
}

QColor uncheckedBoxFrame(const QPalette &palette)
{
    return blended(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.55);
}

} // namespace

void GVControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    const bool dark = isDark(option->palette);
    const bool enabled = option->state & State_Enabled;
    if (dark && enabled && (option->state & State_On) &&
        (element == PE_PanelButtonTool || element == PE_PanelButtonCommand)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1));
        painter->setBrush(checkedFill(option->palette));
        // The half-pixel inset keeps the one-pixel outline, centred on its path, inside the
        // rectangle.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
        return;
    }
    // The base style goes first so that the frame below lands on top of its box. A partially
    // checked box has no State_Off and keeps the base look; a disabled unchecked one is still
    // framed.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (dark && element == PE_IndicatorCheckBox && (option->state & State_Off)) {
        painter->save();
        painter->setPen(QPen(uncheckedBoxFrame(option->palette), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -1.5, -1.5));
        painter->restore();
    }
}

void GVInstallControlStyle()
{
    // applyApplicationTheme calls this on every theme change, so the check avoids replacing the
    // style each time. QApplication takes ownership of the new one.
    if (!qobject_cast<GVControlStyle *>(QApplication::style()))
        QApplication::setStyle(new GVControlStyle);
}

} // namespace gorvina

/*
 * Paints the button as a filled swatch and lets a click open one colour dialog at a time. An
 * accepted choice is stored first and then signalled, so a receiver that reads color() gets the
 * new value.
 */
#include "ColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>

namespace gorvina {

ColorWell::ColorWell(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &ColorWell::openDialog);
}

void ColorWell::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void ColorWell::openDialog()
{
    // The dialog deletes itself on closing and the guarded pointer then turns null, so the next
    // click builds a new one.
    if (!m_dialog) {
        m_dialog = new QColorDialog(m_color, window());
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        m_dialog->setWindowTitle(toolTip());
        connect(m_dialog, &QColorDialog::colorSelected, this, [this](const QColor &chosen) {
            if (!chosen.isValid())
                return;
            setColor(chosen);
            Q_EMIT colorChosen(chosen);
        });
    }
    m_dialog->setCurrentColor(m_color);
    m_dialog->open();
}

void ColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset keeps the one-pixel outline inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath swatch;
    swatch.addRoundedRect(bounds, 5, 5);
    painter.fillPath(swatch, m_color);
    // A hairline keeps a swatch that matches the window's own colour visible.
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(underMouse() || hasFocus() ? 0.45f : 0.2f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(swatch);
}

} // namespace gorvina

#include "GVSearchField.h"

#include "GVTheme.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// A magnifier drawn in code, for desktops whose icon theme has no "edit-find".
QIcon magnifierIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(5, 5, 16, 16));
    painter.drawLine(QPointF(19, 19), QPointF(27, 27));
    return QIcon(pixmap);
}

} // namespace

GVSearchField::GVSearchField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setClearButtonEnabled(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setTextMargins(4, 0, 4, 0);
    addAction(QIcon::fromTheme(u"edit-find"_s, magnifierIcon()), QLineEdit::LeadingPosition);
    // Only the base is set, so every other colour still comes from the panel's appearance; the
    // line edit then draws text, placeholder and buttons over the rounded fill.
    QPalette transparentBase;
    transparentBase.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparentBase);
}

void GVSearchField::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
        painter.fillPath(shape, GVTheme::fieldColorForView(this));
    }
    QLineEdit::paintEvent(event);
}

} // namespace gorvina

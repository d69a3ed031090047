/*
 * Draws the label's text itself in place of QLabel's own painting, choosing the colour pair from
 * the tone and resolving it against this widget on each paint.
 */
#include "ToneLabel.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace gorvina {

ToneLabel::ToneLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // paintEvent draws the string literally, so QLabel must measure it as plain text too.
    setTextFormat(Qt::PlainText);
}

void ToneLabel::setTone(Tone tone)
{
    if (m_tone == tone)
        return;
    m_tone = tone;
    update();
}

GVDynamicColor ToneLabel::errorColor()
{
    // The desktop's alert red, a little lighter on dark backgrounds.
    return {u"GV.systemRed"_s, QColor(0xFF3B30), QColor(0xFF453A)};
}

QColor ToneLabel::textColor() const
{
    const GVDynamicColor color = m_tone == Tone::Error ? errorColor() : GVTheme::secondaryLabel();
    return color.resolved(this);
}

void ToneLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(textColor());
    // QLabel keeps word wrap apart from its alignment, while drawText takes both in one set of
    // flags.
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    painter.drawText(contentsRect(), flags, text());
}

} // namespace gorvina

/*
 * Turns a text mark into a font, a wrap width and a laid-out document that can be measured or
 * painted. configureTextDocument holds the layout rules, and CaptureTextLayout applies them once,
 * in its constructor, to its own copy of the mark. size() and draw() therefore work from the same
 * line breaks, and a changed mark needs a new CaptureTextLayout.
 */
#include "CaptureMarkText.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace gorvina {

QFont captureTextFont(qreal sizeStep)
{
    QFont font = QGuiApplication::font();
    // QFont rejects pixel sizes of zero or less, so the result is held at 1 or more: a step of -6
    // gives 0 and becomes 1.
    font.setPixelSize(qMax(1, qRound(sizeStep * 2 + 12)));
    font.setWeight(QFont::DemiBold);
    return font;
}

CaptureTextAttributes textAttributes(const CaptureMark &mark)
{
    return {mark.color, captureTextFont(mark.width)};
}

qreal textLayoutWidth(const CaptureMark &mark)
{
    return mark.textWidth > 0 ? mark.textWidth : captureTextBoxLimit;
}

void configureTextDocument(QTextDocument &document, const QFont &font, qreal layoutWidth)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    // Long words break inside, as a text view does, instead of running past the wrap width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setTextWidth(layoutWidth);
}

CaptureTextLayout::CaptureTextLayout(const CaptureMark &mark) : m_mark(mark)
{
    configureTextDocument(m_document, captureTextFont(mark.width), textLayoutWidth(mark));
    m_document.setPlainText(mark.text);
}

QSizeF CaptureTextLayout::size() const
{
    const qreal height = qMin(m_document.size().height(), captureTextBoxLimit);
    // idealWidth() is the width the lines really use, so text 57.2 wide in a 200 wide box measures
    // 58, not 200.
    return {std::ceil(qMin(m_document.idealWidth(), textLayoutWidth(m_mark))), std::ceil(height)};
}

void CaptureTextLayout::draw(QPainter &painter) const
{
    painter.save();
    painter.translate(m_mark.start);
    const QRectF box(0, 0, textLayoutWidth(m_mark), captureTextBoxLimit);
    painter.setClipRect(box, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, m_mark.color);
    // Only the blocks inside the area being painted are drawn, which keeps a huge text cheap to repaint.
    context.clip = painter.clipBoundingRect();
    m_document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace gorvina

#include "CaptureTextEditor.h"

#include "CaptureMarkText.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>

namespace gorvina {

CaptureTextEditor::CaptureTextEditor(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setUndoRedoEnabled(true);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(0, 0, 0, 0);
    // A scroll bar would take width from the text and wrap it differently from the drawn mark; the
    // text scrolls to the insertion point instead.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setAttribute(Qt::WA_InputMethodEnabled);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizeStep(3);
}

void CaptureTextEditor::setSizeStep(qreal step)
{
    const QFont font = captureTextFont(step);
    setFont(font);
    configureTextDocument(*document(), font, document()->textWidth());
    setLineWrapMode(QTextEdit::WidgetWidth);
}

void CaptureTextEditor::setColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

bool CaptureTextEditor::isComposing() const
{
    return !m_composing.isEmpty();
}

QString CaptureTextEditor::committedText()
{
    if (isComposing())
        QGuiApplication::inputMethod()->commit();
    if (isComposing()) {
        // The input method did not answer the commit (or there is none): keep what it showed.
        QInputMethodEvent event;
        event.setCommitString(m_composing);
        inputMethodEvent(&event);
        QGuiApplication::inputMethod()->reset();
    }
    return toPlainText();
}

void CaptureTextEditor::placeCursorAt(const QPointF &point)
{
    setTextCursor(cursorForPosition(viewport()->mapFrom(this, point.toPoint())));
}

void CaptureTextEditor::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    Qt::KeyboardModifiers modifiers = event->modifiers();
    modifiers.setFlag(Qt::KeypadModifier, false);
    if (enter && modifiers == Qt::ControlModifier) {
        event->accept();
        Q_EMIT finished(true);
        return;
    }
    if (event->key() == Qt::Key_Escape && !isComposing()) {
        event->accept();
        Q_EMIT finished(false);
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CaptureTextEditor::inputMethodEvent(QInputMethodEvent *event)
{
    m_composing = event->preeditString();
    QTextEdit::inputMethodEvent(event);
}

void CaptureTextEditor::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    // The border is drawn over the text's area rather than around it, so it moves no text.
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
    painter.drawRect(QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace gorvina

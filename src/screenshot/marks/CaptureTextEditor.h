#pragma once

#include <QTextEdit>

namespace gorvina {

// The in-place editor of a text mark. It lays text out exactly as the mark is drawn (same font, no
// margins, the same wrapping), so the canvas can put it where the text will appear and committing
// shows no jump. Ctrl+Return commits, Escape cancels unless an input method is composing; the canvas
// commits on any click outside.
class CaptureTextEditor : public QTextEdit
{
    Q_OBJECT

public:
    explicit CaptureTextEditor(QWidget *parent = nullptr);

    // The mark's text size step (font size step × 2 + 12) and colour.
    void setSizeStep(qreal step);
    void setColor(const QColor &color);

    // Whether an input method is composing text that is shown but not yet part of the text.
    bool isComposing() const;
    // The text with any composition committed first, as it is when the edit ends.
    QString committedText();

    // Puts the insertion point at the character nearest to a point in the editor's coordinates.
    void placeCursorAt(const QPointF &point);

Q_SIGNALS:
    void finished(bool commit);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_composing;
};

} // namespace gorvina

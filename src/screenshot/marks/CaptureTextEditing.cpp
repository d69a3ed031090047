/*
 * Runs one text edit at a time by keeping an editor widget in step with the annotator's working
 * mark. open() starts the working mark and fills the editor from it, each later text change goes
 * through layout() to fetch a new box, and finish() takes the editor down before it hands the text
 * over. A null m_editor means that no edit is open.
 */
#include "CaptureTextEditing.h"

#include "CaptureAnnotator.h"
#include "CaptureTextEditor.h"

#include <QTextCursor>

namespace gorvina {

CaptureTextEditing::CaptureTextEditing(QWidget *canvas, CaptureAnnotator &annotator)
    : m_canvas(canvas), m_annotator(annotator)
{
}

void CaptureTextEditing::open(const QPointF &point, std::optional<qsizetype> mark, const QRectF &selection,
                              QWidget *above)
{
    const CaptureMark working = m_annotator.startText(point, mark, selection);
    m_selection = selection;
    m_editor = new CaptureTextEditor(m_canvas);
    m_editor->setSizeStep(working.width);
    m_editor->setColor(working.color);
    m_editor->setPlainText(working.text);
    m_editor->moveCursor(QTextCursor::End);
    connect(m_editor, &CaptureTextEditor::finished, this, &CaptureTextEditing::finishRequested);
    connect(m_editor, &QTextEdit::textChanged, this, &CaptureTextEditing::layout);
    m_editor->stackUnder(above);
    // The text was set before textChanged was connected, so the first layout has to be asked for
    // here.
    layout();
    m_editor->show();
    m_editor->setFocus();
    if (mark)
        m_editor->placeCursorAt(m_editor->mapFrom(m_canvas, point));
}

bool CaptureTextEditing::finish(bool commit)
{
    if (!m_editor)
        return false;
    // Read while m_editor is still set: committing a composition can change the text, which runs
    // layout() on m_editor.
    const QString text = m_editor->committedText();
    CaptureTextEditor *editor = std::exchange(m_editor, nullptr);
    disconnect(editor, nullptr, this, nullptr);
    // Read before hide(), because a hidden widget loses the focus.
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    // The editor may be the sender of the request that ends it.
    editor->deleteLater();
    if (hadFocus)
        m_canvas->setFocus();
    m_annotator.finishText(commit, text);
    return true;
}

void CaptureTextEditing::setColor(const QColor &color)
{
    if (m_editor)
        m_editor->setColor(color);
}

void CaptureTextEditing::setSizeStep(qreal step)
{
    if (!m_editor)
        return;
    m_editor->setSizeStep(step);
    layout();
}

void CaptureTextEditing::layout()
{
    const CaptureTextBox box = m_annotator.textBox(m_editor->toPlainText(), m_selection);
    const QRect frame = box.frame.toAlignedRect();
    if (m_editor->geometry() != frame)
        m_editor->setGeometry(QRect(box.frame.topLeft().toPoint(), box.frame.size().toSize()));
    m_editor->ensureCursorVisible();
}

} // namespace gorvina

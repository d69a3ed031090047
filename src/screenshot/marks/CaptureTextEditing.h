#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <optional>

class QColor;
class QWidget;

namespace gorvina {

class CaptureAnnotator;
class CaptureTextEditor;

// The edit of one text mark in place on the canvas: the editor opens over the annotator's working
// mark, keeps to the mark's text box as the text changes, and hands its text to the annotator when
// the edit ends.
class CaptureTextEditing : public QObject
{
    Q_OBJECT
public:
    CaptureTextEditing(QWidget *canvas, CaptureAnnotator &annotator);

    bool isOpen() const { return m_editor != nullptr; }
    CaptureTextEditor *editor() const { return m_editor; }

    // Opens the editor on a new mark at the point, or on the existing mark with the insertion point
    // at the point; the editor lies under `above` and takes the keyboard.
    void open(const QPointF &point, std::optional<qsizetype> mark, const QRectF &selection, QWidget *above);
    // Ends the edit, its text committed or dropped, and gives the keyboard back to the canvas when
    // the editor had it; false when no edit was open.
    bool finish(bool commit);

    // The open editor takes the mark's new colour or text size step.
    void setColor(const QColor &color);
    void setSizeStep(qreal step);

Q_SIGNALS:
    // The editor asks to end the edit (Ctrl+Return commits, Escape cancels).
    void finishRequested(bool commit);

private:
    void layout();

    QWidget *m_canvas;
    CaptureAnnotator &m_annotator;
    QRectF m_selection;
    CaptureTextEditor *m_editor = nullptr;
};

} // namespace gorvina

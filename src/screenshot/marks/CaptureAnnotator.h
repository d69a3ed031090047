#pragma once

#include "CaptureMark.h"
#include "CaptureMarkHistory.h"
#include "CaptureMarkStyle.h"

#include <QObject>
#include <QRectF>

#include <optional>

namespace gorvina {

// Where the canvas opens its text editor: at a point, for an existing text mark or for new text.
struct CaptureTextRequest
{
    QPointF point;
    std::optional<qsizetype> mark;
};

// A mark being dragged with the pointer tool, with the list as it was when the drag began so every
// step moves from the same origin and the whole drag is one undo step.
struct CaptureMarkMove
{
    qsizetype index = 0;
    QPointF origin;
    CaptureMarks before;
};

// The frame of the open text editor: the box on the canvas and the height of the text inside it.
struct CaptureTextBox
{
    QRectF frame;
    qreal contentHeight = 0;
};

// The marks of one canvas and everything the mark tools do to them: drawing with each tool, the
// polyline click by click, picking and moving with the pointer tool, the text mark being edited, undo
// and redo. Positions are view coordinates; the canvas passes its selection with every gesture and
// repaints the areas returned. Widget-free, so every rule is tested without a display.
class CaptureAnnotator : public QObject
{
    Q_OBJECT

public:
    explicit CaptureAnnotator(const QRectF &viewBounds, QObject *parent = nullptr);
    // Repaint areas are limited to the view, which may be resized after the canvas is made.
    void setViewBounds(const QRectF &viewBounds) { m_view = viewBounds; }

    const CaptureMarks &marks() const;
    const CaptureMarkHistory &history() const;
    CaptureMarkStyle &style();
    const CaptureMarkStyle &style() const;

    std::optional<qsizetype> selectedMark() const;
    std::optional<CaptureMark> draft() const;
    const std::optional<CaptureMarkMove> &movingMark() const;
    const QList<QPointF> &linePoints() const;
    std::optional<QPointF> lineHover() const;
    bool buildingPolyline() const;
    std::optional<qsizetype> editingMark() const;
    std::optional<CaptureMark> editingText() const;

    // What the canvas draws: the marks without the one in the editor, then the draft and the
    // polyline being built.
    CaptureMarks marksToDraw() const;

    // A mouse-down with a mark tool at a point within the view. Answers where to open the text
    // editor when the press asks for it (the text tool, or a double-click on a text mark with the
    // pointer tool).
    std::optional<CaptureTextRequest> press(CaptureTool tool, const QPointF &point, int clickCount,
                                            const QRectF &selection);
    // A drag while a mark is drawn or moved: the area to repaint, empty when nothing changed. None
    // when no mark gesture is in progress, so the canvas handles the drag itself.
    std::optional<QRectF> drag(const QPointF &point, const QRectF &selection);
    // Ends a mark gesture; false when none was in progress.
    bool release(const QPointF &point, const QRectF &selection);

    // The rubber band of the polyline being built follows the pointer while it is in the selection:
    // the area to repaint, empty when nothing changed.
    QRectF hover(const std::optional<QPointF> &point, const QRectF &selection);
    // Adds the polyline built so far as a mark when it has two points, and ends it either way.
    void finishPolyline();
    void discardPolyline();

    // Switching tools ends the polyline being built; only the pointer tool keeps a picked mark.
    void toolChanged(CaptureTool tool);
    void setSelectedMark(std::optional<qsizetype> index);

    // While a polyline is built, undo takes back its last point and redo does nothing. Both answer
    // whether anything changed.
    bool undo();
    bool redo();

    // A new selection starts over: no marks, no history.
    void reset();

    // Opens a text edit and answers the working mark: the existing mark, or a new one placed inside
    // the selection, with the wrap width the box leaves it.
    CaptureMark startText(const QPointF &point, std::optional<qsizetype> mark, const QRectF &selection);
    // Ends the edit with the editor's text. Committing an existing mark's cleared text deletes it;
    // committing unchanged text records nothing; cancelling changes nothing.
    void finishText(bool commit, const QString &text);
    CaptureTextBox textBox(const QString &editorText, const QRectF &selection) const;

    // Style choices; the text being edited takes the colour and text size too.
    bool chooseColor(CaptureTool tool, int paletteIndex);
    bool chooseSize(CaptureTool tool, int segment);
    bool chooseLineStyle(int segment);
    bool chooseArrowShape(int segment);

Q_SIGNALS:
    // The user changed the marks (added, moved, edited, undone or redone): recognised text is stale.
    void marksChanged();
    // A mark was added; the canvas reports the usage event for it.
    void markAdded();

private:
    void addMark(const CaptureMark &mark);
    void record();
    QRectF limitedToView(const QRectF &area) const;
    void polylineClick(const QPointF &point, int clickCount);
    void beginDraft(CaptureTool tool, const QPointF &point);
    std::optional<QRectF> moveStep(const QPointF &point, const QRectF &selection);
    std::optional<QRectF> draftStep(const QPointF &point, const QRectF &selection);

    QRectF m_view;
    CaptureMarks m_marks;
    CaptureMarkHistory m_history;
    CaptureMarkStyle m_style;
    std::optional<qsizetype> m_selectedMark;
    std::optional<CaptureMarkMove> m_moving;
    std::optional<CaptureMark> m_draft;
    QList<QPointF> m_linePoints;
    std::optional<QPointF> m_lineHover;
    std::optional<qsizetype> m_editingMark;
    std::optional<CaptureMark> m_editingText;
};

// Each coordinate limited to the rectangle's edges.
QPointF clampedTo(const QPointF &point, const QRectF &rect);

} // namespace gorvina

/*
 * Turns mouse gestures into a list of marks. A press starts a move, a draft or a polyline point;
 * drags update that state and answer what to repaint; the release turns a draft into a mark or
 * records a finished move. Unfinished work stays outside the list until it is committed, except a
 * move, which changes the list at each step. History receives whole lists as they stood before a
 * change, and marks are known by index, so an index held across changes may no longer fit.
 */
#include "CaptureAnnotator.h"

#include "CaptureMarkGeometry.h"
#include "CaptureMarkText.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace gorvina {

namespace {

// Added around changed marks when asking for a partial repaint.
constexpr qreal repaintMargin = 7;
// Shorter arrows and pen strokes without points are not kept; closer polyline clicks add no point.
constexpr qreal minimumMarkLength = 2;
// Where a new text box may start: this far left of the selection's right edge and above its bottom
// edge, but never less than the inset inside its left and top edges.
constexpr qreal newTextRightRoom = 85;
constexpr qreal newTextBottomRoom = 32;
constexpr qreal newTextInset = 3;
// Kept between a text box and the selection's right edge.
constexpr qreal textBoxMargin = 4;

qreal distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Marks of these tools are kept by release() for having an area; the others are judged by length
// or points.
bool isAreaTool(CaptureTool tool)
{
    return tool == CaptureTool::rectangle || tool == CaptureTool::ellipse || tool == CaptureTool::mosaic ||
           tool == CaptureTool::redact;
}

QRectF grown(const QRectF &rect, qreal by)
{
    return rect.adjusted(-by, -by, by, by);
}

} // namespace

QPointF clampedTo(const QPointF &point, const QRectF &rect)
{
    // std::clamp needs a low bound no greater than the high one; the inner max ensures that for a
    // rectangle of negative width or height, which collapses to its left or top edge.
    return {std::clamp(point.x(), rect.left(), std::max(rect.left(), rect.right())),
            std::clamp(point.y(), rect.top(), std::max(rect.top(), rect.bottom()))};
}

CaptureAnnotator::CaptureAnnotator(const QRectF &viewBounds, QObject *parent)
    : QObject(parent), m_view(viewBounds)
{
}

const CaptureMarks &CaptureAnnotator::marks() const
{
    return m_marks;
}

const CaptureMarkHistory &CaptureAnnotator::history() const
{
    return m_history;
}

// Changes made through this reference do not reach the text being edited; chooseColor() and
// chooseSize() update both.
CaptureMarkStyle &CaptureAnnotator::style()
{
    return m_style;
}

const CaptureMarkStyle &CaptureAnnotator::style() const
{
    return m_style;
}

std::optional<qsizetype> CaptureAnnotator::selectedMark() const
{
    return m_selectedMark;
}

std::optional<CaptureMark> CaptureAnnotator::draft() const
{
    return m_draft;
}

const std::optional<CaptureMarkMove> &CaptureAnnotator::movingMark() const
{
    return m_moving;
}

const QList<QPointF> &CaptureAnnotator::linePoints() const
{
    return m_linePoints;
}

std::optional<QPointF> CaptureAnnotator::lineHover() const
{
    return m_lineHover;
}

bool CaptureAnnotator::buildingPolyline() const
{
    return !m_linePoints.isEmpty();
}

// Empty when no edit is open and also while new text is written; editingText() tells the two
// apart.
std::optional<qsizetype> CaptureAnnotator::editingMark() const
{
    return m_editingMark;
}

std::optional<CaptureMark> CaptureAnnotator::editingText() const
{
    return m_editingText;
}

CaptureMarks CaptureAnnotator::marksToDraw() const
{
    CaptureMarks result = m_marks;
    // Taken out of the copy, so m_marks stays whole and a cancelled edit has nothing to put back.
    if (m_editingMark && *m_editingMark < result.size())
        result.removeAt(*m_editingMark);
    if (m_draft)
        result.append(*m_draft);
    // Same arguments as in finishPolyline(), so the preview matches the mark to come, and a style
    // change midway applies to the whole line.
    if (const auto polyline =
            polylineMark(m_linePoints, m_style.annotationColor, m_style.annotationWidth, m_style.lineStyle))
        result.append(*polyline);
    return result;
}

std::optional<CaptureTextRequest> CaptureAnnotator::press(CaptureTool tool, const QPointF &point,
                                                          int clickCount, const QRectF &selection)
{
    if (!selection.contains(point))
        return std::nullopt;
    switch (tool) {
    case CaptureTool::text:
        // A request alone: no edit is open until startText() is called.
        return CaptureTextRequest{point, topmostMark(m_marks, point, true)};
    case CaptureTool::pointer:
        m_selectedMark = topmostMark(m_marks, point);
        if (!m_selectedMark)
            return std::nullopt;
        // Tested before m_moving is set, so a double-click on text opens the editor without
        // beginning a move.
        if (clickCount == 2 && m_marks.at(*m_selectedMark).tool == CaptureTool::text)
            return CaptureTextRequest{point, m_selectedMark};
        m_moving = CaptureMarkMove{*m_selectedMark, point, m_marks};
        return std::nullopt;
    case CaptureTool::polyline:
        polylineClick(point, clickCount);
        return std::nullopt;
    case CaptureTool::arrow:
    case CaptureTool::rectangle:
    case CaptureTool::ellipse:
    case CaptureTool::pen:
    case CaptureTool::mosaic:
    case CaptureTool::redact:
        beginDraft(tool, point);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The draft takes its style now; choices made during the drag do not alter it. Start and end begin
// equal, which draftStep() relies on to recognise a pen's first step.
void CaptureAnnotator::beginDraft(CaptureTool tool, const QPointF &point)
{
    CaptureMark mark;
    mark.tool = tool;
    mark.start = point;
    mark.end = point;
    mark.color = m_style.currentColor(tool);
    mark.width = m_style.annotationWidth;
    mark.lineStyle = m_style.lineStyle;
    mark.arrowShape = m_style.arrowShape;
    m_draft = mark;
}

void CaptureAnnotator::polylineClick(const QPointF &point, int clickCount)
{
    // The second press of a double-click usually lands on the first, so it adds no point but still
    // ends the line: after clicks at (10,10) and (50,10), a double press at (50,10) finishes with
    // two points. With one point so far, it ends nothing.
    if (m_linePoints.isEmpty() || distance(point, m_linePoints.last()) >= minimumMarkLength) {
        m_linePoints.append(point);
        m_lineHover.reset();
    }
    if (clickCount > 1 && m_linePoints.size() > 1)
        finishPolyline();
}

std::optional<QRectF> CaptureAnnotator::drag(const QPointF &point, const QRectF &selection)
{
    if (m_moving)
        return moveStep(point, selection);
    if (m_draft)
        return draftStep(point, selection);
    return std::nullopt;
}

std::optional<QRectF> CaptureAnnotator::moveStep(const QPointF &point, const QRectF &selection)
{
    const CaptureMarkMove &move = *m_moving;
    // An undo during the drag can leave the list too short for the index. The empty rectangle
    // still tells the canvas that the gesture is taken.
    if (move.index >= m_marks.size())
        return QRectF();
    const QPointF delta = clampedTo(point, selection) - move.origin;
    const CaptureMark &original = move.before.at(move.index);
    const QRectF covered = bounds(original);
    // A mark inside the selection stays inside; one already partly outside may move, but not further out.
    const qreal dx = std::clamp(delta.x(), std::min(selection.left() - covered.left(), 0.0),
                                std::max(selection.right() - covered.right(), 0.0));
    // With a selection from 0 to 100, a mark covering 20 to 50 may move by -20 to 50, and one
    // covering -10 to 30 by 0 to 70. The zeros also keep the low bound from exceeding the high
    // one.
    const qreal dy = std::clamp(delta.y(), std::min(selection.top() - covered.top(), 0.0),
                                std::max(selection.bottom() - covered.bottom(), 0.0));
    CaptureMark placed = moved(original, QPointF(dx, dy));
    if (placed == m_marks.at(move.index))
        return QRectF();
    // Read before the mark is replaced, so the repaint covers the place it leaves as well as the
    // new one.
    const QRectF was = bounds(m_marks.at(move.index));
    m_marks[move.index] = std::move(placed);
    return limitedToView(grown(was.united(bounds(m_marks.at(move.index))), repaintMargin));
}

std::optional<QRectF> CaptureAnnotator::draftStep(const QPointF &point, const QRectF &selection)
{
    CaptureMark &mark = *m_draft;
    const QPointF end = clampedTo(point, selection);
    if (end == mark.end)
        return QRectF();
    if (mark.tool == CaptureTool::pen) {
        const QPointF previous = mark.end;
        // The start is not repeated among the points: pressed at A and dragged to B, then C, the
        // stroke has start A, points [B] and end C.
        if (!(previous == mark.start && mark.points.isEmpty()))
            mark.points.append(previous);
        mark.end = end;
        // Earlier parts of a pen stroke do not change, so the new segment is enough; other shapes
        // change as a whole and need their old and new bounds.
        const QRectF segment = grown(QRectF(previous, end).normalized(), mark.width);
        return limitedToView(grown(segment, repaintMargin));
    }
    const QRectF was = bounds(mark);
    mark.end = end;
    return limitedToView(grown(was.united(bounds(mark)), repaintMargin));
}

bool CaptureAnnotator::release(const QPointF &point, const QRectF &selection)
{
    if (m_moving) {
        const CaptureMarkMove move = *m_moving;
        // Cleared before marksChanged goes out, so a listener already finds the move ended.
        m_moving.reset();
        // A click that merely picks a mark leaves its start in place and makes no undo step. For a
        // real move the snapshot is recorded, as m_marks already holds the new position.
        if (move.index < m_marks.size() && m_marks.at(move.index).start != move.before.at(move.index).start) {
            m_history.record(move.before);
            Q_EMIT marksChanged();
        }
        return true;
    }
    if (!m_draft)
        return false;
    CaptureMark mark = *m_draft;
    m_draft.reset();
    const QPointF end = clampedTo(point, selection);
    // A release beyond the last drag position acts as one more step: the old end joins the points,
    // unless it is still the start.
    if (mark.tool == CaptureTool::pen && end != mark.end && mark.end != mark.start)
        mark.points.append(mark.end);
    mark.end = end;
    // A rectangle without height is dropped, as is an arrow 1 long; a pen stroke looping back to
    // its start stays because it has points.
    const bool keep = isAreaTool(mark.tool)
                          ? markRect(mark).width() > 0 && markRect(mark).height() > 0
                          : distance(mark.start, mark.end) >= minimumMarkLength || !mark.points.isEmpty();
    if (keep)
        addMark(mark);
    return true;
}

QRectF CaptureAnnotator::hover(const std::optional<QPointF> &point, const QRectF &selection)
{
    if (m_linePoints.isEmpty())
        return {};
    const std::optional<QPointF> before = m_lineHover;
    // No point, or one outside the selection, hides the rubber band.
    m_lineHover = point && selection.contains(*point) ? point : std::nullopt;
    if (before == m_lineHover)
        return {};
    // The rubber band runs from the last point to the pointer: repaint where it was and where it is.
    // Built from coordinates, as united() passes over the zero-size rectangles of single points.
    const QPointF last = m_linePoints.last();
    qreal left = last.x(), right = last.x(), top = last.y(), bottom = last.y();
    // With the last point at (50,50) and the pointer going from (80,50) to (50,90), the band spans
    // 50 to 80 across and 50 to 90 down.
    for (const std::optional<QPointF> &end : {before, m_lineHover}) {
        if (!end)
            continue;
        left = std::min(left, end->x());
        right = std::max(right, end->x());
        top = std::min(top, end->y());
        bottom = std::max(bottom, end->y());
    }
    const QRectF band(QPointF(left, top), QPointF(right, bottom));
    // Growing comes first: intersecting a band of zero width or height would give an empty
    // rectangle, meaning no repaint.
    return limitedToView(grown(band, m_style.annotationWidth + repaintMargin));
}

void CaptureAnnotator::finishPolyline()
{
    if (const auto mark =
            polylineMark(m_linePoints, m_style.annotationColor, m_style.annotationWidth, m_style.lineStyle))
        addMark(*mark);
    discardPolyline();
}

void CaptureAnnotator::discardPolyline()
{
    m_linePoints.clear();
    m_lineHover.reset();
}

void CaptureAnnotator::toolChanged(CaptureTool tool)
{
    if (!m_linePoints.isEmpty())
        finishPolyline();
    if (tool != CaptureTool::pointer)
        m_selectedMark.reset();
}

void CaptureAnnotator::setSelectedMark(std::optional<qsizetype> index)
{
    m_selectedMark = index;
}

bool CaptureAnnotator::undo()
{
    // These points are not in the history yet. Removing the sole point ends the polyline, and
    // marksChanged is not sent because the marks are untouched.
    if (!m_linePoints.isEmpty()) {
        m_linePoints.removeLast();
        m_lineHover.reset();
        return true;
    }
    std::optional<CaptureMarks> previous = m_history.undo(m_marks);
    if (!previous)
        return false;
    m_marks = std::move(*previous);
    // The index may not fit the restored list: with the third mark picked, undoing its addition
    // leaves two.
    m_selectedMark.reset();
    Q_EMIT marksChanged();
    return true;
}

bool CaptureAnnotator::redo()
{
    if (!m_linePoints.isEmpty())
        return false;
    std::optional<CaptureMarks> next = m_history.redo(m_marks);
    if (!next)
        return false;
    m_marks = std::move(*next);
    m_selectedMark.reset();
    Q_EMIT marksChanged();
    return true;
}

// The chosen style carries over, and marksChanged is not sent, so the caller must refresh whatever
// depends on the marks.
void CaptureAnnotator::reset()
{
    m_marks.clear();
    m_history.clear();
    m_selectedMark.reset();
    m_moving.reset();
    m_draft.reset();
    discardPolyline();
}

CaptureMark CaptureAnnotator::startText(const QPointF &point, std::optional<qsizetype> mark,
                                        const QRectF &selection)
{
    CaptureMark working;
    if (mark && *mark < m_marks.size()) {
        working = m_marks.at(*mark);
    } else {
        mark.reset();
        // In a selection from 0 to 400, a click at 390 starts the text at 315 and one at 100 stays
        // there. If the selection is just 50 wide, the limit is the inset, 3.
        const qreal x = std::min(
            std::max(selection.left() + newTextInset, selection.right() - newTextRightRoom), point.x());
        const qreal y = std::min(
            std::max(selection.top() + newTextInset, selection.bottom() - newTextBottomRoom), point.y());
        working.tool = CaptureTool::text;
        working.start = QPointF(x, y);
        working.end = working.start;
        working.color = m_style.annotationColor;
        working.width = m_style.textWidth;
        working.arrowShape = CaptureArrowShape::uniform;
    }
    const qreal boxWidth = std::max(selection.right() - working.start.x() - textBoxMargin, 1.0);
    // With the start at 315 and the right edge at 400, the box has 81: a stored width of 120
    // shrinks to 81, 60 stays, and 0 takes all 81.
    working.textWidth = working.textWidth > 0 ? std::min(working.textWidth, boxWidth) : boxWidth;
    m_editingMark = mark;
    m_editingText = working;
    // The style follows the text being edited, and keeps these values after the edit ends, even a
    // cancelled one.
    m_style.annotationColor = working.color;
    m_style.textWidth = working.width;
    return working;
}

void CaptureAnnotator::finishText(bool commit, const QString &text)
{
    if (!m_editingText)
        return;
    CaptureMark working = *m_editingText;
    const std::optional<qsizetype> index = m_editingMark;
    // Closed before any signal goes out, so listeners see no open edit and marksToDraw() includes
    // the mark again.
    m_editingText.reset();
    m_editingMark.reset();
    if (!commit)
        return;
    // Trimming serves this test alone; the text is stored with its spaces.
    const bool blank = text.trimmed().isEmpty();
    working.text = text;
    if (!index) {
        if (!blank)
            addMark(working);
        return;
    }
    // Undo or reset() may have shortened the list while the editor was open.
    if (*index >= m_marks.size())
        return;
    const CaptureMark &existing = m_marks.at(*index);
    // A wrap width narrowed by startText() does not count as a change by itself.
    if (!blank && existing.text == text && existing.color == working.color && existing.width == working.width)
        return;
    // Must precede the change, so undo gets the old list. The existing reference points into that
    // list and must not be read after this.
    record();
    if (blank) {
        m_marks.removeAt(*index);
        // Removal shifts later marks down by one, so a kept index could name another mark.
        m_selectedMark.reset();
    } else {
        m_marks[*index] = working;
    }
    Q_EMIT marksChanged();
}

CaptureTextBox CaptureAnnotator::textBox(const QString &editorText, const QRectF &selection) const
{
    if (!m_editingText)
        return {};
    CaptureMark measured = *m_editingText;
    // The trailing space makes a final line break count as a line of its own.
    measured.text = editorText + u' ';
    const QFontMetricsF metrics(captureTextFont(measured.width));
    const qreal lineHeight = std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
    const qreal contentHeight = std::max(lineHeight, bounds(measured).height());
    // With 32 left below the start, a content height of 20 gives a frame of 24, while 40 is cut to
    // 32. The content height is returned uncut, so the caller can tell that text overflows.
    const qreal height = std::min(std::max(selection.bottom() - measured.start.y(), 1.0), contentHeight + 4);
    return {QRectF(measured.start, QSizeF(measured.textWidth, height)), contentHeight};
}

bool CaptureAnnotator::chooseColor(CaptureTool tool, int paletteIndex)
{
    if (!m_style.chooseColor(tool, paletteIndex))
        return false;
    // A colour chosen for the redact tool leaves the open text alone.
    if (m_editingText && tool != CaptureTool::redact)
        m_editingText->color = m_style.annotationColor;
    return true;
}

bool CaptureAnnotator::chooseSize(CaptureTool tool, int segment)
{
    const bool textMode = isTextMode(tool, m_editingText.has_value());
    if (!m_style.chooseSize(segment, textMode))
        return false;
    // Changes the working copy; the mark itself takes the size when finishText() commits.
    if (textMode && m_editingText)
        m_editingText->width = m_style.textWidth;
    return true;
}

bool CaptureAnnotator::chooseLineStyle(int segment)
{
    return m_style.chooseLineStyle(segment);
}

bool CaptureAnnotator::chooseArrowShape(int segment)
{
    return m_style.chooseArrowShape(segment);
}

void CaptureAnnotator::addMark(const CaptureMark &mark)
{
    // Recorded before the append, so one undo removes exactly this mark.
    record();
    m_marks.append(mark);
    Q_EMIT marksChanged();
    Q_EMIT markAdded();
}

void CaptureAnnotator::record()
{
    m_history.record(m_marks);
}

// An area wholly outside the view comes back empty, which callers read as nothing to repaint.
QRectF CaptureAnnotator::limitedToView(const QRectF &area) const
{
    return area.intersected(m_view);
}

} // namespace gorvina

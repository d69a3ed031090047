/*
 * Mouse, key and toolbar input becomes calls on the gesture, the annotator, the text editing and
 * the recognition, and each paint reads their state back into a fresh scene, so a handler changes
 * state first and asks for a repaint afterwards. The selection held by the gesture ties the parts
 * together: it decides whether the toolbar shows, where marks and text may be placed and what is
 * recognized. Text still being typed is committed before the tool, the selection or the mark
 * history changes. While a PNG is being encoded, presses, tool changes, undo and redo are dropped.
 */
#include "CaptureView.h"

#include "CaptureCursor.h"
#include "CaptureGeometry.h"
#include "CaptureKeys.h"
#include "CaptureMarkGeometry.h"
#include "CaptureToolbar.h"
#include "DragButton.h"
#include "GVAppearance.h"
#include "KeyInput.h"
#include "ScreenshotLogging.h"
#include "ScreenshotUsage.h"
#include "SystemBeep.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace gorvina {

namespace {

// Moves each side outward, so width and height both grow by twice `by`.
QRectF grown(const QRectF &rect, qreal by)
{
    return rect.adjusted(-by, -by, by, by);
}

} // namespace

// m_textEditing is built from m_annotator, so the annotator must stay declared above it: members
// are initialized in declaration order. The annotator starts with empty bounds and gets the real
// ones from resizeEvent.
CaptureView::CaptureView(const QImage &screenshot, const QList<QRectF> &windowSuggestions, QWidget *parent)
    : QWidget(parent), m_screenshot(screenshot), m_painter(screenshot),
      m_windowSuggestions(windowSuggestions), m_annotator(QRectF()), m_textEditing(this, m_annotator)
{
    // With these two attributes Qt does not clear the widget before a paint, so the scene painter
    // has to cover the whole dirty area itself or old pixels stay visible.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, moves arrive only while a button is held, and the window suggestion, the
    // hover and the cursor shape would not follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);

    m_toolbar = new CaptureToolbar(this);
    m_toolbar->hide();
    // A child without a cursor of its own takes the parent's, which would put the crosshair over
    // the buttons.
    m_toolbar->setCursor(Qt::ArrowCursor);
    connect(m_toolbar, &CaptureToolbar::toolChosen, this, &CaptureView::setTool);
    connect(m_toolbar, &CaptureToolbar::colorChosen, this, &CaptureView::chooseColor);
    connect(m_toolbar, &CaptureToolbar::sizeChosen, this, &CaptureView::chooseSize);
    connect(m_toolbar, &CaptureToolbar::lineStyleChosen, this, [this](int segment) {
        m_annotator.chooseLineStyle(segment);
        refreshStyleControls();
    });
    connect(m_toolbar, &CaptureToolbar::arrowShapeChosen, this, [this](int segment) {
        m_annotator.chooseArrowShape(segment);
        refreshStyleControls();
    });
    connect(m_toolbar, &CaptureToolbar::undoRequested, this, &CaptureView::undoMark);
    connect(m_toolbar, &CaptureToolbar::redoRequested, this, &CaptureView::redoMark);
    connect(m_toolbar, &CaptureToolbar::saveRequested, this, &CaptureView::save);
    connect(m_toolbar, &CaptureToolbar::pinRequested, this, &CaptureView::pinImage);
    connect(m_toolbar, &CaptureToolbar::dragRequested, this, &CaptureView::startDrag);
    connect(m_toolbar, &CaptureToolbar::copyRequested, this, &CaptureView::copyImage);
    connect(m_toolbar, &CaptureToolbar::cancelRequested, this, &CaptureView::cancelCapture);
    connect(m_toolbar, &CaptureToolbar::copyTextRequested, this, &CaptureView::copyText);
    connect(&m_annotator, &CaptureAnnotator::marksChanged, this, &CaptureView::marksChanged);
    connect(&m_recognition, &CaptureRecognition::finished, this, &CaptureView::recognitionFinished);
    connect(&m_textEditing, &CaptureTextEditing::finishRequested, this, &CaptureView::finishText);
    connect(&m_annotator, &CaptureAnnotator::markAdded, this,
            [] { ScreenshotUsage::send(ScreenshotUsage::Annotated); });
    // m_tool is already select, so nothing is switched here; the call brings the new toolbar in
    // line with the tool and the styles. It needs m_toolbar, so it comes after the toolbar is
    // made.
    setTool(CaptureTool::select);
}

// Open text is finished first, while the selection it was opened in is still in place; only then
// are the selection replaced and the annotator reset.
void CaptureView::setSelection(const QRectF &selection)
{
    finishText(true);
    m_gesture.setSelection(selection);
    m_suggestedWindow.reset();
    m_annotator.reset();
    invalidateRecognition();
    updateToolbar();
    update();
}

// Choosing the current tool again still has effects: it drops the picked mark, except with the
// pointer, and in the text tool it starts a recognition if one is needed.
void CaptureView::setTool(CaptureTool tool)
{
    if (m_encoder.isEncoding())
        return;
    // The other tools need a finished selection, and the hidden toolbar stands for its absence:
    // updateToolbar hides it below 2 points a side. Shortcut keys come through here too, so the
    // check cannot be left to the buttons.
    if (tool != CaptureTool::select && (m_toolbar->isHidden() || m_gesture.inProgress()))
        return;
    if (tool != m_tool) {
        // finishText shows the old m_tool in the toolbar, so it has to run before m_tool is
        // assigned; the showTool below then sets the final state.
        finishText(true);
        m_annotator.toolChanged(tool);
    } else if (tool != CaptureTool::pointer) {
        m_annotator.setSelectedMark(std::nullopt);
    }
    m_tool = tool;
    m_toolbar->showTool(tool, m_textEditing.isOpen());
    refreshStyleControls();
    // recognizeText returns early when the text is still valid, so the controls are refreshed here
    // in either case.
    if (tool == CaptureTool::ocr) {
        recognizeText();
        updateTextControls();
    }
    updateToolbar();
    update();
}

void CaptureView::refreshStyleControls()
{
    const CaptureMarkStyle &style = m_annotator.style();
    const bool textMode = isTextMode(m_tool, m_textEditing.isOpen());
    m_toolbar->refreshStyleControls({m_tool, textMode, style.currentColor(m_tool),
                                     style.currentSize(textMode), style.lineStyle, style.arrowShape});
    // The polyline being built is drawn in the current style.
    if (m_annotator.buildingPolyline())
        update();
}

void CaptureView::chooseColor(int paletteIndex)
{
    // A true result means the choice also goes to the text editing; the toolbar controls are
    // refreshed either way.
    if (m_annotator.chooseColor(m_tool, paletteIndex))
        m_textEditing.setColor(m_annotator.style().annotationColor);
    refreshStyleControls();
}

void CaptureView::chooseSize(int segment)
{
    if (m_annotator.chooseSize(m_tool, segment))
        m_textEditing.setSizeStep(m_annotator.style().textWidth);
    refreshStyleControls();
}

void CaptureView::cancelCapture()
{
    if (onClose)
        onClose(true);
}

void CaptureView::updateWindowSuggestion(const QPointF &point)
{
    // A suggestion exists only before there is a selection. In other states this gives nullopt,
    // which also clears a suggestion left from before.
    const std::optional<QRectF> suggestion = m_gesture.selection().isEmpty() && !m_gesture.inProgress()
                                                 ? windowSuggestionAt(m_windowSuggestions, point)
                                                 : std::nullopt;
    // The pointer usually moves within one window, so an equal result skips the repaint.
    if (suggestion == m_suggestedWindow)
        return;
    m_suggestedWindow = suggestion;
    update();
}

void CaptureView::updateToolbar()
{
    const QRectF s = m_gesture.selection();
    // A selection of 1.5 by 300 points keeps the toolbar hidden, while one of 2 by 2 shows it once
    // the gesture has ended.
    if (s.width() < 2 || s.height() < 2 || m_gesture.inProgress()) {
        m_toolbar->hide();
        return;
    }
    if (!m_toolbar->placeBeside(s, size()))
        return;
    const QPoint drag = m_toolbar->dragButton()->mapToGlobal(m_toolbar->dragButton()->rect().center());
    qCInfo(lcCaptureView, "toolbar shown, drag button at %d,%d", drag.x(), drag.y());
}

// Built on first use and kept until the view size differs; the screenshot is fixed at
// construction, so the size is the only key. A rebuild replaces the object in place, so a
// reference must not be kept across a resize.
CaptureMosaic &CaptureView::mosaic() const
{
    if (!m_mosaic || m_mosaic->viewSize() != QSizeF(size()))
        m_mosaic.emplace(m_screenshot, QSizeF(size()));
    return *m_mosaic;
}

CaptureScene CaptureView::scene() const
{
    CaptureScene scene;
    scene.size = size();
    scene.dark = GVEffectiveAppearance(this) == GVAppearance::Dark;
    scene.font = font();
    scene.selection = m_gesture.selection();
    scene.selecting = m_gesture.inProgress();
    scene.suggestion = m_suggestedWindow;
    scene.handles = m_tool == CaptureTool::select;
    // Without a selection the marks, the polyline and the recognized text keep their default
    // values.
    if (scene.selection.isEmpty())
        return scene;
    scene.marks = m_annotator.marksToDraw();
    const std::optional<qsizetype> picked = m_annotator.selectedMark();
    // The index is checked against the list before at() is called, which requires a valid one. A
    // mark being edited gets no picked frame.
    if (m_tool == CaptureTool::pointer && picked && *picked < m_annotator.marks().size() &&
        !m_annotator.editingMark())
        scene.pickedMark = bounds(m_annotator.marks().at(*picked));
    const CaptureMarkStyle &style = m_annotator.style();
    scene.polyline = {m_annotator.linePoints(), m_annotator.lineHover(), style.annotationColor,
                      style.annotationWidth};
    if (m_tool == CaptureTool::ocr)
        scene.recognizedText = sceneTextLines(m_recognition.text());
    return scene;
}

void CaptureView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_painter.paint(painter, scene(), event->rect(), mosaic());
}

void CaptureView::mousePressEvent(QMouseEvent *event)
{
    press(event, 1);
}

// Qt delivers the second press of a double click as this event, and QWidget's own handler would
// pass it to mousePressEvent, where it would count as a single click.
void CaptureView::mouseDoubleClickEvent(QMouseEvent *event)
{
    press(event, 2);
}

void CaptureView::press(QMouseEvent *event, int clickCount)
{
    // Runs before the checks below, so a press with another button, or one during encoding, can
    // still bring the keyboard to this canvas.
    if (onPointerArrived)
        onPointerArrived(true);
    if (m_encoder.isEncoding() || event->button() != Qt::LeftButton)
        return;
    const QPointF p = clampedTo(event->position(), rect());
    // Typing ends before any tool handles the press, so a press that opens new text finds no
    // editor open.
    finishText(true);
    if (m_tool == CaptureTool::select) {
        pressSelection(p);
        return;
    }
    const QRectF s = m_gesture.selection();
    if (!s.contains(p))
        return;
    if (m_tool == CaptureTool::ocr) {
        m_recognition.text().press(p);
        updateTextControls();
    } else if (const std::optional<CaptureTextRequest> request =
                   m_annotator.press(m_tool, p, clickCount, s)) {
        // The annotator only asks for text to be opened, because the editor and the toolbar's text
        // mode are managed here.
        startText(request->point, request->mark);
    }
    update();
}

// The recognized text is dropped on any press with the select tool, since the area may change.
// Marks are reset only when a new selection begins; other presses keep them.
void CaptureView::pressSelection(const QPointF &point)
{
    invalidateRecognition();
    m_annotator.setSelectedMark(std::nullopt);
    if (m_gesture.press(point, m_windowSuggestions) == SelectionGesture::Press::NewSelection)
        m_annotator.reset();
    m_suggestedWindow.reset();
    updateToolbar();
    update();
}

void CaptureView::updateCursor(const QPointF &point)
{
    const Qt::CursorShape shape = captureCursor(m_tool, m_gesture, m_annotator, point);
    if (cursor().shape() != shape)
        setCursor(shape);
}

void CaptureView::mouseMoveEvent(QMouseEvent *event)
{
    updateCursor(event->position());
    if (!(event->buttons() & Qt::LeftButton)) {
        updateWindowSuggestion(event->position());
        // The annotator returns the area whose hover look changed, empty for none. toAlignedRect
        // rounds outward: a span from 10.2 to 20.7 repaints 10 to 21, so no edge is cut off.
        if (const QRectF area = m_annotator.hover(event->position(), m_gesture.selection()); !area.isEmpty())
            update(area.toAlignedRect());
        return;
    }
    if (m_gesture.inProgress()) {
        if (m_gesture.drag(event->position(), size()))
            update();
        return;
    }
    const QRectF s = m_gesture.selection();
    // No value means the annotator has no drag under way and the text selection below may take the
    // move; an empty area means it handled the move but nothing needs repainting.
    if (const std::optional<QRectF> area = m_annotator.drag(event->position(), s)) {
        if (!area->isEmpty())
            update(area->toAlignedRect());
        return;
    }
    if (m_tool == CaptureTool::ocr && m_recognition.text().anchor()) {
        // The point is held inside the selection, so dragging beyond its edge still selects text
        // up to that edge.
        if (m_recognition.text().drag(clampedTo(event->position(), s))) {
            updateTextControls();
            // A selection at 3,40 of 100 by 50 grows to -4,33 of 114 by 64, and the cut with the
            // widget leaves 0,33 of 110 by 64, given enough room on the other sides.
            update(grown(s, 7).intersected(rect()).toAlignedRect());
        }
    }
}

void CaptureView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_gesture.inProgress()) {
        m_gesture.release();
    } else if (!m_annotator.release(event->position(), m_gesture.selection())) {
        return;
    }
    // The gesture is over by now, so the cursor is chosen anew and updateToolbar can show the
    // toolbar it hid during the drag.
    updateCursor(event->position());
    updateToolbar();
    update();
}

void CaptureView::undoMark()
{
    if (m_encoder.isEncoding())
        return;
    // Undo during a polyline goes straight to the annotator. Otherwise open text is committed
    // first, so the undo acts on marks that include it.
    if (!m_annotator.buildingPolyline())
        finishText(true);
    if (!m_annotator.undo())
        return;
    if (m_tool == CaptureTool::ocr)
        recognizeText();
    update();
}

void CaptureView::redoMark()
{
    if (m_encoder.isEncoding() || m_annotator.buildingPolyline())
        return;
    finishText(true);
    if (!m_annotator.redo())
        return;
    if (m_tool == CaptureTool::ocr)
        recognizeText();
    update();
}

// Marks are part of the image given to recognition, so a change makes its result stale. Nothing is
// recognized again here; undo, redo and setTool start that themselves.
void CaptureView::marksChanged()
{
    invalidateRecognition();
    if (m_tool == CaptureTool::ocr)
        updateTextControls();
}

void CaptureView::startText(const QPointF &point, std::optional<qsizetype> mark)
{
    // The editor opens before the style controls are refreshed, because they read isOpen to tell
    // whether text mode applies.
    m_textEditing.open(point, mark, m_gesture.selection(), m_toolbar);
    m_toolbar->showTool(m_tool, true);
    refreshStyleControls();
    updateToolbar();
    update();
}

void CaptureView::finishText(bool commit)
{
    // False means there is nothing to refresh, which lets callers finish text before a change
    // without checking for an open editor.
    if (!m_textEditing.finish(commit))
        return;
    m_toolbar->showTool(m_tool, false);
    refreshStyleControls();
    updateToolbar();
    update();
}

void CaptureView::invalidateRecognition()
{
    m_recognition.invalidate();
    // Keeps the words of the status label and only turns copying off.
    m_toolbar->showTextStatus(m_toolbar->ocrStatus()->text(), false);
}

void CaptureView::recognizeText()
{
    if (!m_recognition.text().needsRecognition())
        return;
    // The result comes back through recognitionFinished. During a selection gesture
    // renderedSelection has no value, and that is what gets passed on.
    m_recognition.recognize(renderedSelection());
    showTextStatus();
}

void CaptureView::recognitionFinished(bool recognized)
{
    // A result that arrives after the tool was switched leaves the controls alone; setTool
    // refreshes them when the text tool is chosen again.
    if (m_tool != CaptureTool::ocr)
        return;
    if (!recognized)
        m_recognition.text().recognitionFailed();
    updateTextControls();
    update();
}

void CaptureView::updateTextControls()
{
    m_recognition.text().updateStatus();
    showTextStatus();
}

void CaptureView::showTextStatus()
{
    const std::optional<CaptureTextStatus> status = m_recognition.text().status();
    // Without a status the label keeps its current text. The toolbar is placed again afterwards,
    // as new text can change its size.
    m_toolbar->showTextStatus(status ? captureTextStatusText(*status) : m_toolbar->ocrStatus()->text(),
                              m_recognition.text().canCopy());
    updateToolbar();
}

void CaptureView::copyText()
{
    if (!m_recognition.copySelection()) {
        systemBeep();
        return;
    }
    // Shows the status as copySelection left it; updateTextControls would work it out anew first.
    showTextStatus();
}

void CaptureView::selectAllText()
{
    if (!m_recognition.text().selectAll())
        return;
    updateTextControls();
    update();
}

void CaptureView::enterEvent(QEnterEvent *)
{
    if (onPointerArrived)
        onPointerArrived(false);
}

// Clears the hover and the suggestion, so a pointer that went to another screen leaves no
// highlight behind.
void CaptureView::leaveEvent(QEvent *)
{
    if (const QRectF area = m_annotator.hover(std::nullopt, m_gesture.selection()); !area.isEmpty())
        update(area.toAlignedRect());
    if (m_suggestedWindow) {
        m_suggestedWindow.reset();
        update();
    }
}

void CaptureView::resizeEvent(QResizeEvent *)
{
    m_annotator.setViewBounds(rect());
    updateToolbar();
}

bool CaptureView::event(QEvent *event)
{
    // Tab and Backtab would otherwise move the focus into the toolbar instead of reaching the canvas.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        // Returning true does not swallow every key: Qt also looks at the accepted flag, so keys
        // that keyPressEvent ignores still travel to the parent widget.
        return true;
    }
    return QWidget::event(event);
}

void CaptureView::keyPressEvent(QKeyEvent *event)
{
    const CaptureKeyCommand command = captureKeyCommand(KeyInput::fromEvent(*event), m_textEditing.isOpen());
    const bool readingText = m_tool == CaptureTool::ocr;
    switch (command.kind) {
    case CaptureKeyCommand::Confirm:
        // Confirm first completes a polyline being built; the next one copies the text or the
        // image.
        if (m_annotator.buildingPolyline()) {
            m_annotator.finishPolyline();
            update();
        } else if (readingText) {
            copyText();
        } else {
            copyImage();
        }
        break;
    case CaptureKeyCommand::Copy:
        readingText ? copyText() : copyImage();
        break;
    case CaptureKeyCommand::Cancel:
        // Likewise the first Cancel only discards the polyline, and another one is needed to end
        // the capture.
        if (m_annotator.buildingPolyline()) {
            m_annotator.discardPolyline();
            update();
        } else {
            cancelCapture();
        }
        break;
    case CaptureKeyCommand::ChooseTool:
        setTool(command.tool);
        break;
    case CaptureKeyCommand::Pin:
        pinImage();
        break;
    case CaptureKeyCommand::Undo:
        undoMark();
        break;
    case CaptureKeyCommand::Redo:
        redoMark();
        break;
    case CaptureKeyCommand::SelectAllText:
        if (!readingText) {
            event->ignore();
            return;
        }
        selectAllText();
        break;
    case CaptureKeyCommand::None:
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace gorvina

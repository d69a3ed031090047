#pragma once

#include "CaptureAnnotator.h"
#include "CaptureEncoder.h"
#include "CaptureExport.h"
#include "CaptureMark.h"
#include "CaptureMarkRenderer.h"
#include "CaptureRecognition.h"
#include "CaptureScenePainter.h"
#include "CaptureTextEditing.h"
#include "SelectionGesture.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace gorvina {

class CaptureTextEditor;
class CaptureToolbar;
class TextRecognizer;

// The canvas of one screen's capture: the frozen screen, dimmed outside the selection, the window
// suggestion under the pointer, the selection with its handles and badges, the floating toolbar, and
// the ways a result leaves it (copy, save, pin, drag out). It holds the capture's state, turns mouse
// and keys into changes of it and wires the parts that do the work: CaptureScenePainter draws the
// scene it describes, CaptureAnnotator and CaptureTextEditing handle the marks, CaptureRecognition
// the text, CaptureEncoder and CaptureDrag the results. Coordinates are the screen's points with the
// origin at its top-left corner; the frozen image keeps the screen's native pixels.
class CaptureView : public QWidget
{
    Q_OBJECT
public:
    CaptureView(const QImage &screenshot, const QList<QRectF> &windowSuggestions, QWidget *parent = nullptr);

    // Set by the controller right after creation; each is called only when set.
    // Ends the capture; true when the user cancelled or copied (the previous window comes back).
    std::function<void(bool restore)> onClose;
    std::function<void(const QByteArray &png)> onSave;
    // The rendered selection and its place in global logical coordinates.
    std::function<void(const QImage &image, const QRectF &globalRect)> onPin;
    // False hides the capture while a drag is under way; true brings it back.
    std::function<void(bool visible)> onDragVisibility;
    std::function<bool()> beginExport;
    std::function<void()> endExport;
    // The pointer came over the canvas (false) or pressed on it (true): without a window manager
    // nothing else moves the keyboard between the screens' canvases.
    std::function<void(bool pressed)> onPointerArrived;
    // Recognition runs in one helper process shared by every canvas; without it the text tool
    // reports a failed recognition.
    void setTextRecognizer(TextRecognizer *recognizer) { m_recognition.setRecognizer(recognizer); }

    const QImage &screenshot() const { return m_screenshot; }
    QRectF selection() const { return m_gesture.selection(); }
    void setSelection(const QRectF &selection);
    std::optional<QRectF> suggestedWindow() const { return m_suggestedWindow; }
    CaptureTool tool() const { return m_tool; }
    const CaptureMarks &marks() const { return m_annotator.marks(); }
    const CaptureAnnotator &annotator() const { return m_annotator; }
    CaptureScenePainter &scenePainter() { return m_painter; }
    const CaptureTextState &recognizedText() const { return m_recognition.text(); }
    CaptureTextEditor *textEditor() const { return m_textEditing.editor(); }
    bool isEncodingPNG() const { return m_encoder.isEncoding(); }
    CaptureToolbar *toolbar() const { return m_toolbar; }

    void setTool(CaptureTool tool);
    void updateWindowSuggestion(const QPointF &point);
    void cancelCapture();
    void undoMark();
    void redoMark();

    void recognizeText();
    void copyText();
    void selectAllText();

    // The selection cut at the screen's pixel resolution with the marks drawn over it.
    std::optional<RenderedSelection> renderedSelection() const;
    void copyImage();
    void save();
    void pinImage();
    void startDrag();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    CaptureMosaic &mosaic() const;
    CaptureScene scene() const;
    void press(QMouseEvent *event, int clickCount);
    void pressSelection(const QPointF &point);
    void updateCursor(const QPointF &point);
    void updateToolbar();
    void refreshStyleControls();
    void chooseColor(int paletteIndex);
    void chooseSize(int segment);
    void startText(const QPointF &point, std::optional<qsizetype> mark);
    void finishText(bool commit);
    void marksChanged();
    void invalidateRecognition();
    void recognitionFinished(bool recognized);
    void updateTextControls();
    void showTextStatus();
    std::function<std::optional<RenderedSelection>()> selectionRenderer() const;
    bool selectionExportable() const;
    // Refuses an export of a selection without pixels, then takes the export right the controller
    // hands out one at a time (finishExport gives it back) and finishes what is still being drawn.
    bool prepareExport();
    void finishExport();
    void exportPNG(const CaptureEncoder::Completion &completion);
    void encodingFinished(const QByteArray &png, const CaptureEncoder::Completion &completion);

    QImage m_screenshot;
    CaptureScenePainter m_painter;
    QList<QRectF> m_windowSuggestions;
    std::optional<QRectF> m_suggestedWindow;
    SelectionGesture m_gesture;
    CaptureTool m_tool = CaptureTool::select;
    CaptureAnnotator m_annotator;
    mutable std::optional<CaptureMosaic> m_mosaic;
    CaptureTextEditing m_textEditing;
    CaptureRecognition m_recognition;
    CaptureEncoder m_encoder;
    CaptureToolbar *m_toolbar = nullptr;
};

} // namespace gorvina

#pragma once

#include "CaptureExport.h"
#include "CaptureMark.h"
#include "SelectionGesture.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace gorvina {

class CaptureToolbar;

// The canvas of one screen's capture: the frozen screen, dimmed outside the selection, the window
// suggestion under the pointer, the selection with its handles and badges, the floating toolbar, and
// the ways a result leaves it (copy, save, pin, drag out). Coordinates are the screen's points with
// the origin at its top-left corner; the frozen image keeps the screen's native pixels.
class CaptureView : public QWidget
{
    Q_OBJECT
public:
    CaptureView(const QImage &screenshot, const QList<QRectF> &windowSuggestions, QWidget *parent = nullptr);
    ~CaptureView() override;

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
    // How marks are painted, in canvas points; the same call serves the screen and the export.
    std::function<void(QPainter &painter, const CaptureMarks &marks)> markDrawer;

    const QImage &screenshot() const { return m_screenshot; }
    QRectF selection() const { return m_gesture.selection(); }
    void setSelection(const QRectF &selection);
    std::optional<QRectF> suggestedWindow() const { return m_suggestedWindow; }
    CaptureTool tool() const { return m_tool; }
    const CaptureMarks &marks() const { return m_marks; }
    bool isEncodingPNG() const { return m_encodingPNG; }
    CaptureToolbar *toolbar() const { return m_toolbar; }

    void setTool(CaptureTool tool);
    void updateWindowSuggestion(const QPointF &point);
    void cancelCapture();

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
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool isDark() const;
    const QImage &dimmedScreenshot() const;
    // Every mark the canvas shows, drawn in canvas points: on screen and into exported pictures.
    void drawMarkLayer(QPainter &painter) const;
    void drawSelection(QPainter &painter) const;
    void drawBadge(QPainter &painter, const QString &text, const QPointF &centre) const;
    void updateToolbar();
    void refreshStyleControls();
    void chooseColor(const QColor &color);
    void chooseSize(int segment);
    void performKey(QKeyEvent *event);
    bool prepareExport();
    void exportPNG(const std::function<void(const QByteArray &)> &completion);
    void encodingFinished(const QByteArray &png, const std::function<void(const QByteArray &)> &completion);
    void writeToPasteboard(const QByteArray &png);

    QImage m_screenshot;
    mutable QImage m_dimmed;
    mutable bool m_dimmedDark = false;
    QList<QRectF> m_windowSuggestions;
    std::optional<QRectF> m_suggestedWindow;
    SelectionGesture m_gesture;
    CaptureTool m_tool = CaptureTool::select;
    CaptureMarks m_marks;
    QColor m_maskColor = Qt::black;
    QColor m_annotationColor;
    qreal m_annotationWidth = 3;
    qreal m_textWidth = 3;
    CaptureLineStyle m_lineStyle = CaptureLineStyle::solid;
    CaptureArrowShape m_arrowShape = CaptureArrowShape::tapered;
    bool m_encodingPNG = false;
    CaptureToolbar *m_toolbar = nullptr;
};

} // namespace gorvina

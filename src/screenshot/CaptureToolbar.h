#pragma once

#include "CaptureMark.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace gorvina {

class CaptureSegments;
class DragButton;

// The floating toolbar of a capture: tool buttons, the style row (colour, size, line style, arrow
// shape), the text recognition row, the polyline hint, and the undo, redo, save, pin, drag, copy
// and cancel buttons. It shows what the canvas tells it and reports what the user picks.
class CaptureToolbar : public QWidget
{
    Q_OBJECT
public:
    // The tool buttons in toolbar order.
    static const QList<CaptureTool> &toolOrder();

    // What the style row reflects.
    struct Style
    {
        CaptureTool tool = CaptureTool::select;
        bool textMode = false;
        QColor color;
        qreal size = 3;
        CaptureLineStyle lineStyle = CaptureLineStyle::solid;
        CaptureArrowShape arrowShape = CaptureArrowShape::tapered;
    };

    explicit CaptureToolbar(QWidget *parent = nullptr);

    // The active tool's button is on; the rows that belong to it are shown.
    void showTool(CaptureTool tool, bool editorOpen);
    void refreshStyleControls(const Style &style);
    // Copy, save and pin are off while a result is being encoded.
    void setExportEnabled(bool enabled);
    // The recognition row: its status text and whether "Copy Text" can copy anything.
    void showTextStatus(const QString &status, bool canCopy);
    // Moves the toolbar beside the selection on a canvas of `canvasSize` (see toolbarOrigin); a
    // hidden toolbar shows, fading in unless the desktop asks for less motion. True when it has just
    // appeared.
    bool placeBeside(const QRectF &selection, const QSize &canvasSize);

    QToolButton *toolButton(CaptureTool tool) const { return m_toolButtons.value(tool); }
    const QList<QToolButton *> &colorButtons() const { return m_colorButtons; }
    CaptureSegments *sizePicker() const { return m_sizePicker; }
    CaptureSegments *linePicker() const { return m_linePicker; }
    CaptureSegments *arrowPicker() const { return m_arrowPicker; }
    QWidget *styles() const { return m_styles; }
    QWidget *ocrControls() const { return m_ocrControls; }
    QLabel *ocrStatus() const { return m_ocrStatus; }
    QPushButton *copyTextButton() const { return m_copyTextButton; }
    QLabel *lineHelp() const { return m_lineHelp; }
    QPushButton *copyButton() const { return m_copyButton; }
    QToolButton *saveButton() const { return m_saveButton; }
    QToolButton *pinButton() const { return m_pinButton; }
    DragButton *dragButton() const { return m_dragButton; }

Q_SIGNALS:
    void toolChosen(CaptureTool tool);
    void colorChosen(int paletteIndex);
    void sizeChosen(int segment);
    void lineStyleChosen(int segment);
    void arrowShapeChosen(int segment);
    void undoRequested();
    void redoRequested();
    void saveRequested();
    void pinRequested();
    void dragRequested();
    void copyRequested();
    void cancelRequested();
    void copyTextRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *iconButton(const QIcon &icon, const QString &tip);
    void buildToolRow(QHBoxLayout *row, const QColor &label);
    void buildStyles(const QColor &label);
    void buildOcrControls();
    void fadeIn();

    QMap<CaptureTool, QToolButton *> m_toolButtons;
    QList<QToolButton *> m_colorButtons;
    QWidget *m_styles = nullptr;
    CaptureSegments *m_sizePicker = nullptr;
    CaptureSegments *m_linePicker = nullptr;
    CaptureSegments *m_arrowPicker = nullptr;
    QWidget *m_ocrControls = nullptr;
    QLabel *m_ocrStatus = nullptr;
    QPushButton *m_copyTextButton = nullptr;
    QLabel *m_lineHelp = nullptr;
    QToolButton *m_saveButton = nullptr;
    QToolButton *m_pinButton = nullptr;
    DragButton *m_dragButton = nullptr;
    QPushButton *m_copyButton = nullptr;
};

} // namespace gorvina

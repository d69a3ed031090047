#pragma once

#include "CaptureMark.h"
#include "CaptureMarkRenderer.h"
#include "CaptureTextState.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

namespace gorvina {

// The polyline being built: its points so far and the rubber band from the last one to the pointer.
struct CapturePolylinePreview
{
    QList<QPointF> points;
    std::optional<QPointF> pointer;
    QColor color;
    qreal width = 3;
};

// One recognised line as the canvas frames it, with the boxes of its selected characters.
struct CaptureSceneTextLine
{
    QRectF bounds;
    QList<QRectF> selected;
};

// Everything one frame of the canvas shows, as plain values, in the canvas's points.
struct CaptureScene
{
    QSize size;
    bool dark = false;
    // The canvas's font; the badges take its family and set their own size and weight.
    QFont font;
    QRectF selection;
    // A selection drag is under way: the size badge shows instead of the handles.
    bool selecting = false;
    std::optional<QRectF> suggestion;
    // The selection tool is on, so the selection's corners can be dragged.
    bool handles = false;
    CaptureMarks marks;
    // The mark picked by the pointer tool, by its bounds.
    std::optional<QRectF> pickedMark;
    CapturePolylinePreview polyline;
    QList<CaptureSceneTextLine> recognizedText;
};

// The recognised lines and the selected characters of the text, as the scene shows them.
QList<CaptureSceneTextLine> sceneTextLines(const CaptureTextState &text);

// Paints a canvas's scene over its frozen screen: dimmed outside the selection (or the suggested
// window), the selection bright with its marks, frame, handles and badges. The dimmed copy of the
// screen is made once, off the GUI thread, after the first frame.
class CaptureScenePainter : public QObject
{
    Q_OBJECT
public:
    explicit CaptureScenePainter(QImage screenshot, QObject *parent = nullptr);

    // Paints what lies in `dirty`; the marks are drawn only where they reach it.
    void paint(QPainter &painter, const CaptureScene &scene, const QRect &dirty, CaptureMosaic &mosaic);

Q_SIGNALS:
    // The dimmed copy is in place: later frames copy it instead of darkening the screen.
    void dimmedCopyReady();

private:
    void startDimming();
    void drawMarkLayer(QPainter &painter, const CaptureScene &scene, const QRect &dirty,
                       CaptureMosaic &mosaic) const;
    void drawPolylinePreview(QPainter &painter, const CapturePolylinePreview &polyline) const;
    void drawRecognizedText(QPainter &painter, const QList<CaptureSceneTextLine> &lines) const;
    void drawSelection(QPainter &painter, const CaptureScene &scene) const;
    void drawBadge(QPainter &painter, const CaptureScene &scene, const QString &text,
                   const QPointF &centre) const;

    QImage m_screenshot;
    struct DimmedScreenshot
    {
        QImage image;
        bool dark;
    };
    std::optional<DimmedScreenshot> m_dimmedScreenshot;
    bool m_dimmingStarted = false;
    // The appearance of the last frame, which the dimmed copy is made for.
    bool m_dark = false;
};

} // namespace gorvina

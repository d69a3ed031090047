/*
 * Paints one frame of the capture canvas in layers: the screenshot darkened outside a bright hole,
 * then the marks, text boxes, frame, handles and hint badges. paint() picks the hole and hands the
 * scene's plain values to the const helpers. The first paint also schedules startDimming(), which
 * darkens a copy of the screenshot on a pool thread and returns it through the application's event
 * loop. Until that copy arrives, or when it was made for the other appearance, frames are darkened
 * while drawing. sceneTextLines() stands apart and turns recognition state into rectangles a scene
 * can hold.
 */
#include "CaptureScenePainter.h"

#include "CaptureGeometry.h"
#include "Language.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

const QColor kSystemBlue(0, 122, 255);

// Used both for the prepared copy and for dimming while drawing, so switching between them does
// not change the brightness. White (255) drops to about 122 when dark and 163 when light.
QColor dimmingColor(bool dark)
{
    return QColor::fromRgbF(0, 0, 0, dark ? 0.52f : 0.36f);
}

// Each edge moves out by `by`, so a side grows by twice that: 10 wide grown by 4 is 18 wide.
QRectF grown(const QRectF &rect, qreal by)
{
    return rect.adjusted(-by, -by, by, by);
}

} // namespace

// Gives an empty list when there is no recognition result. With a result, every line appears, and
// its `selected` stays empty unless both ends of a selection exist and reach that line.
QList<CaptureSceneTextLine> sceneTextLines(const CaptureTextState &text)
{
    QList<CaptureSceneTextLine> scene;
    const std::optional<CaptureTextLines> &lines = text.lines();
    if (!lines)
        return scene;
    const std::optional<CaptureTextPosition> anchor = text.anchor();
    const std::optional<CaptureTextPosition> end = text.end();
    for (int i = 0; i < lines->size(); ++i) {
        const CaptureTextLine &line = lines->at(i);
        CaptureSceneTextLine shown{line.bounds, {}};
        if (anchor && end) {
            if (const std::optional<CaptureTextRange> range = selectedRange(*lines, i, *anchor, *end)) {
                // `last` is inclusive, and the size check keeps at() in bounds: a range of 2 to 5
                // on a line with four boxes yields boxes 2 and 3.
                for (int c = range->first; c <= range->last && c < line.boxes.size(); ++c)
                    shown.selected.append(line.boxes.at(c));
            }
        }
        scene.append(shown);
    }
    return scene;
}

CaptureScenePainter::CaptureScenePainter(QImage screenshot, QObject *parent)
    : QObject(parent), m_screenshot(std::move(screenshot))
{
}

// The job gets its own handle on the image and the appearance by value, so the worker reads no
// member of the painter.
void CaptureScenePainter::startDimming()
{
    // The painter may be destroyed while the job waits or runs; this pointer then turns null and
    // is tested in the queued call below.
    QPointer<CaptureScenePainter> painter(this);
    // Made once, off the GUI thread, so every later full redraw (a selection drag repaints the whole
    // canvas) copies one picture instead of drawing and then darkening the screen.
    QThreadPool::globalInstance()->start([painter, screenshot = m_screenshot, dark = m_dark] {
        // Darkening writes to this image alone; m_screenshot must keep its bright pixels, because
        // the hole is drawn from them.
        QImage dimmed = screenshot.convertedTo(QImage::Format_RGB32);
        const qreal ratio = dimmed.devicePixelRatio();
        // At ratio 1 the painter's units are the pixels that dimmed.rect() counts in. The saved
        // ratio is put back once the fill is done.
        dimmed.setDevicePixelRatio(1);
        {
            // The inner scope ends this painter before the image is changed again and moved away.
            QPainter darkening(&dimmed);
            darkening.fillRect(dimmed.rect(), dimmingColor(dark));
        }
        dimmed.setDevicePixelRatio(ratio);
        // The result is stored by a queued call in the application object's thread, so the worker
        // never writes m_dimmedScreenshot while a paint reads it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [painter, dimmed = std::move(dimmed), dark]() mutable {
                if (!painter)
                    return;
                // The flag records the appearance these pixels were darkened for, which may differ
                // from the current m_dark by now; paint() compares it with each scene.
                painter->m_dimmedScreenshot = DimmedScreenshot{std::move(dimmed), dark};
                Q_EMIT painter->dimmedCopyReady();
            },
            Qt::QueuedConnection);
    });
}

// Later layers cover earlier ones, so the order of the calls matters. The antialiasing hint and
// the pens and brushes set outside a save and restore pair stay on the caller's painter.
void CaptureScenePainter::paint(QPainter &painter, const CaptureScene &scene, const QRect &dirty,
                                CaptureMosaic &mosaic)
{
    const QRect canvas(QPoint(0, 0), scene.size);
    const QRectF bounds = canvas;
    const QRectF &s = scene.selection;
    // A selection with an area wins over the suggested window. With neither there is no hole and
    // the whole canvas is dimmed.
    const std::optional<QRectF> hole = !s.isEmpty() ? std::optional(s) : scene.suggestion;
    // The bright rectangle holds the pixels the hole covers whole; the partly covered ones are
    // dimmed here and then drawn bright by the hole.
    const QRect bright =
        hole ? QRect(QPoint(int(std::ceil(hole->left())), int(std::ceil(hole->top()))),
                     QPoint(int(std::floor(hole->right())) - 1, int(std::floor(hole->bottom())) - 1))
             : QRect();
    m_dark = scene.dark;
    painter.save();
    // QRect's corner points are inclusive, hence the -1 above: a hole from 10.4 to 50.6 gives
    // bright pixels 11 to 49, and pixels 10 and 50 are dimmed first.
    painter.setClipRegion(QRegion(canvas).subtracted(QRegion(bright)), Qt::IntersectClip);
    if (m_dimmedScreenshot && m_dimmedScreenshot->dark == scene.dark) {
        painter.drawImage(bounds, m_dimmedScreenshot->image);
    } else {
        // Until the dimmed copy is ready, dim while drawing: one more pass over the screen, but no
        // screen-sized buffer and its page faults before the first frame.
        painter.drawImage(bounds, m_screenshot);
        painter.fillRect(bounds, dimmingColor(scene.dark));
    }
    painter.restore();
    if (!m_dimmingStarted) {
        // Not before every screen's first frame is out: on two cores the copy would compete with them.
        m_dimmingStarted = true;
        // The flag is set before the timer, so repeated paints start one job only. The job reads
        // m_dark when the timer fires, so it follows the latest frame rather than the first.
        QTimer::singleShot(250, this, &CaptureScenePainter::startDimming);
    }
    if (hole && hole->intersects(dirty)) {
        // Scales canvas points to image pixels: a 2000 pixel image on a 1000 point canvas gives 2,
        // so a hole at x 100 reads from pixel 200.
        const qreal sx = m_screenshot.width() / bounds.width();
        const qreal sy = m_screenshot.height() / bounds.height();
        const QRectF source(hole->x() * sx, hole->y() * sy, hole->width() * sx, hole->height() * sy);
        painter.drawImage(*hole, m_screenshot, source);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (!s.isEmpty()) {
        painter.save();
        // Marks are cut at the selection's edge. The clip is lifted before drawSelection(), whose
        // frame straddles that edge and would lose its outer half.
        painter.setClipRect(s);
        drawMarkLayer(painter, scene, dirty, mosaic);
        painter.restore();
        drawSelection(painter, scene);
        return;
    }
    // A drag that spans no area yet shows neither the hint nor the window frame.
    if (scene.selecting)
        return;
    if (!scene.suggestion) {
        drawBadge(painter, scene,
                  localized(u"Drag to Select an Area · Esc to Cancel"_s, u"拖动框选截图区域  ·  Esc 取消"_s),
                  {bounds.center().x(), bounds.height() * 0.24});
        return;
    }
    const QRectF window = *scene.suggestion;
    painter.setPen(QPen(kSystemBlue, 2));
    painter.setBrush(Qt::NoBrush);
    // The 2 point pen is centred on its path, so the inset of 1 keeps the stroke inside the
    // window's bounds.
    painter.drawRect(window.adjusted(1, 1, -1, -1));
    // The badge sits 19 below the window's top but never above 16, so a window starting at -30
    // still gets its badge at 16 instead of -11.
    drawBadge(painter, scene,
              localized(u"Click to Capture Window · Drag to Select an Area"_s,
                        u"点击截取此窗口 · 拖动可手动框选"_s),
              {window.center().x(), std::max(window.top() + 19, 16.0)});
}

// Runs inside the caller's clip to the selection. The caller's restore also undoes the pen and
// brush left by the picked frame.
void CaptureScenePainter::drawMarkLayer(QPainter &painter, const CaptureScene &scene, const QRect &dirty,
                                        CaptureMosaic &mosaic) const
{
    if (!scene.marks.isEmpty()) {
        painter.save();
        // The paint event's own region is not visible to the painter's clip queries; as a clip, the
        // renderer passes over marks outside it.
        painter.setClipRect(dirty, Qt::IntersectClip);
        drawMarks(painter, scene.marks, mosaic);
        painter.restore();
    }
    drawPolylinePreview(painter, scene.polyline);
    drawRecognizedText(painter, scene.recognizedText);
    if (scene.pickedMark) {
        // Flat caps, so the dashes are as long as the pattern says.
        QPen frame(kSystemBlue, 1, Qt::SolidLine, Qt::FlatCap);
        frame.setDashPattern({4, 3});
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(grown(*scene.pickedMark, 4));
    }
}

void CaptureScenePainter::drawPolylinePreview(QPainter &painter, const CapturePolylinePreview &polyline) const
{
    if (polyline.points.isEmpty())
        return;
    painter.save();
    if (polyline.pointer) {
        QColor band = polyline.color;
        // Scales the colour's own opacity, so a half transparent line gets a band at 0.35.
        band.setAlphaF(band.alphaF() * 0.7f);
        // Flat caps, so the dashes are as long as the pattern says: the default square cap adds half
        // the width at each end and closes the gaps at the thicker sizes.
        QPen pen(band, polyline.width, Qt::SolidLine, Qt::FlatCap);
        // Dash lengths count in pen widths. Dividing by the width keeps them at 5 and 4 points for
        // any size (at width 10, 0.5 × 10 = 5) and needs a width above zero.
        pen.setDashPattern({5 / polyline.width, 4 / polyline.width});
        painter.setPen(pen);
        painter.drawLine(polyline.points.last(), *polyline.pointer);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(polyline.color);
    for (const QPointF &point : polyline.points)
        painter.drawEllipse(point, 3, 3);
    painter.restore();
}

void CaptureScenePainter::drawRecognizedText(QPainter &painter,
                                             const QList<CaptureSceneTextLine> &lines) const
{
    if (lines.isEmpty())
        return;
    painter.save();
    QColor stroke = kSystemBlue;
    stroke.setAlphaF(0.8f);
    QColor fill = kSystemBlue;
    fill.setAlphaF(0.4f);
    for (const CaptureSceneTextLine &line : lines) {
        // Pen and brush are set anew for each line, because a line with selected boxes leaves them
        // set for filling.
        painter.setPen(QPen(stroke, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(grown(line.bounds, 1));
        if (line.selected.isEmpty())
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        for (const QRectF &box : line.selected)
            painter.drawRect(box);
    }
    painter.restore();
}

void CaptureScenePainter::drawSelection(QPainter &painter, const CaptureScene &scene) const
{
    const QRectF &s = scene.selection;
    painter.setBrush(Qt::NoBrush);
    // The white line drawn next covers the middle of this 3 wide dark one and leaves 1 dark on
    // either side, so the frame shows on light and dark content.
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.42f), 3));
    painter.drawRect(s);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.95f), 1));
    painter.drawRect(s);
    if (!scene.selecting) {
        // Handles need the flag and a shorter side of at least 14; otherwise only the frame is
        // drawn.
        if (!scene.handles || std::min(s.width(), s.height()) < 14)
            return;
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.95f), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        constexpr qreal leg = 9;
        // Both legs point into the selection: the top left corner at (100, 50) is drawn from (109,
        // 50) through the corner to (100, 59), and right or bottom corners use -9.
        for (const QPointF corner : {s.bottomRight(), s.topRight(), s.bottomLeft(), s.topLeft()}) {
            const qreal dx = corner.x() == s.left() ? leg : -leg;
            const qreal dy = corner.y() == s.top() ? leg : -leg;
            painter.drawPolyline(QPolygonF{corner + QPointF(dx, 0), corner, corner + QPointF(0, dy)});
        }
        return;
    }
    drawBadge(painter, scene, selectionSizeText(s, m_screenshot.size(), QSizeF(scene.size)),
              sizeBadgeCentre(s, scene.size.height()));
}

void CaptureScenePainter::drawBadge(QPainter &painter, const CaptureScene &scene, const QString &text,
                                    const QPointF &centre) const
{
    const bool dark = scene.dark;
    QFont font = scene.font;
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    font.setStyleHint(QFont::SansSerif);
    // Measured only after size and weight are set, so the width passed to badgeRect() is that of
    // the text as drawn.
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const QRectF badge = badgeRect(textSize.width(), centre, scene.size.width());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgbF(dark ? 1 : 0, dark ? 1 : 0, dark ? 1 : 0, 0.15f), 1));
    const float fill = dark ? 0.12f : 1.0f;
    painter.setBrush(QColor::fromRgbF(fill, fill, fill, 0.94f));
    painter.drawRoundedRect(badge, 13, 13);
    painter.setFont(font);
    painter.setPen(dark ? Qt::white : Qt::black);
    // The text is centred on the finished badge, not on `centre`, so it stays with the rectangle
    // wherever badgeRect() put it.
    painter.drawText(QRectF(badge.center() - QPointF(textSize.width() / 2, textSize.height() / 2), textSize),
                     Qt::AlignCenter, text);
    painter.restore();
}

} // namespace gorvina

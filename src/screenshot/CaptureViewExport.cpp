// The ways a result leaves the canvas: copy, save, pin and drag out, each behind the export right
// the controller hands out one at a time.
#include "CaptureView.h"

#include "CaptureDrag.h"
#include "CaptureGeometry.h"
#include "CaptureToolbar.h"
#include "ScreenshotUsage.h"
#include "SystemBeep.h"

#include <QPointer>

namespace gorvina {

std::optional<RenderedSelection> CaptureView::renderedSelection() const
{
    if (m_gesture.inProgress())
        return std::nullopt;
    return selectionRenderer()();
}

std::function<std::optional<RenderedSelection>()> CaptureView::selectionRenderer() const
{
    return gorvina::selectionRenderer(m_screenshot, m_gesture.selection(), QSizeF(size()),
                                      m_annotator.marks(), mosaic());
}

bool CaptureView::prepareExport()
{
    if (!selectionExportable()) {
        systemBeep();
        return false;
    }
    if (beginExport && !beginExport())
        return false;
    // Text still in the editor and the polyline being built are part of what the user sees, so they
    // go into the result; a refused export leaves both open.
    finishText(true);
    if (m_annotator.buildingPolyline()) {
        m_annotator.finishPolyline();
        update();
    }
    return true;
}

bool CaptureView::selectionExportable() const
{
    return !m_gesture.inProgress() && pixelSelection(m_gesture.selection(), m_screenshot.size(), size());
}

void CaptureView::finishExport()
{
    if (endExport)
        endExport();
}

void CaptureView::exportPNG(const CaptureEncoder::Completion &completion)
{
    if (m_encoder.isEncoding() || !prepareExport())
        return;
    m_toolbar->setExportEnabled(false);
    m_encoder.encode(selectionRenderer(),
                     [this, completion](const QByteArray &png) { encodingFinished(png, completion); });
}

void CaptureView::encodingFinished(const QByteArray &png, const CaptureEncoder::Completion &completion)
{
    m_toolbar->setExportEnabled(true);
    finishExport();
    if (!window()->isVisible())
        return;
    if (png.isEmpty())
        systemBeep();
    else
        completion(png);
}

void CaptureView::copyImage()
{
    exportPNG([this](const QByteArray &png) {
        if (!copyPngToClipboard(png)) {
            systemBeep();
            return;
        }
        ScreenshotUsage::send(ScreenshotUsage::ImageCopied);
        if (onClose)
            onClose(true);
    });
}

void CaptureView::save()
{
    exportPNG([this](const QByteArray &png) {
        if (onSave)
            onSave(png);
    });
}

void CaptureView::pinImage()
{
    if (m_encoder.isEncoding() || !window() || !onPin || !prepareExport())
        return;
    if (const std::optional<RenderedSelection> rendered = renderedSelection()) {
        const QRectF global = rendered->rect.translated(mapToGlobal(QPointF(0, 0)));
        onPin(rendered->image, global);
    } else {
        systemBeep();
    }
    finishExport();
}

void CaptureView::startDrag()
{
    if (m_encoder.isEncoding()) {
        systemBeep();
        return;
    }
    if (!prepareExport())
        return;
    std::optional<CaptureDrag> drag = CaptureDrag::prepare(renderedSelection(), devicePixelRatioF());
    if (!drag) {
        systemBeep();
        finishExport();
        return;
    }
    // The export right is held only until the drag is under way.
    finishExport();
    if (onDragVisibility)
        onDragVisibility(false);
    QPointer<CaptureView> view(this);
    if (drag->exec()) {
        ScreenshotUsage::send(ScreenshotUsage::Exported);
        if (view && view->onClose)
            view->onClose(false);
        return;
    }
    if (view && view->onDragVisibility)
        view->onDragVisibility(true);
}

} // namespace gorvina

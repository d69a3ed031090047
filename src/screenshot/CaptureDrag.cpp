/*
 * Turns a rendered selection into a file drag. prepare() encodes the PNG, has it stored in a
 * folder of its own and builds the scaled drag picture; exec() then offers the file's URL and
 * blocks until the drag ends. The drag's outcome decides how soon the folder goes, so that choice
 * is made only after exec() of the QDrag returns.
 */
#include "CaptureDrag.h"

#include "CaptureDragFolders.h"
#include "ScreenshotCoreLogging.h"

#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace gorvina {

std::optional<CaptureDrag> CaptureDrag::prepare(const std::optional<RenderedSelection> &rendered,
                                                qreal devicePixelRatio)
{
    const QByteArray png = rendered ? encodePng(rendered->image) : QByteArray();
    const std::optional<QString> file =
        png.isEmpty() ? std::nullopt : CaptureDragFolders::shared().write(screenshotName(), png);
    // A file exists only when `rendered` held an image that could be encoded, so the dereferences
    // below need no check of their own.
    if (!file)
        return std::nullopt;
    const QSizeF selectionSize = rendered->rect.size();
    // The cap at 1.0 keeps small selections at their own size. A 600 × 300 selection gets scale
    // 0.25: a picture of 150 × 75 points, 300 × 150 pixels at ratio 2, with its hot spot at (75,
    // 37).
    const qreal scale = std::min(1.0, 150 / std::max(selectionSize.width(), selectionSize.height()));
    QPixmap picture = QPixmap::fromImage(rendered->image.scaled(
        (selectionSize * scale * devicePixelRatio).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(devicePixelRatio);
    const QPoint hotSpot(int(selectionSize.width() * scale / 2), int(selectionSize.height() * scale / 2));
    return CaptureDrag(*file, std::move(picture), hotSpot);
}

CaptureDrag::CaptureDrag(QString file, QPixmap picture, QPoint hotSpot)
    : m_file(std::move(file)), m_picture(std::move(picture)), m_hotSpot(hotSpot)
{
}

bool CaptureDrag::exec()
{
    const QString folder = QFileInfo(m_file).absolutePath();
    auto *content = new QMimeData;
    content->setUrls({QUrl::fromLocalFile(m_file)});
    // Not owned by the canvas: the drop closes the capture at once, but on X11 the receiver asks
    // for the data after the drop, and Qt deletes the drag once that exchange is over.
    auto *drag = new QDrag(&CaptureDragFolders::shared());
    drag->setMimeData(content);
    drag->setPixmap(m_picture);
    drag->setHotSpot(m_hotSpot);
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    qCInfo(lcCaptureDrag, "drag out ended with action %d", static_cast<int>(action));
    if (action != Qt::IgnoreAction) {
        CaptureDragFolders::shared().removeLater(folder);
        return true;
    }
    CaptureDragFolders::shared().remove(folder);
    return false;
}

} // namespace gorvina

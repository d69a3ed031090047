#pragma once

#include "CaptureExport.h"

#include <QPixmap>
#include <QPoint>
#include <QString>

#include <optional>

namespace gorvina {

// A capture's result dragged out to another program: the selection as a PNG file in a private drag
// folder (CaptureDragFolders), offered by its URL, under a picture of the selection at most 150
// points across. A dropped file's folder stays a while for the receiver to read it; the folder of a
// drag that nobody took goes at once.
class CaptureDrag
{
public:
    // Writes the file; none when nothing was rendered or the file cannot be written.
    static std::optional<CaptureDrag> prepare(const std::optional<RenderedSelection> &rendered,
                                              qreal devicePixelRatio);

    // Runs the drag to its end in a nested event loop; true when something took the file.
    bool exec();

private:
    CaptureDrag(QString file, QPixmap picture, QPoint hotSpot);

    QString m_file;
    QPixmap m_picture;
    QPoint m_hotSpot;
};

} // namespace gorvina

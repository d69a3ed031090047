// The File Shelf: files staged from History or dropped on the panel, and dragged out again.
#include "QueuePanel.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace gorvina {

// When the shelf does not accept the paths, the user hears a beep and the section stays as it was.
// An item without paths is offered as an empty list.
void QueuePanel::stageItem(const ClipItem &item)
{
    if (!stagePaths(item.filePaths().value_or(QStringList()))) {
        m_beep();
        return;
    }
    selectSection(FileShelf);
    changeSection(false);
}

// Usage is reported only when the shelf grew, while the return value follows `accepted`; callers
// must not read true as "something was added".
bool QueuePanel::stagePaths(const QStringList &paths)
{
    const StagedFiles::StageResult result = m_shelf.stage(paths);
    if (result.grew)
        Q_EMIT featureUsed(u"file_shelf_added"_s);
    return result.accepted;
}

bool QueuePanel::acceptFileDrop(const QMimeData &data)
{
    QStringList paths;
    const QList<QUrl> urls = data.urls();
    // URLs that are not local files are skipped, so a mixed drop stages just its local ones.
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (!stagePaths(paths))
        return false;
    selectSection(FileShelf);
    changeSection(false);
    return true;
}

// Gives null outside the shelf, for an item without paths and when its first file no longer
// exists. The data has no parent, so the caller takes ownership.
QMimeData *QueuePanel::pasteboardWriterForRow(int row) const
{
    const ClipItem *item = showingShelf() ? itemForRow(row) : nullptr;
    const QStringList paths = item ? item->filePaths().value_or(QStringList()) : QStringList();
    if (paths.isEmpty() || !QFileInfo::exists(paths.front()))
        return nullptr;
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(paths.front())});
    return data;
}

// Qt reports `IgnoreAction` for a drag that was cancelled or refused.
void QueuePanel::draggingSessionEnded(Qt::DropAction action)
{
    if (action != Qt::IgnoreAction)
        Q_EMIT featureUsed(u"file_shelf_exported"_s);
}

} // namespace gorvina

/*
 * Turns given paths into shelf entries: stage() normalizes each path, passes over what is empty,
 * relative or missing, and appends one single-path item per new path, while remove() matches
 * entries by item ID.
 */
#include "StagedFiles.h"

#include "ClipboardStore.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace gorvina {

QString StagedFiles::standardizedPath(const QString &path)
{
    QString expanded = path;
    // Only a bare "~" or a leading "~/" expands: "~/a/../b" ends up as the home path plus "/b",
    // while "~bob/x" stays relative and stage() skips it.
    if (path == u"~"_s || path.startsWith(u"~/"_s))
        expanded = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(expanded);
}

bool StagedFiles::contains(const QString &path) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [&path](const ClipItem &entry) {
        const std::optional<QStringList> &paths = entry.filePaths();
        return paths && !paths->isEmpty() && paths->front() == path;
    });
}

StagedFiles::StageResult StagedFiles::stage(const QStringList &paths)
{
    StageResult result;
    for (const QString &given : paths) {
        const QString path = standardizedPath(given);
        if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo::exists(path))
            continue;
        // Set before the duplicate check, so a path already on the shelf reports accepted without
        // grew.
        result.accepted = true;
        if (contains(path))
            continue;
        ClipItem entry = ClipboardStore::makeItemOfKind(ClipItem::Files, HashString(path));
        entry.setFilePaths(QStringList{path});
        m_items.append(entry);
        result.grew = true;
    }
    return result;
}

bool StagedFiles::remove(const ClipItem &item)
{
    return m_items.removeIf([&item](const ClipItem &entry) { return entry.itemID() == item.itemID(); }) > 0;
}

} // namespace gorvina

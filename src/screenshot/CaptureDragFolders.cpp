/*
 * Writes a dragged screenshot into a fresh folder of its own and deletes that folder later.
 * m_folders is the record of what may be deleted: write adds to it, and remove and removeAll act
 * only on folders found there. A delayed removal is therefore harmless if the folder has gone
 * already.
 */
#include "CaptureDragFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace gorvina {

CaptureDragFolders &CaptureDragFolders::shared()
{
    // The application object must exist before the first call, as it becomes the parent and its
    // aboutToQuit triggers the cleanup.
    static auto *folders = [] {
        auto *shared = new CaptureDragFolders(QDir::tempPath(), QCoreApplication::instance());
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, shared,
                         &CaptureDragFolders::removeAll);
        return shared;
    }();
    return *folders;
}

CaptureDragFolders::CaptureDragFolders(const QString &temporaryFolder, QObject *parent)
    : QObject(parent), m_parent(temporaryFolder)
{
}

CaptureDragFolders::~CaptureDragFolders()
{
    removeAll();
}

std::optional<QString> CaptureDragFolders::write(const QString &name, const QByteArray &bytes)
{
    const QString folder = QDir(m_parent).filePath(
        u"Capvella-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (!QDir().mkpath(folder))
        return std::nullopt;
    // Registered before the steps that can fail, because remove ignores folders it does not know.
    // Permissions are narrowed before the picture is written.
    m_folders.insert(folder);
    const bool privateFolder =
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSaveFile file(QDir(folder).filePath(name));
    if (!privateFolder || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.commit()) {
        remove(folder);
        return std::nullopt;
    }
    return file.fileName();
}

void CaptureDragFolders::removeLater(const QString &folder, std::chrono::milliseconds delay)
{
    // With this as context, the timer is dropped if the object dies first; the destructor then
    // deletes the folder.
    QTimer::singleShot(delay, this, [this, folder] { remove(folder); });
}

void CaptureDragFolders::remove(const QString &folder)
{
    if (m_folders.remove(folder))
        QDir(folder).removeRecursively();
}

void CaptureDragFolders::removeAll()
{
    const QSet<QString> folders = std::exchange(m_folders, {});
    for (const QString &folder : folders)
        QDir(folder).removeRecursively();
}

} // namespace gorvina

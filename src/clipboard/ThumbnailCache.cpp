#include "ThumbnailCache.h"

#include "HistoryRecord.h"
#include "PrivateFiles.h"

#include <QFile>
#include <QImageReader>
#include <QThread>

namespace gorvina {

ThumbnailCache::ThumbnailCache(const QString &directory, const QString &workerName, qsizetype costLimit,
                               QObject *parent)
    : QObject(parent), m_directory(directory), m_thumbnails(costLimit), m_missing(MissingLimit)
{
    m_worker.setObjectName(workerName);
    m_worker.setMaxThreadCount(1);
}

ThumbnailCache::~ThumbnailCache()
{
    // Decodes post their results to this object; they must be done before it goes away.
    m_worker.waitForDone();
}

QImage ThumbnailCache::thumbnail(const QString &name) const
{
    // The returned QImage shares its pixels by reference count, so it stays valid after the cache
    // drops its own copy.
    const QImage *cached = m_thumbnails.object(name);
    return cached ? *cached : QImage();
}

void ThumbnailCache::request(const QString &name, Completion completion)
{
    if (QThread::currentThread() != thread())
        qFatal("Thumbnail requests are serialized on main");
    const QImage cached = thumbnail(name);
    // Only a bare PNG name is opened, so a record can never point the decoder outside the folder.
    if (!IsImageFilename(name) || !cached.isNull() || m_missing.contains(name)) {
        if (completion)
            completion(cached);
        return;
    }
    const auto inFlight = m_requests.find(name);
    if (inFlight != m_requests.end()) {
        inFlight->append(std::move(completion));
        return;
    }
    // An entry here marks a decode under way until finish takes it out.
    m_requests.insert(name, {std::move(completion)});
    const quint64 generation = m_generation;
    const QString path = m_directory + u'/' + name;
    m_worker.start([this, name, path, generation] {
        QImage image = decode(path);
        QMetaObject::invokeMethod(
            this, [this, name, generation, image = std::move(image)] { finish(name, generation, image); },
            Qt::QueuedConnection);
    });
}

void ThumbnailCache::clear()
{
    // m_requests is kept, so completions still waiting are called, with a null image.
    ++m_generation;
    m_thumbnails.clear();
}

void ThumbnailCache::remove(const QString &name)
{
    m_thumbnails.remove(name);
}

QImage ThumbnailCache::decode(const QString &path)
{
    // A link in the file's place would show a picture from outside the folder.
    QFile file;
    if (!PrivateFiles::openForReading(file, path))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const QSize bound(MaximumSide, MaximumSide);
    // Scaling in the reader keeps a large picture from being decoded at full size first.
    if (full.isValid() && (full.width() > bound.width() || full.height() > bound.height()))
        reader.setScaledSize(full.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.width() > bound.width() || image.height() > bound.height())
        image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void ThumbnailCache::finish(const QString &name, quint64 generation, const QImage &image)
{
    // Stays null for a failed decode and for one begun before clear().
    QImage delivered;
    if (generation == m_generation) {
        if (image.isNull()) {
            m_missing.insert(name, new bool(true));
        } else {
            delivered = image;
            // The cost is in bytes: 256 by 256 pixels of 32 bits cost 262144. QCache drops an
            // image above its whole limit at once, but `delivered` still holds it.
            m_thumbnails.insert(name, new QImage(image), qsizetype(image.bytesPerLine()) * image.height());
        }
    }
    // Taken out before the calls, so a completion may request the same name again without altering
    // the list being walked.
    const QList<Completion> waiting = m_requests.take(name);
    for (const Completion &completion : waiting) {
        if (completion)
            completion(delivered);
    }
}

} // namespace gorvina

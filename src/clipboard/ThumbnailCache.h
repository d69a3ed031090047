#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

namespace gorvina {

// The small pictures the panel shows for image entries, decoded from the PNG files of one folder
// on a serial worker and kept in memory within a byte budget. Lives on the main thread.
class ThumbnailCache : public QObject
{
    Q_OBJECT
public:
    // 24 MiB holds about fifteen thumbnails of the largest size, more than a panel shows at once.
    static constexpr qsizetype DefaultCostLimit = 25165824;
    // Files that gave no picture are remembered, so a broken file is not decoded on every repaint.
    static constexpr qsizetype MissingLimit = 80;
    static constexpr int MaximumSide = 640;

    using Completion = std::function<void(const QImage &)>;

    // `workerName` labels the decoding thread; `costLimit` is in bytes of decoded pixels.
    ThumbnailCache(const QString &directory, const QString &workerName,
                   qsizetype costLimit = DefaultCostLimit, QObject *parent = nullptr);
    ~ThumbnailCache() override;

    // The cached thumbnail of the file, or a null image.
    QImage thumbnail(const QString &name) const;
    // Delivers the thumbnail (null when none can be made), decoding it when needed. Requests for
    // one file while it decodes share that decode and are answered in the order they came.
    void request(const QString &name, Completion completion);
    // Forgets every thumbnail; decodes in flight then deliver null and cache nothing, because
    // their file may already be gone or stand for another entry.
    void clear();
    // Forgets one file's thumbnail, after the file was deleted.
    void remove(const QString &name);

    // The thumbnail of one file: orientation applied, largest side at most MaximumSide, decoded
    // at that size rather than in full first. Null when the file holds no readable picture or is a
    // link.
    static QImage decode(const QString &path);

private:
    void finish(const QString &name, quint64 generation, const QImage &image);

    QString m_directory;
    QCache<QString, QImage> m_thumbnails;
    QCache<QString, bool> m_missing;
    QHash<QString, QList<Completion>> m_requests;
    quint64 m_generation = 0;
    QThreadPool m_worker;
};

} // namespace gorvina

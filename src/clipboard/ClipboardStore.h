#pragma once

#include "ClipItem.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace gorvina {

// Name of the change announcement; the store's itemsDidChange() signal carries it.
inline constexpr char VozaVidudItemsDidChangeNotification[] = "VozaVidudItemsDidChange";

// SHA-256 of (at most the first 4,294,967,295 of) the bytes, as 64 lower-case hex digits.
QString HashData(QByteArrayView bytes);
// HashData of the UTF-8 form; a string that has no UTF-8 form (a lone surrogate) hashes no bytes.
QString HashString(const QString &text);
// A bare file name (no folder in it) of at least 5 characters ending in ".png" (case-sensitive).
bool IsImageFilename(const QString &name);

// The clipboard history (newest first) and the phrases, kept on disk in the support folder:
// "history.json", "phrases.plist" and the PNG files of image entries in "images". Lives on the main
// thread; every change is written at once and announced with itemsDidChange().
class ClipboardStore : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 DefaultHistoryLimit = 50;
    static constexpr qint64 MaximumHistoryLimit = 10000;
    // The saved records, their separating commas and their image files together stay below this.
    static constexpr qint64 SizeBudget = 67108862;
    static constexpr qsizetype MaximumPhraseLength = 500000;
    static constexpr qsizetype ThumbnailCostLimit = 25165824;
    static constexpr qsizetype MissingThumbnailLimit = 80;
    static constexpr int ThumbnailMaximumSide = 640;

    using ThumbnailCompletion = std::function<void(const QImage &)>;

    // Uses "DidoZidad" in the XDG data folder, after moving an old "VozaVidud" folder there.
    explicit ClipboardStore(QObject *parent = nullptr);
    explicit ClipboardStore(const QString &supportDirectory, QObject *parent = nullptr);
    ~ClipboardStore() override;

    // "DidoZidad" inside `applicationSupportDirectory`; when it is missing and "VozaVidud" exists
    // beside it, that folder is renamed first (a failed rename is ignored).
    static QString supportDirectoryIn(const QString &applicationSupportDirectory);

    // Reads the phrases and the history from disk; call once after creation.
    void load();

    // "ClipboardHistoryLimit", read each time: below 1 gives 50, above 10000 gives 10000.
    qint64 historyLimit() const;
    // Stores the limit clamped to 1...10000, saves the history (which trims it), announces on success.
    void setHistoryLimit(qint64 limit);

    const QList<ClipItem> &items() const { return m_items; }
    const QList<ClipItem> &phrases() const { return m_phrases; }
    QString supportDirectoryPath() const { return m_directory; }
    QString imagesDirectory() const { return m_imagesDirectory; }

    // Removes a phrase (that very record; beeps when it cannot be saved) or every history entry
    // with the item's ID.
    void deleteItem(const ClipItem &item);
    // Makes the entry at `index` of items() the newest, with the current time.
    void moveItemToFrontAtIndex(qsizetype index);
    // Empties the history (not the phrases); thumbnails still decoding are delivered as null.
    void clear();
    // Creates a phrase, or replaces `existing` in place when it is still in the list. Refuses a text
    // that is blank or longer than MaximumPhraseLength.
    bool savePhrase(const std::optional<ClipItem> &existing, const QString &name, const QString &text);
    // Writes "phrases.plist" and adopts the list; announces on success.
    bool persistPhrases(const QList<ClipItem> &phrases);
    // Saves the history as the longest prefix of `items` within the limit and the size budget
    // (entries too big on their own are skipped) and adopts what was kept. Does not announce.
    bool persistItems(const QList<ClipItem> &items);
    // Puts a new entry at the front of the history, saves and announces; false when the save failed.
    bool insertItemAtFront(const ClipItem &item);

    static ClipItem makeItemOfKind(qint64 kind, const QString &hash);
    static QJsonObject jsonFromItem(const ClipItem &item);
    static std::optional<ClipItem> itemFromJSON(const QJsonValue &record);

    void removeUnreferencedImages(const QSet<QString> &keep);
    void removeStoredImage(const QString &name);
    void notify();

    // The cached thumbnail of the item's image file, or a null image.
    QImage thumbnailForItem(const ClipItem &item) const;
    // Delivers the thumbnail (null when none can be made), decoding it on the thumbnail worker when
    // needed. Requests for one file while it decodes share that decode. Main thread only.
    void requestThumbnailForItem(const ClipItem &item, ThumbnailCompletion completion);

    // Capture support: the serial image worker, captures in flight, the generation that clear()
    // advances, and the pasteboard change count produced by the store's own writes.
    QThreadPool &imageQueue() { return m_imageQueue; }
    quint64 pendingCaptures() const { return m_pendingCaptures; }
    void setPendingCaptures(quint64 count) { m_pendingCaptures = count; }
    quint64 captureGeneration() const { return m_captureGeneration; }
    qint64 suppressedChangeCount() const { return m_suppressedChangeCount; }
    void setSuppressedChangeCount(qint64 count) { m_suppressedChangeCount = count; }

Q_SIGNALS:
    // The "VozaVidudItemsDidChange" announcement: history or phrases changed.
    void itemsDidChange();

private:
    struct EncodedRecord
    {
        std::weak_ptr<const void> owner;
        QByteArray json;
    };

    QString historyPath() const;
    QString phrasesPath() const;
    QByteArray encodedRecord(const ClipItem &item);
    void forgetEncodings();
    bool keepCorruptHistory();
    // `onDisk`: the file's current bytes when known; an identical result is then not written again.
    bool persistItems(const QList<ClipItem> &items, const QByteArray *onDisk);
    void finishThumbnail(const QString &name, quint64 generation, const QImage &image);

    qint64 m_suppressedChangeCount;
    QList<ClipItem> m_phrases;
    QList<ClipItem> m_items;
    QString m_directory;
    QString m_imagesDirectory;
    QCache<QString, QImage> m_thumbnails;
    QHash<const void *, EncodedRecord> m_encodedItems;
    QSet<QString> m_referencedImages;
    QThreadPool m_imageQueue;
    QThreadPool m_thumbnailQueue;
    QHash<QString, QList<ThumbnailCompletion>> m_thumbnailRequests;
    QCache<QString, bool> m_missingThumbnails;
    quint64 m_pendingCaptures = 0;
    quint64 m_captureGeneration = 0;
    // Set when the history file on disk could not be understood; it is copied aside before the
    // first save replaces it.
    bool m_historyUnreadable = false;
};

} // namespace gorvina

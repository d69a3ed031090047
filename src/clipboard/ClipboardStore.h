#pragma once

#include "CapturedItem.h"
#include "ClipItem.h"
#include "HistoryRecord.h"
#include "ThumbnailCache.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>

#include <optional>

namespace gorvina {

// Name of the change announcement; the store's itemsDidChange() signal carries it.
inline constexpr char VozaVidudItemsDidChangeNotification[] = "VozaVidudItemsDidChange";

// SHA-256 of (at most the first 4,294,967,295 of) the bytes, as 64 lower-case hex digits.
QString HashData(QByteArrayView bytes);
// HashData of the UTF-8 form; a string that has no UTF-8 form (a lone surrogate) hashes no bytes.
QString HashString(const QString &text);

// The clipboard history (newest first) and the phrases, kept on disk in the support folder:
// "history.json", "phrases.plist" and the PNG files of image entries in "images". Lives on the main
// thread; every change is written at once and announced with itemsDidChange().
class ClipboardStore : public QObject
{
    Q_OBJECT
public:
    // The saved records, their separating commas and their image files together stay below this.
    static constexpr qint64 SizeBudget = 67108862;
    static constexpr qsizetype MaximumPhraseLength = 500000;
    // A captured picture above this cannot fit the budget and is not even written.
    static constexpr qsizetype LargestStoredPng = 67108863;

    // What deleteItem() achieved. Only a phrase that stays is the user's to hear about: a history
    // that cannot be saved has already said so on standard error.
    enum class DeleteResult { Deleted, PhrasesNotSaved, HistoryNotSaved };
    Q_ENUM(DeleteResult)

    // What savePhrase() achieved; true only when the phrase was saved.
    struct PhraseSaveResult
    {
        enum class Outcome { Saved, BlankOrTooLong, UnsupportedCharacter, NotWritten };
        Outcome outcome = Outcome::Saved;
        // The code point the phrases file cannot hold, for UnsupportedCharacter.
        char32_t character = 0;

        explicit operator bool() const { return outcome == Outcome::Saved; }
    };

    // What recordCapture() achieved: the new entry is the newest, or the equal one was moved there;
    // the entry does not fit the size budget; its picture file or the history could not be written
    // (the history has already said so on standard error).
    enum class CaptureResult { Added, MovedToFront, NotKept, PictureNotWritten, HistoryNotSaved };
    Q_ENUM(CaptureResult)

    using ThumbnailCompletion = ThumbnailCache::Completion;

    // Uses "DidoZidad" in the XDG data folder, after moving an old "VozaVidud" folder there.
    explicit ClipboardStore(QObject *parent = nullptr);
    explicit ClipboardStore(const QString &supportDirectory, QObject *parent = nullptr);

    // "DidoZidad" inside `applicationSupportDirectory`; when it is missing and "VozaVidud" exists
    // beside it, that folder is renamed first (a failed rename is ignored).
    static QString supportDirectoryIn(const QString &applicationSupportDirectory);

    // Reads the phrases and the history from disk; call once after creation. Makes the folders
    // private first and removes what an interrupted save left; a link in place of one of the
    // store's files is moved aside, unread. When the folder itself is a link to a folder that is
    // not the user's alone, nothing is read or written there and historySaveProblem() says why.
    void load();

    // "ClipboardHistoryLimit", read each time: below 1 gives 50, above 10000 gives 10000.
    qint64 historyLimit() const;
    // Stores the limit clamped to 1...10000, saves the history (which trims it), announces on success.
    void setHistoryLimit(qint64 limit);

    const QList<ClipItem> &items() const { return m_items; }
    const QList<ClipItem> &phrases() const { return m_phrases; }
    QString supportDirectoryPath() const { return m_directory; }
    // Why the history could not be saved, in the user's language where it is ours to word (a
    // refused folder) and as the system says otherwise; empty once a save succeeds.
    QString historySaveProblem() const { return m_saveProblem; }
    QString imagesDirectory() const { return m_imagesDirectory; }

    // Removes a phrase (that very record) or every history entry with the item's ID.
    DeleteResult deleteItem(const ClipItem &item);
    // Makes the entry at `index` of items() the newest, with the current time; false when there is
    // no such entry or the history could not be saved.
    bool moveItemToFrontAtIndex(qsizetype index);
    // Empties the history (not the phrases) and announces cleared(); thumbnails still decoding are
    // delivered as null.
    void clear();
    // Creates a phrase, or replaces `existing` in place when it is still in the list. Refuses a text
    // that is blank or longer than MaximumPhraseLength, and a title or text with a character the
    // phrases file cannot hold.
    PhraseSaveResult savePhrase(const std::optional<ClipItem> &existing, const QString &name,
                                const QString &text);
    // Writes "phrases.plist" and adopts the list; announces on success.
    bool persistPhrases(const QList<ClipItem> &phrases);
    // Saves the history as the longest prefix of `items` within the limit and the size budget
    // (entries too big on their own are skipped) and adopts what was kept. Does not announce.
    bool persistItems(QList<ClipItem> items);
    // Puts a new entry at the front of the history, saves and announces; false when the save failed.
    bool insertItemAtFront(const ClipItem &item);
    // Records one copy: an entry with the same content hash moves to the front (as
    // moveItemToFrontAtIndex) and the capture is dropped; otherwise the picture, if any, is written
    // first, the entry is put at the front, saved and announced. A picture whose entry the history
    // does not keep (too large, or the save failed) leaves no file behind. Nothing changes and
    // nothing is announced when the picture cannot be written.
    CaptureResult recordCapture(const CapturedItem &captured);

    static ClipItem makeItemOfKind(qint64 kind, const QString &hash);

    void removeUnreferencedImages(const QSet<QString> &keep);
    void removeStoredImage(const QString &name);

    // The cached thumbnail of the item's image file, or a null image.
    QImage thumbnailForItem(const ClipItem &item) const;
    // Delivers the thumbnail of the item's image file (see ThumbnailCache::request). Main thread only.
    void requestThumbnailForItem(const ClipItem &item, ThumbnailCompletion completion);

Q_SIGNALS:
    // The "VozaVidudItemsDidChange" announcement: history or phrases changed.
    void itemsDidChange();
    // clear() emptied the history: work started for the old history (a picture being normalised)
    // is no longer wanted. Emitted before itemsDidChange().
    void cleared();
    // historySaveProblem() changed: a save failed for a new reason, or succeeded after failing.
    void historySaveProblemChanged();

private:
    struct EncodedRecord
    {
        std::weak_ptr<const void> owner;
        QByteArray json;
    };

    void notify();
    // False when the folder is refused (the reason is then on standard error and the save problem).
    bool prepareFolders();
    void setSaveProblem(const QString &problem);
    QString historyPath() const;
    QString phrasesPath() const;
    QByteArray encodedRecord(const ClipItem &item);
    void forgetEncodings();
    bool keepCorruptHistory();
    bool keepCorruptPhrases();
    // `onDisk`: the file's current bytes when known; an identical result is then not written again.
    bool persistItems(QList<ClipItem> items, const QByteArray *onDisk);

    QList<ClipItem> m_phrases;
    QList<ClipItem> m_items;
    QString m_directory;
    QString m_imagesDirectory;
    ThumbnailCache m_thumbnails;
    QHash<const void *, EncodedRecord> m_encodedItems;
    QSet<QString> m_referencedImages;
    // Set when the history file on disk could not be understood; it is copied aside before the
    // first save replaces it.
    bool m_historyUnreadable = false;
    // The same for the phrases file, which is also copied when some of its records were unusable.
    bool m_phrasesUnreadable = false;
    // Why the folder is not used at all; empty when it is ours.
    QString m_folderProblem;
    QString m_saveProblem;
};

} // namespace gorvina

/*
 * Keeps the clipboard history and the phrases in memory and on disk, as a JSON file, a property
 * list and a folder of PNG pictures. A change is made on a copy of the list and handed to
 * persistItems or persistPhrases, which take it over only after the file is written, so a failed
 * save leaves the old list in place. load() comes before any change, because it prepares the
 * folders and notes which files a later save must copy first. A picture is written before the
 * record naming it and deleted only after a history without it is saved. Encoded records are
 * cached by record identity, so a save encodes only what changed.
 */
#include "ClipboardStore.h"

#include "ClipboardLimits.h"
#include "HistoryFileBytes.h"
#include "HistoryFileReader.h"

#include "AppPaths.h"
#include "InfoDictionary.h"
#include "Language.h"
#include "Preferences.h"
#include "PrivateFiles.h"
#include "PropertyList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

const QString HistoryFileName = u"history.json"_s;
const QString PhrasesFileName = u"phrases.plist"_s;

// Property-list values that JSON records know; dates and data have no record field and become null,
// so they are ignored like any other field of the wrong type.
QJsonValue jsonFromPropertyList(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), jsonFromPropertyList(it.value()));
        return object;
    }
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &element : value.toList())
            array.append(jsonFromPropertyList(element));
        return array;
    }
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool();
    // Kept as an integer; as a double, a value above 2^53 could lose its last digits.
    case QMetaType::LongLong:
        return value.toLongLong();
    // QJsonValue has no unsigned 64-bit form, so these become doubles.
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble();
    default:
        return QJsonValue::Null;
    }
}

bool isCanonicalUuid(QStringView text)
{
    // 32 hex digits and 4 hyphens, in either letter case and without braces. No slash or dot can
    // pass, so a name built on such a text stays inside its folder.
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (hyphenPlace ? c != u'-' : !hex)
            return false;
    }
    return true;
}

// An image file the store names itself: "<UUID>.png".
bool isStoredImageName(const QString &name)
{
    // A match is 40 characters long: 36 for the UUID and 4 for the suffix, which is cut off before
    // the UUID check.
    return IsImageFilename(name) && isCanonicalUuid(QStringView(name).chopped(4));
}

// Size of the directory entry itself: a symbolic link counts as the link, not as its target.
qint64 entrySize(const QString &path)
{
    struct stat info;
    // A picture that is gone counts as 0 bytes, so its entry costs only its own JSON in the size
    // budget.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_size;
}

// The names of the store's own files in its folder; their temporaries are left by an interrupted save.
bool isStoreFileName(const QString &name)
{
    return name == HistoryFileName || name == PhrasesFileName;
}

} // namespace

QString HashData(QByteArrayView bytes)
{
    constexpr qsizetype digestLimit = 4294967295;
    // Bytes past the limit do not enter the digest, so two longer inputs that agree up to there
    // hash alike.
    const QByteArrayView hashed = bytes.size() > digestLimit ? bytes.first(digestLimit) : bytes;
    return QString::fromLatin1(QCryptographicHash::hash(hashed, QCryptographicHash::Sha256).toHex());
}

QString HashString(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is stepped over as a whole; otherwise its low half would be met next and
        // taken for a lone surrogate.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return HashData(QByteArrayView());
    }
    return HashData(text.toUtf8());
}

// Building the store this way can already touch the disk, since supportDirectoryIn may rename a
// folder.
ClipboardStore::ClipboardStore(QObject *parent)
    : ClipboardStore(supportDirectoryIn(AppPaths::applicationSupportDirectory()), parent)
{
}

// m_thumbnails is built from m_imagesDirectory, so that member has to be declared before it:
// members are initialised in declaration order, not in the order of this list.
ClipboardStore::ClipboardStore(const QString &supportDirectory, QObject *parent)
    : QObject(parent), m_directory(supportDirectory), m_imagesDirectory(supportDirectory + u"/images"_s),
      m_thumbnails(m_imagesDirectory, InfoDictionary::compiled().effectiveIdentifier() + u".thumbnails"_s)
{
}

QString ClipboardStore::supportDirectoryIn(const QString &applicationSupportDirectory)
{
    const QString current = applicationSupportDirectory + u"/DidoZidad"_s;
    const QString old = applicationSupportDirectory + u"/VozaVidud"_s;
    // Renamed only while the new folder does not exist, so two folders are never merged and
    // existing data is not replaced. This has to run before anything creates the new folder, after
    // which the old one is left alone.
    if (!QFileInfo::exists(current) && QFileInfo::exists(old))
        QDir().rename(old, current);
    return current;
}

QString ClipboardStore::historyPath() const
{
    return m_directory + u'/' + HistoryFileName;
}

QString ClipboardStore::phrasesPath() const
{
    return m_directory + u'/' + PhrasesFileName;
}

bool ClipboardStore::prepareFolders()
{
    // The picture folder lies inside this one, so it is tried only when this one succeeded. An
    // empty text means no problem; any other stays in m_folderProblem and keeps persistItems,
    // recordCapture and persistPhrases from writing.
    m_folderProblem = PrivateFiles::prepareFolder(m_directory, PrivateFiles::LinkRule::FollowOwnTarget);
    if (m_folderProblem.isEmpty())
        m_folderProblem = PrivateFiles::prepareFolder(m_imagesDirectory, PrivateFiles::LinkRule::MoveAside);
    if (!m_folderProblem.isEmpty()) {
        std::fprintf(stderr, "Gorvina: %s\n", qPrintable(m_folderProblem));
        setSaveProblem(m_folderProblem);
        return false;
    }
    PrivateFiles::removeStaleTemporaries(m_directory, isStoreFileName);
    PrivateFiles::removeStaleTemporaries(m_imagesDirectory, isStoredImageName);
    for (const QString &path : {historyPath(), phrasesPath()}) {
        // Links are moved away first, so that narrowFile does not meet a link under this name.
        PrivateFiles::moveLinkAside(path);
        PrivateFiles::narrowFile(path);
    }
    // QDir leaves out links with a missing target unless System is given, and those must be found
    // here too.
    const QStringList images =
        QDir(m_imagesDirectory)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : images) {
        // Files the store did not name are left as they are.
        if (!isStoredImageName(name))
            continue;
        PrivateFiles::moveLinkAside(m_imagesDirectory + u'/' + name);
        PrivateFiles::narrowFile(m_imagesDirectory + u'/' + name);
    }
    return true;
}

void ClipboardStore::load()
{
    // Both lists stay empty, and the noted folder problem stops later saves from replacing files
    // that were not read.
    if (!prepareFolders())
        return;

    QList<ClipItem> phrases;
    const PrivateFiles::ReadResult phrasesFile = PrivateFiles::readFile(phrasesPath());
    const QVariant phraseRoot = PropertyList::read(phrasesFile.bytes);
    if (phraseRoot.typeId() == QMetaType::QVariantList) {
        for (const QVariant &record : phraseRoot.toList()) {
            const auto phrase = itemFromJSON(jsonFromPropertyList(record));
            // One bad record does not cost the others: the readable ones are loaded, and the flag
            // makes the next save keep a copy of the whole file before the bad record drops out of
            // it.
            if (phrase && phrase->kind() == ClipItem::Text && phrase->phraseName() && phrase->text() &&
                !phrase->text()->isEmpty())
                phrases.append(*phrase);
            else
                m_phrasesUnreadable = true;
        }
    } else {
        // A missing or empty file holds nothing worth a copy.
        m_phrasesUnreadable = phrasesFile.status == PrivateFiles::ReadResult::Status::Unreadable ||
                              !phrasesFile.bytes.isEmpty();
    }
    m_phrases = phrases;

    const PrivateFiles::ReadResult historyFile = PrivateFiles::readFile(historyPath());
    // Without a history file no entry names a picture, so every stored picture is a leftover.
    if (historyFile.status == PrivateFiles::ReadResult::Status::Missing)
        removeUnreferencedImages({});
    if (historyFile.status != PrivateFiles::ReadResult::Status::Read)
        return;
    const QByteArray &bytes = historyFile.bytes;
    std::optional<QList<HistoryFileRecord>> records = readHistoryFile(bytes);
    if (!records) {
        // An empty file holds nothing worth a copy.
        m_historyUnreadable = !bytes.isEmpty();
        // The pictures stay, as the file that was not understood may still name them.
        return;
    }
    QList<ClipItem> loaded;
    loaded.reserve(records->size());
    m_encodedItems.clear();
    for (HistoryFileRecord &record : *records) {
        // The file's own bytes of a record are its encoding, so the rewrite check encodes nothing.
        if (!record.encoding.isNull())
            m_encodedItems.insert(record.item.identity().get(),
                                  EncodedRecord{record.item.identity(), std::move(record.encoding)});
        // Moved only after its identity was used as the cache key: the token travels with the
        // record, so encodedRecord finds the entry again, while the emptied source would make a
        // new token if asked.
        loaded.append(std::move(record.item));
    }
    records.reset();
    // Set before saving, so the entries can be used even if the rewrite fails.
    m_items = loaded;
    // The file's bytes let the save skip the write when nothing would change. The folder is swept
    // here because m_referencedImages was still empty, so persistItems had no old pictures to
    // compare with; on failure nothing is deleted.
    if (persistItems(std::move(loaded), &bytes))
        removeUnreferencedImages(m_referencedImages);
}

qint64 ClipboardStore::historyLimit() const
{
    const qint64 limit = Preferences::shared().integerValue(QString::fromLatin1(PreferenceKey::HistoryLimit));
    // A value below the minimum counts as no choice: 0 gives 50, not 1, while 20000 is cut to
    // 10000.
    if (limit < ClipboardLimits::MinimumHistoryLimit)
        return ClipboardLimits::DefaultHistoryLimit;
    return qMin(limit, ClipboardLimits::MaximumHistoryLimit);
}

void ClipboardStore::setHistoryLimit(qint64 limit)
{
    // Stored first, because persistItems reads the limit back through historyLimit(). A lower
    // limit drops the oldest entries and their pictures at once. If that save fails, the
    // preference stays and the next successful save applies it.
    Preferences::shared().setValue(
        QString::fromLatin1(PreferenceKey::HistoryLimit),
        qBound(ClipboardLimits::MinimumHistoryLimit, limit, ClipboardLimits::MaximumHistoryLimit));
    if (persistItems(m_items))
        notify();
}

QByteArray ClipboardStore::encodedRecord(const ClipItem &item)
{
    const void *key = item.identity().get();
    const auto cached = m_encodedItems.constFind(key);
    // A cached encoding counts only while some copy of its record is alive; an expired one is made
    // anew and replaced.
    if (cached != m_encodedItems.cend() && !cached->owner.expired())
        return cached->json;
    QByteArray json = encodeHistoryRecord(item);
    m_encodedItems.insert(key, EncodedRecord{item.identity(), json});
    return json;
}

void ClipboardStore::forgetEncodings()
{
    // Every edit gives a record a new identity, so without this the cache would grow with each
    // change. erase() already returns the next position, hence no separate step after it.
    for (auto it = m_encodedItems.begin(); it != m_encodedItems.end();)
        it = it->owner.expired() ? m_encodedItems.erase(it) : std::next(it);
}

namespace {

// Copies a file the program could not understand next to it before it is replaced, so nothing the
// user wrote is lost; false when no copy could be made (the file must then not be replaced). A link
// in the file's place is moved aside instead, as nothing of the user's is read through it.
bool keepCorruptCopy(const QString &path, bool &unreadable)
{
    if (!unreadable)
        return true;
    // After a link has been moved away the path reads as missing, which the next check treats as
    // nothing to copy.
    PrivateFiles::moveLinkAside(path);
    const PrivateFiles::ReadResult current = PrivateFiles::readFile(path);
    if (current.status == PrivateFiles::ReadResult::Status::Missing) {
        unreadable = false;
        return true;
    }
    const QString name = QFileInfo(path).fileName();
    const QString copy = PrivateFiles::corruptCopyPath(path);
    // On failure the flag stays set, so the next save tries again and the file is still not
    // replaced.
    if (current.status != PrivateFiles::ReadResult::Status::Read ||
        !PrivateFiles::writeFile(copy, current.bytes)) {
        std::fprintf(stderr, "Gorvina: %s could not be read and no copy could be kept as %s\n",
                     qPrintable(name), qPrintable(copy));
        return false;
    }
    std::fprintf(stderr, "Gorvina: %s could not be read; kept a copy as %s\n", qPrintable(name),
                 qPrintable(copy));
    // Cleared once the copy exists, so later saves do not make another.
    unreadable = false;
    return true;
}

} // namespace

bool ClipboardStore::keepCorruptHistory()
{
    return keepCorruptCopy(historyPath(), m_historyUnreadable);
}

bool ClipboardStore::keepCorruptPhrases()
{
    return keepCorruptCopy(phrasesPath(), m_phrasesUnreadable);
}

bool ClipboardStore::persistItems(QList<ClipItem> items)
{
    // With no file bytes to compare, the write is never skipped as unchanged.
    return persistItems(std::move(items), nullptr);
}

// Takes entries from the front, newest first, until the count limit or SizeBudget is reached,
// saves them and makes them the history. On failure it returns false with m_items and the pictures
// untouched. Success does not mean that every entry was kept.
bool ClipboardStore::persistItems(QList<ClipItem> items, const QByteArray *onDisk)
{
    const qint64 limit = historyLimit();
    QList<QByteArray> records;
    records.reserve(qMin<qsizetype>(items.size(), qsizetype(limit)));
    // Usually the kept entries are the first ones of `items`, which then becomes the history
    // without a copy of every entry; `kept` is made only once an entry is skipped.
    std::optional<QList<ClipItem>> kept;
    qsizetype keptCount = 0;
    QSet<QString> keptImages;
    qint64 remaining = SizeBudget;
    for (qsizetype i = 0; i < items.size() && keptCount < limit; ++i) {
        const ClipItem &candidate = items.at(i);
        const QByteArray json = encodedRecord(candidate);
        const QString imageName = candidate.imageFile().value_or(QString());
        const bool storedImage = IsImageFilename(imageName);
        // A picture shared by several entries is charged to the first of them only.
        const qint64 imageSize = storedImage && !keptImages.contains(imageName)
                                     ? entrySize(m_imagesDirectory + u'/' + imageName)
                                     : 0;
        // An entry that could never fit is skipped and the older ones still get their turn. The
        // JSON size is tested first, so the subtraction cannot go below zero.
        if (json.size() > SizeBudget || imageSize > SizeBudget - json.size()) {
            // Everything before the first skipped entry was accepted, so those entries are copied
            // in one go.
            if (!kept)
                kept.emplace(items.cbegin(), items.cbegin() + i);
            continue;
        }
        const qint64 cost = json.size() + imageSize + (keptCount == 0 ? 0 : 1);
        // Unlike an oversized entry, one that merely exceeds the rest of the budget ends the
        // history. With a budget of 100 and sizes 40, 120, 50 and 20, the 120 is skipped, the 50
        // costs 51 and leaves 9, and the 20 ends the loop.
        if (cost > remaining)
            break;
        remaining -= cost;
        records.append(json);
        if (kept)
            kept->append(candidate);
        ++keptCount;
        if (storedImage)
            keptImages.insert(imageName);
    }
    // The loop stopped early without a skip, so the history is simply the front part.
    if (!kept && keptCount < items.size())
        items.resize(keptCount);
    const bool unchanged = onDisk && HistoryFileBytes::equal(*onDisk, records);
    if (!unchanged) {
        // Each step runs only while no earlier one has set a text, so the file is not replaced
        // when its unreadable content could not be copied.
        QString problem = m_folderProblem;
        if (problem.isEmpty() && !keepCorruptHistory())
            problem = localized(u"%1 could not be read and no copy of it could be kept"_s,
                                u"无法读取 %1，也无法保留它的副本"_s)
                          .arg(HistoryFileName);
        if (problem.isEmpty())
            HistoryFileBytes::writeAtomically(historyPath(), records, &problem);
        if (!problem.isEmpty()) {
            std::fputs("Gorvina 无法保存历史\n", stderr);
            setSaveProblem(problem);
            return false;
        }
    }
    setSaveProblem({});
    m_items = kept ? std::move(*kept) : std::move(items);
    // Pictures go only after the new history is on disk; the other way round, a failed write would
    // leave a file naming deleted pictures.
    for (const QString &name : std::as_const(m_referencedImages)) {
        if (!keptImages.contains(name))
            removeStoredImage(name);
    }
    m_referencedImages = keptImages;
    // Runs after m_items was replaced, when dropped records may have lost their last copy.
    forgetEncodings();
    return true;
}

// Does not look for an entry with equal content, as recordCapture does. It returns true even if
// the item itself was left out for its size.
bool ClipboardStore::insertItemAtFront(const ClipItem &item)
{
    QList<ClipItem> candidates = m_items;
    candidates.prepend(item);
    if (!persistItems(std::move(candidates)))
        return false;
    notify();
    return true;
}

ClipboardStore::CaptureResult ClipboardStore::recordCapture(const CapturedItem &captured)
{
    const auto same = std::find_if(m_items.cbegin(), m_items.cend(), [&captured](const ClipItem &entry) {
        return entry.contentHash() == captured.item.contentHash();
    });
    // The existing entry keeps its ID and picture, and the captured PNG is not written.
    if (same != m_items.cend())
        return moveItemToFrontAtIndex(std::distance(m_items.cbegin(), same)) ? CaptureResult::MovedToFront
                                                                             : CaptureResult::HistoryNotSaved;
    ClipItem item = captured.item;
    QString imagePath;
    if (captured.png) {
        if (captured.png->size() > LargestStoredPng)
            return CaptureResult::NotKept;
        const QString name = item.itemID() + u".png"_s;
        imagePath = m_imagesDirectory + u'/' + name;
        // Written before the history, because persistItems measures the file for the size budget
        // and a saved record must not name a missing picture.
        if (!m_folderProblem.isEmpty() || !PrivateFiles::writeFile(imagePath, *captured.png))
            return CaptureResult::PictureNotWritten;
        item.setImageFile(name);
    }
    QList<ClipItem> candidates = m_items;
    candidates.prepend(item);
    const bool saved = persistItems(std::move(candidates));
    // A save can succeed and still leave the new entry out for its size. The copy in the list
    // shares the identity of `item`, which is no longer changed after being copied.
    const bool kept = saved && std::any_of(m_items.cbegin(), m_items.cend(), [&item](const ClipItem &entry) {
                          return entry.isSameRecord(item);
                      });
    // This name never reached m_referencedImages, so persistItems would not delete the file.
    if (!imagePath.isEmpty() && !kept)
        QFile::remove(imagePath);
    if (!saved)
        return CaptureResult::HistoryNotSaved;
    notify();
    return kept ? CaptureResult::Added : CaptureResult::NotKept;
}

ClipItem ClipboardStore::makeItemOfKind(qint64 kind, const QString &hash)
{
    ClipItem item;
    // Upper case without braces, the form isStoredImageName accepts once recordCapture adds the
    // suffix.
    item.setItemID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    item.setCreatedAt(QDateTime::currentDateTimeUtc());
    item.setKind(kind);
    item.setContentHash(hash);
    return item;
}

ClipboardStore::DeleteResult ClipboardStore::deleteItem(const ClipItem &item)
{
    if (item.phraseName()) {
        QList<ClipItem> remaining = m_phrases;
        // Phrases are matched by record identity, history entries by ID. In both lists an item
        // that is not found still ends as Deleted once the list is saved.
        remaining.removeIf([&item](const ClipItem &phrase) { return phrase.isSameRecord(item); });
        // No notify() here, as persistPhrases sends it.
        return persistPhrases(remaining) ? DeleteResult::Deleted : DeleteResult::PhrasesNotSaved;
    }
    QList<ClipItem> remaining = m_items;
    remaining.removeIf([&item](const ClipItem &entry) { return entry.itemID() == item.itemID(); });
    if (!persistItems(std::move(remaining)))
        return DeleteResult::HistoryNotSaved;
    notify();
    return DeleteResult::Deleted;
}

bool ClipboardStore::moveItemToFrontAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_items.size())
        return false;
    QList<ClipItem> reordered = m_items;
    ClipItem moved = reordered.takeAt(index);
    // The new date gives the record a new identity, so the old encoding is dropped under its old
    // key first. Should the save fail, the entry still in m_items is just encoded again.
    m_encodedItems.remove(moved.identity().get());
    moved.setCreatedAt(QDateTime::currentDateTimeUtc());
    reordered.prepend(moved);
    if (!persistItems(std::move(reordered)))
        return false;
    notify();
    return true;
}

void ClipboardStore::clear()
{
    // Phrases are not touched. If the save fails, nothing is cleared and no signal is sent.
    if (!persistItems({}))
        return;
    m_thumbnails.clear();
    // ClipboardCapture counts these signals to drop pictures still on its worker, which would
    // otherwise reappear in the emptied history.
    Q_EMIT cleared();
    notify();
}

ClipboardStore::PhraseSaveResult ClipboardStore::savePhrase(const std::optional<ClipItem> &existing,
                                                            const QString &name, const QString &text)
{
    using Outcome = PhraseSaveResult::Outcome;
    // The length is that of the untrimmed text in UTF-16 units, as the text is stored untrimmed;
    // only the name is trimmed.
    if (text.trimmed().isEmpty() || text.size() > MaximumPhraseLength)
        return {Outcome::BlankOrTooLong};
    for (const QString &part : {name, text}) {
        if (const auto character = PropertyList::firstUnsupportedCharacter(part))
            return {Outcome::UnsupportedCharacter, *character};
    }
    // An edit also builds a new record with its own ID, date and identity, so a copy of the old
    // phrase no longer matches anything afterwards.
    ClipItem phrase = makeItemOfKind(ClipItem::Text, HashString(text));
    phrase.setPhraseName(name.trimmed());
    phrase.setText(text);

    QList<ClipItem> updated = m_phrases;
    const auto position = existing
                              ? std::find_if(updated.begin(), updated.end(),
                                             [&](const ClipItem &p) { return p.isSameRecord(*existing); })
                              : updated.end();
    // An edited phrase keeps its place. One that has left the list in the meantime is added at the
    // front like a new one.
    if (position != updated.end())
        *position = phrase;
    else
        updated.prepend(phrase);
    return persistPhrases(updated) ? PhraseSaveResult{} : PhraseSaveResult{Outcome::NotWritten};
}

bool ClipboardStore::persistPhrases(const QList<ClipItem> &phrases)
{
    QVariantList records;
    records.reserve(phrases.size());
    for (const ClipItem &phrase : phrases)
        records.append(jsonFromItem(phrase).toVariantMap());
    // Tested before writing, so an unreadable phrases file is not replaced until a copy of it
    // exists.
    if (!m_folderProblem.isEmpty() || !keepCorruptPhrases())
        return false;
    const QByteArray document = PropertyList::write(records);
    // An empty document means there is nothing valid to write. Failures here are reported only by
    // the return value, not through setSaveProblem.
    if (document.isEmpty() || !PrivateFiles::writeFile(phrasesPath(), document))
        return false;
    m_phrases = phrases;
    notify();
    return true;
}

void ClipboardStore::removeUnreferencedImages(const QSet<QString> &keep)
{
    // Through a link in the folder's place, the files of another folder would be deleted.
    const QFileInfo folder(m_imagesDirectory);
    if (folder.isSymLink() || !folder.isDir())
        return;
    const QStringList entries =
        QDir(m_imagesDirectory)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        // removeStoredImage checks the form of the name again, so other files in the folder
        // survive.
        if (!keep.contains(name))
            removeStoredImage(name);
    }
}

void ClipboardStore::removeStoredImage(const QString &name)
{
    if (!isStoredImageName(name) || QFileInfo(m_imagesDirectory).isSymLink())
        return;
    const QString path = m_imagesDirectory + u'/' + name;
    const QFileInfo info(path);
    // Links and folders stay even under a valid name.
    if (info.isSymLink() || !info.isFile())
        return;
    // The thumbnail goes only with its file; if deleting fails, both remain.
    if (QFile::remove(path))
        m_thumbnails.remove(name);
}

void ClipboardStore::notify()
{
    Q_EMIT itemsDidChange();
}

void ClipboardStore::setSaveProblem(const QString &problem)
{
    // Saves that keep failing with the same text signal once; an empty text says the last save
    // went well.
    if (problem == m_saveProblem)
        return;
    m_saveProblem = problem;
    Q_EMIT historySaveProblemChanged();
}

QImage ClipboardStore::thumbnailForItem(const ClipItem &item) const
{
    return item.imageFile() ? m_thumbnails.thumbnail(*item.imageFile()) : QImage();
}

void ClipboardStore::requestThumbnailForItem(const ClipItem &item, ThumbnailCompletion completion)
{
    // An item without a picture is passed on as an empty name, not answered here.
    m_thumbnails.request(item.imageFile().value_or(QString()), std::move(completion));
}

} // namespace gorvina

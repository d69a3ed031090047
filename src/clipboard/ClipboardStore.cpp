#include "ClipboardStore.h"

#include "HistoryRecord.h"

#include "AppPaths.h"
#include "InfoDictionary.h"
#include "Preferences.h"
#include "PropertyList.h"
#include "SystemBeep.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QTimeZone>
#include <QUuid>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sys/stat.h>

namespace gorvina {

namespace {

constexpr qsizetype MaximumFormatBase64Length = 699052;
constexpr qsizetype MaximumFormatBytes = 524288;

const QString HistoryFileName = QStringLiteral("history.json");
const QString PhrasesFileName = QStringLiteral("phrases.plist");

QString rtfType()
{
    return QStringLiteral("public.rtf");
}

QString htmlType()
{
    return QStringLiteral("public.html");
}

std::optional<qint64> integerFromNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant number = value.toVariant();
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    const double real = value.toDouble();
    // Truncates like an integer read of a floating number; values beyond 64 bits have none.
    if (!std::isfinite(real) || std::fabs(real) >= 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(real);
}

std::optional<QByteArray> decodedFormat(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() > MaximumFormatBase64Length || text.size() % 4 != 0)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() > MaximumFormatBytes)
        return std::nullopt;
    return *decoded;
}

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
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble();
    default:
        return QJsonValue::Null;
    }
}

bool isCanonicalUuid(QStringView text)
{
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

// Size of the directory entry itself: a symbolic link counts as the link, not as its target.
qint64 entrySize(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_size;
}

// Whether `bytes` is exactly "[" record "," record … "]", compared without joining the records.
bool sameHistoryBytes(const QByteArray &bytes, const QList<QByteArray> &records)
{
    QByteArrayView rest(bytes);
    if (!rest.startsWith('['))
        return false;
    rest = rest.sliced(1);
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0) {
            if (!rest.startsWith(','))
                return false;
            rest = rest.sliced(1);
        }
        if (!rest.startsWith(records[i]))
            return false;
        rest = rest.sliced(records[i].size());
    }
    return rest == QByteArrayView("]");
}

// Writes "[" record "," record … "]" straight from the cached encodings: a history of thousands of
// entries is never copied into one large buffer first.
bool writeHistoryAtomically(const QString &path, const QList<QByteArray> &records)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.putChar('['))
        return false;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if ((i > 0 && !file.putChar(',')) || file.write(records[i]) != records[i].size())
            return false;
    }
    return file.putChar(']') && file.commit();
}

QImage decodeThumbnail(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const QSize bound(ClipboardStore::ThumbnailMaximumSide, ClipboardStore::ThumbnailMaximumSide);
    // Scaling in the reader keeps a large picture from being decoded at full size first.
    if (full.isValid() && (full.width() > bound.width() || full.height() > bound.height()))
        reader.setScaledSize(full.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.width() > bound.width() || image.height() > bound.height())
        image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

QString HashData(QByteArrayView bytes)
{
    constexpr qsizetype digestLimit = 4294967295;
    const QByteArrayView hashed = bytes.size() > digestLimit ? bytes.first(digestLimit) : bytes;
    return QString::fromLatin1(QCryptographicHash::hash(hashed, QCryptographicHash::Sha256).toHex());
}

QString HashString(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return HashData(QByteArrayView());
    }
    return HashData(text.toUtf8());
}

bool IsImageFilename(const QString &name)
{
    return name.size() >= 5 && !name.contains(u'/') && name.endsWith(QStringLiteral(".png"));
}

ClipboardStore::ClipboardStore(QObject *parent)
    : ClipboardStore(supportDirectoryIn(AppPaths::applicationSupportDirectory()), parent)
{
}

ClipboardStore::ClipboardStore(const QString &supportDirectory, QObject *parent)
    : QObject(parent),
      m_suppressedChangeCount(std::numeric_limits<qint64>::max()),
      m_directory(supportDirectory),
      m_imagesDirectory(supportDirectory + QStringLiteral("/images")),
      m_thumbnails(ThumbnailCostLimit),
      m_missingThumbnails(MissingThumbnailLimit)
{
    const QString prefix = InfoDictionary::compiled().effectiveIdentifier();
    m_imageQueue.setObjectName(prefix + QStringLiteral(".clipboard-images"));
    m_imageQueue.setMaxThreadCount(1);
    m_thumbnailQueue.setObjectName(prefix + QStringLiteral(".thumbnails"));
    m_thumbnailQueue.setMaxThreadCount(1);
}

ClipboardStore::~ClipboardStore()
{
    // Workers post their results to this object; they must be done before it goes away.
    m_thumbnailQueue.waitForDone();
    m_imageQueue.waitForDone();
}

QString ClipboardStore::supportDirectoryIn(const QString &applicationSupportDirectory)
{
    const QString current = applicationSupportDirectory + QStringLiteral("/DidoZidad");
    const QString old = applicationSupportDirectory + QStringLiteral("/VozaVidud");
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

void ClipboardStore::load()
{
    QDir().mkpath(m_directory);
    QDir().mkpath(m_imagesDirectory);

    QList<ClipItem> phrases;
    const QVariant phraseRoot = PropertyList::readFile(phrasesPath());
    if (phraseRoot.typeId() == QMetaType::QVariantList) {
        for (const QVariant &record : phraseRoot.toList()) {
            const auto phrase = itemFromJSON(jsonFromPropertyList(record));
            if (phrase && phrase->kind() == ClipItem::Text && phrase->phraseName() && phrase->text()
                && !phrase->text()->isEmpty())
                phrases.append(*phrase);
        }
    }
    m_phrases = phrases;

    QFile file(historyPath());
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            removeUnreferencedImages({});
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        // An empty file holds nothing worth a copy.
        m_historyUnreadable = !bytes.isEmpty();
        return;
    }
    QList<ClipItem> loaded;
    const QJsonArray records = document.array();
    loaded.reserve(records.size());
    for (const QJsonValue &record : records) {
        if (auto item = itemFromJSON(record))
            loaded.append(std::move(*item));
    }
    m_items = loaded;
    m_encodedItems.clear();
    if (persistItems(loaded, &bytes))
        removeUnreferencedImages(m_referencedImages);
}

qint64 ClipboardStore::historyLimit() const
{
    const qint64 limit = Preferences::shared().integerValue(QString::fromLatin1(PreferenceKey::HistoryLimit));
    if (limit < 1)
        return DefaultHistoryLimit;
    return qMin(limit, MaximumHistoryLimit);
}

void ClipboardStore::setHistoryLimit(qint64 limit)
{
    Preferences::shared().setValue(QString::fromLatin1(PreferenceKey::HistoryLimit),
                                   qBound<qint64>(1, limit, MaximumHistoryLimit));
    if (persistItems(m_items))
        notify();
}

QByteArray ClipboardStore::encodedRecord(const ClipItem &item)
{
    const void *key = item.identity().get();
    const auto cached = m_encodedItems.constFind(key);
    if (cached != m_encodedItems.cend() && !cached->owner.expired())
        return cached->json;
    QByteArray json = encodeHistoryRecord(item);
    m_encodedItems.insert(key, EncodedRecord{item.identity(), json});
    return json;
}

void ClipboardStore::forgetEncodings()
{
    for (auto it = m_encodedItems.begin(); it != m_encodedItems.end();)
        it = it->owner.expired() ? m_encodedItems.erase(it) : std::next(it);
}

bool ClipboardStore::keepCorruptHistory()
{
    if (!m_historyUnreadable)
        return true;
    const QString path = historyPath();
    if (!QFileInfo::exists(path)) {
        m_historyUnreadable = false;
        return true;
    }
    const QString copy = path + QStringLiteral(".corrupt-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::copy(path, copy)) {
        std::fprintf(stderr, "Gorvina: history.json could not be read and no copy could be kept as %s\n",
                     qPrintable(copy));
        return false;
    }
    std::fprintf(stderr, "Gorvina: history.json could not be read; kept a copy as %s\n", qPrintable(copy));
    m_historyUnreadable = false;
    return true;
}

bool ClipboardStore::persistItems(const QList<ClipItem> &items)
{
    return persistItems(items, nullptr);
}

bool ClipboardStore::persistItems(const QList<ClipItem> &items, const QByteArray *onDisk)
{
    const qint64 limit = historyLimit();
    QList<QByteArray> records;
    QList<ClipItem> kept;
    const qsizetype expected = qMin<qsizetype>(items.size(), qsizetype(limit));
    records.reserve(expected);
    kept.reserve(expected);
    QSet<QString> keptImages;
    qint64 remaining = SizeBudget;
    for (const ClipItem &candidate : items) {
        if (kept.size() >= limit)
            break;
        const QByteArray json = encodedRecord(candidate);
        const QString imageName = candidate.imageFile().value_or(QString());
        const bool storedImage = IsImageFilename(imageName);
        const qint64 imageSize =
            storedImage && !keptImages.contains(imageName) ? entrySize(m_imagesDirectory + u'/' + imageName) : 0;
        if (json.size() > SizeBudget || imageSize > SizeBudget - json.size())
            continue;
        const qint64 cost = json.size() + imageSize + (kept.isEmpty() ? 0 : 1);
        if (cost > remaining)
            break;
        remaining -= cost;
        records.append(json);
        kept.append(candidate);
        if (storedImage)
            keptImages.insert(imageName);
    }
    const bool unchanged = onDisk && sameHistoryBytes(*onDisk, records);
    if (!unchanged && (!keepCorruptHistory() || !writeHistoryAtomically(historyPath(), records))) {
        std::fputs("Gorvina 无法保存历史\n", stderr);
        return false;
    }
    m_items = kept;
    for (const QString &name : std::as_const(m_referencedImages)) {
        if (!keptImages.contains(name))
            removeStoredImage(name);
    }
    m_referencedImages = keptImages;
    forgetEncodings();
    return true;
}

bool ClipboardStore::insertItemAtFront(const ClipItem &item)
{
    QList<ClipItem> candidates = m_items;
    candidates.prepend(item);
    if (!persistItems(candidates))
        return false;
    notify();
    return true;
}

ClipItem ClipboardStore::makeItemOfKind(qint64 kind, const QString &hash)
{
    ClipItem item;
    item.setItemID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    item.setCreatedAt(QDateTime::currentDateTimeUtc());
    item.setKind(kind);
    item.setContentHash(hash);
    return item;
}

QJsonObject ClipboardStore::jsonFromItem(const ClipItem &item)
{
    QJsonObject record;
    record.insert(QStringLiteral("id"), item.itemID().isEmpty()
                                            ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                            : item.itemID());
    record.insert(QStringLiteral("createdAt"),
                  internetDateString(item.createdAt().isValid() ? item.createdAt()
                                                                : QDateTime::currentDateTimeUtc()));
    const char *kind = item.kind() == ClipItem::Image ? "image" : item.kind() == ClipItem::Files ? "files" : "text";
    record.insert(QStringLiteral("kind"), QString::fromLatin1(kind));
    record.insert(QStringLiteral("contentHash"), item.contentHash());
    if (item.text())
        record.insert(QStringLiteral("text"), *item.text());
    if (item.phraseName())
        record.insert(QStringLiteral("phraseName"), *item.phraseName());
    if (item.textFormats() && !item.textFormats()->isEmpty()) {
        QJsonObject formats;
        for (auto it = item.textFormats()->cbegin(); it != item.textFormats()->cend(); ++it)
            formats.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
        record.insert(QStringLiteral("textFormats"), formats);
    }
    if (item.filePaths())
        record.insert(QStringLiteral("filePaths"), QJsonArray::fromStringList(*item.filePaths()));
    if (item.imageFile())
        record.insert(QStringLiteral("imageFile"), *item.imageFile());
    if (item.pixelWidth() > 0)
        record.insert(QStringLiteral("pixelWidth"), item.pixelWidth());
    if (item.pixelHeight() > 0)
        record.insert(QStringLiteral("pixelHeight"), item.pixelHeight());
    return record;
}

std::optional<ClipItem> ClipboardStore::itemFromJSON(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject record = value.toObject();
    const QJsonValue id = record.value(QLatin1String("id"));
    const QJsonValue hash = record.value(QLatin1String("contentHash"));
    if (!id.isString() || !hash.isString())
        return std::nullopt;

    ClipItem item;
    item.setItemID(id.toString());
    item.setContentHash(hash.toString());

    const QString kind = record.value(QLatin1String("kind")).toString();
    item.setKind(kind == u"image" ? ClipItem::Image : kind == u"files" ? ClipItem::Files : ClipItem::Text);

    const QJsonValue created = record.value(QLatin1String("createdAt"));
    const QDateTime createdAt = created.isString() ? parseInternetDate(created.toString()) : QDateTime();
    item.setCreatedAt(createdAt.isValid() ? createdAt : QDateTime::currentDateTimeUtc());

    const QJsonValue text = record.value(QLatin1String("text"));
    if (text.isString())
        item.setText(text.toString());
    const QJsonValue phraseName = record.value(QLatin1String("phraseName"));
    if (phraseName.isString())
        item.setPhraseName(phraseName.toString());

    const QJsonValue formats = record.value(QLatin1String("textFormats"));
    if (formats.isObject()) {
        const QJsonObject formatRecord = formats.toObject();
        TextFormats taken;
        for (const QString &type : {rtfType(), htmlType()}) {
            if (auto bytes = decodedFormat(formatRecord.value(type)))
                taken.insert(type, *bytes);
        }
        if (!taken.isEmpty())
            item.setTextFormats(taken);
    }

    const QJsonValue imageFile = record.value(QLatin1String("imageFile"));
    if (imageFile.isString() && IsImageFilename(imageFile.toString()))
        item.setImageFile(imageFile.toString());

    // Elements that are not strings are skipped: they can never be paths.
    const QJsonValue filePaths = record.value(QLatin1String("filePaths"));
    if (filePaths.isArray()) {
        QStringList paths;
        for (const QJsonValue &path : filePaths.toArray()) {
            if (path.isString())
                paths.append(path.toString());
        }
        item.setFilePaths(paths);
    }

    if (const auto width = integerFromNumber(record.value(QLatin1String("pixelWidth"))))
        item.setPixelWidth(*width);
    if (const auto height = integerFromNumber(record.value(QLatin1String("pixelHeight"))))
        item.setPixelHeight(*height);
    return item;
}

void ClipboardStore::deleteItem(const ClipItem &item)
{
    if (item.phraseName()) {
        QList<ClipItem> remaining = m_phrases;
        remaining.removeIf([&item](const ClipItem &phrase) { return phrase.isSameRecord(item); });
        if (!persistPhrases(remaining))
            systemBeep();
        return;
    }
    QList<ClipItem> remaining = m_items;
    remaining.removeIf([&item](const ClipItem &entry) { return entry.itemID() == item.itemID(); });
    if (persistItems(remaining))
        notify();
}

void ClipboardStore::moveItemToFrontAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_items.size())
        return;
    QList<ClipItem> reordered = m_items;
    ClipItem moved = reordered.takeAt(index);
    m_encodedItems.remove(moved.identity().get());
    moved.setCreatedAt(QDateTime::currentDateTimeUtc());
    reordered.prepend(moved);
    if (persistItems(reordered))
        notify();
}

void ClipboardStore::clear()
{
    if (!persistItems({}))
        return;
    ++m_captureGeneration;
    m_thumbnails.clear();
    notify();
}

bool ClipboardStore::savePhrase(const std::optional<ClipItem> &existing, const QString &name, const QString &text)
{
    if (text.trimmed().isEmpty() || text.size() > MaximumPhraseLength)
        return false;
    ClipItem phrase = makeItemOfKind(ClipItem::Text, HashString(text));
    phrase.setPhraseName(name.trimmed());
    phrase.setText(text);

    QList<ClipItem> updated = m_phrases;
    const auto position = existing ? std::find_if(updated.begin(), updated.end(),
                                                  [&](const ClipItem &p) { return p.isSameRecord(*existing); })
                                   : updated.end();
    if (position != updated.end())
        *position = phrase;
    else
        updated.prepend(phrase);
    return persistPhrases(updated);
}

bool ClipboardStore::persistPhrases(const QList<ClipItem> &phrases)
{
    QVariantList records;
    records.reserve(phrases.size());
    for (const ClipItem &phrase : phrases)
        records.append(jsonFromItem(phrase).toVariantMap());
    if (!PropertyList::writeFile(phrasesPath(), records))
        return false;
    m_phrases = phrases;
    notify();
    return true;
}

void ClipboardStore::removeUnreferencedImages(const QSet<QString> &keep)
{
    if (!QFileInfo(m_imagesDirectory).isDir())
        return;
    const QStringList entries =
        QDir(m_imagesDirectory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        if (!keep.contains(name))
            removeStoredImage(name);
    }
}

void ClipboardStore::removeStoredImage(const QString &name)
{
    if (!IsImageFilename(name) || !isCanonicalUuid(QStringView(name).chopped(4)))
        return;
    const QString path = m_imagesDirectory + u'/' + name;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return;
    if (QFile::remove(path))
        m_thumbnails.remove(name);
}

void ClipboardStore::notify()
{
    Q_EMIT itemsDidChange();
}

QImage ClipboardStore::thumbnailForItem(const ClipItem &item) const
{
    if (!item.imageFile())
        return QImage();
    const QImage *cached = m_thumbnails.object(*item.imageFile());
    return cached ? *cached : QImage();
}

void ClipboardStore::requestThumbnailForItem(const ClipItem &item, ThumbnailCompletion completion)
{
    if (QThread::currentThread() != thread())
        qFatal("Thumbnail requests are serialized on main");
    const QString name = item.imageFile().value_or(QString());
    const QImage cached = thumbnailForItem(item);
    if (IsImageFilename(name) && cached.isNull() && !m_missingThumbnails.contains(name)) {
        const auto inFlight = m_thumbnailRequests.find(name);
        if (inFlight != m_thumbnailRequests.end()) {
            inFlight->append(std::move(completion));
            return;
        }
        m_thumbnailRequests.insert(name, {std::move(completion)});
        const quint64 generation = m_captureGeneration;
        const QString path = m_imagesDirectory + u'/' + name;
        m_thumbnailQueue.start([this, name, path, generation] {
            QImage image = decodeThumbnail(path);
            QMetaObject::invokeMethod(
                this, [this, name, generation, image = std::move(image)] { finishThumbnail(name, generation, image); },
                Qt::QueuedConnection);
        });
        return;
    }
    if (completion)
        completion(cached);
}

void ClipboardStore::finishThumbnail(const QString &name, quint64 generation, const QImage &image)
{
    QImage delivered;
    if (generation == m_captureGeneration) {
        if (image.isNull()) {
            m_missingThumbnails.insert(name, new bool(true));
        } else {
            delivered = image;
            m_thumbnails.insert(name, new QImage(image), qsizetype(image.bytesPerLine()) * image.height());
        }
    }
    const QList<ThumbnailCompletion> waiting = m_thumbnailRequests.take(name);
    for (const ThumbnailCompletion &completion : waiting) {
        if (completion)
            completion(delivered);
    }
}

} // namespace gorvina

/*
 * Reads the saved history or phrases straight from their files into the list that the history
 * commands print from. The two files differ in format, JSON for the history and a property list
 * for the phrases, but both end in the same record conversion. A missing or empty file counts as
 * an empty list, a file that does not parse gives a failure, and single records that do not
 * convert are left out. The caller has to keep a running copy from writing meanwhile.
 */
#include "StoredHistory.h"

#include "CommandReply.h"
#include "HistoryRecord.h"
#include "PrivateFiles.h"
#include "PropertyListReader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace gorvina::StoredHistory {

namespace {

ChannelReply unreadable(const QString &path)
{
    return CommandReply::failure(
        u"%1 cannot be read; start Gorvina, which keeps the file aside and begins anew"_s.arg(path),
        u"无法读取 %1；请启动 Gorvina，它会把该文件另存并重新开始"_s.arg(path));
}

std::variant<QList<ClipItem>, ChannelReply> readHistory(const QString &path)
{
    const PrivateFiles::ReadResult file = PrivateFiles::readFile(path);
    // A history that was never written is no error, so the commands see a list without entries.
    // This must precede the parsing, because empty bytes are not valid JSON.
    if (file.status == PrivateFiles::ReadResult::Status::Missing ||
        (file.bytes.isEmpty() && file.status == PrivateFiles::ReadResult::Status::Read))
        return QList<ClipItem>();
    if (file.status != PrivateFiles::ReadResult::Status::Read)
        return unreadable(path);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &error);
    // Valid JSON is not enough: a file whose root is an object is reported as unreadable too.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return unreadable(path);
    QList<ClipItem> entries;
    const QJsonArray records = document.array();
    entries.reserve(records.size());
    for (const QJsonValue &record : records) {
        // Skipped records leave no gap, so if the second of three does not convert, the third gets
        // index 1.
        if (auto item = itemFromJSON(record))
            entries.append(std::move(*item));
    }
    return entries;
}

// The store's own rule for a phrase record; records it would not load are not listed.
std::variant<QList<ClipItem>, ChannelReply> readPhrases(const QString &path)
{
    const PrivateFiles::ReadResult file = PrivateFiles::readFile(path);
    if (file.status == PrivateFiles::ReadResult::Status::Missing ||
        (file.bytes.isEmpty() && file.status == PrivateFiles::ReadResult::Status::Read))
        return QList<ClipItem>();
    const QVariant root = PropertyList::read(file.bytes);
    if (file.status != PrivateFiles::ReadResult::Status::Read || root.typeId() != QMetaType::QVariantList)
        return unreadable(path);
    QList<ClipItem> phrases;
    for (const QVariant &record : root.toList()) {
        const auto phrase = itemFromJSON(QJsonValue::fromVariant(record));
        // A phrase needs a name and text that is not empty; pictures and files are dropped even
        // when they have a name.
        if (phrase && phrase->kind() == ClipItem::Text && phrase->phraseName() && phrase->text() &&
            !phrase->text()->isEmpty())
            phrases.append(*phrase);
    }
    return phrases;
}

} // namespace

std::variant<QList<ClipItem>, ChannelReply> read(const QString &historyFolder, bool phrases)
{
    return phrases ? readPhrases(historyFolder + u"/phrases.plist"_s)
                   : readHistory(historyFolder + u"/history.json"_s);
}

QString imagesFolder(const QString &historyFolder)
{
    const QString folder = historyFolder + u"/images"_s;
    // HistoryOutput::get() takes the empty string as "no pictures" and answers with a failure for
    // a picture entry, while text and file entries still print.
    return QFileInfo(folder).isSymLink() ? QString() : folder;
}

} // namespace gorvina::StoredHistory

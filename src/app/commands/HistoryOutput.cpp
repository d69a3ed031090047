/*
 * Turns a list of clipboard entries into the bytes a history command prints, or into a refusal or
 * failure. Listing numbers the entries by their place in the list handed in, and fetching looks an
 * entry up by that same place or by its ID, so both must be given the same list for the numbers to
 * agree. Fetching first works out which types the entry can be given as, settles the type wanted
 * against them, and then reads the matching form. Nothing is kept between calls; a picture's bytes
 * are the one thing read from disk.
 */
#include "HistoryOutput.h"

#include "CommandReply.h"
#include "HistoryRecord.h"
#include "Language.h"
#include "PrivateFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace gorvina::HistoryOutput {

using CommandReply::failure;
using CommandReply::refusal;

namespace {

// The preview of a list line stops here; the whole text is `get`'s.
constexpr qsizetype kPreviewLength = 200;

const QString PlainText = u"text/plain"_s;
const QString Png = u"image/png"_s;
const QString UriList = u"text/uri-list"_s;
// The rich forms a text entry may keep, by the type asked for and the stored name.
const QList<std::pair<QString, QString>> RichForms{{u"text/html"_s, u"public.html"_s},
                                                   {u"text/rtf"_s, u"public.rtf"_s}};

QString kindName(const ClipItem &item)
{
    switch (item.kind()) {
    case ClipItem::Image:
        return u"image"_s;
    case ClipItem::Files:
        return u"files"_s;
    default:
        return u"text"_s;
    }
}

// Tabs, line ends and the backslash itself are escaped, so a line is one entry and reads back.
QString oneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            out += u"\\\\"_s;
        else if (c == u'\t')
            out += u"\\t"_s;
        else if (c == u'\n')
            out += u"\\n"_s;
        else if (c == u'\r')
            out += u"\\r"_s;
        else
            out += c;
    }
    return out;
}

// The one-line summary for the plain listing. Text is cut before it is escaped, so the cut cannot
// split an escape such as \n, and the finished line may be longer than the limit.
QString preview(const ClipItem &item)
{
    switch (item.kind()) {
    case ClipItem::Image:
        return u"%1x%2 PNG"_s.arg(item.pixelWidth()).arg(item.pixelHeight());
    case ClipItem::Files:
        // The joining tabs are escaped along with the rest, so the files /a and /b print as /a\t/b
        // with a backslash and a t, and the line keeps its three columns.
        return oneLine(item.filePaths().value_or(QStringList()).join(u'\t'));
    default:
        return oneLine(PreviewPrefix(item.text().value_or(QString()), kPreviewLength));
    }
}

QByteArray jsonLine(const ClipItem &item, qsizetype index)
{
    QJsonObject object{{u"index"_s, index},
                       {u"id"_s, item.itemID()},
                       {u"kind"_s, kindName(item)},
                       {u"time"_s, internetDateString(item.createdAt())}};
    // Entries without a phrase name get no "name" key at all, rather than an empty one.
    if (item.phraseName())
        object.insert(u"name"_s, *item.phraseName());
    switch (item.kind()) {
    case ClipItem::Image:
        object.insert(u"width"_s, item.pixelWidth());
        object.insert(u"height"_s, item.pixelHeight());
        break;
    case ClipItem::Files:
        object.insert(u"paths"_s, QJsonArray::fromStringList(item.filePaths().value_or(QStringList())));
        break;
    default:
        object.insert(u"text"_s, item.text().value_or(QString()));
        break;
    }
    // Compact JSON writes a line end inside a string as an escape, so the newline added here is
    // the sole one and a reader can split the output by lines.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// The types the entry can be printed as, in order of preference: get() takes the first when no
// type is asked for and quotes the list in its refusals. A rich form is named only when the entry
// has it stored, and get() relies on that when it fetches one.
QStringList typesOf(const ClipItem &item)
{
    switch (item.kind()) {
    case ClipItem::Image:
        return {Png};
    case ClipItem::Files:
        return {PlainText, UriList};
    default:
        break;
    }
    QStringList types{PlainText};
    for (const auto &[type, stored] : RichForms) {
        if (item.textFormats() && item.textFormats()->contains(stored))
            types << type;
    }
    return types;
}

ChannelReply output(const QByteArray &bytes)
{
    return {0, bytes, {}};
}

QByteArray pathLines(const QStringList &paths)
{
    QByteArray out;
    for (const QString &path : paths)
        out += path.toUtf8() + '\n';
    return out;
}

} // namespace

// An index wins over an ID when the reference has one. The result is a position in the list, so it
// stays valid only as long as the list is unchanged.
std::variant<qsizetype, ChannelReply> find(const QList<ClipItem> &entries, const EntryReference &reference)
{
    if (reference.index) {
        // With 3 entries the indexes 0 to 2 pass and 3 is refused; on an empty list even 0 is.
        if (*reference.index < entries.size())
            return *reference.index;
        return refusal(
            u"there is no entry %1: the list holds %2 (0 is the newest)"_s.arg(*reference.index)
                .arg(entries.size()),
            u"没有条目 %1：列表共有 %2 条（0 为最新）"_s.arg(*reference.index).arg(entries.size()));
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].itemID().compare(reference.id, Qt::CaseInsensitive) == 0)
            return i;
    }
    return refusal(u"there is no entry with the ID %1"_s.arg(reference.id),
                   u"没有 ID 为 %1 的条目"_s.arg(reference.id));
}

ChannelReply list(const QList<ClipItem> &entries, const HistoryCommand &command)
{
    // A limit above the size shows the whole list, and a limit of 0 prints nothing yet still
    // succeeds with exit code 0.
    const qsizetype shown = std::min(entries.size(), command.limit.value_or(entries.size()));
    QByteArray out;
    for (qsizetype i = 0; i < shown; ++i) {
        const ClipItem &item = entries[i];
        if (command.json)
            out += jsonLine(item, i);
        else
            out += (QString::number(i) + u'\t' + kindName(item) + u'\t' + preview(item) + u'\n').toUtf8();
    }
    return output(out);
}

ChannelReply get(const QList<ClipItem> &entries, const HistoryCommand &command, const QString &imagesFolder)
{
    const std::variant<qsizetype, ChannelReply> found = find(entries, command.entry);
    if (const auto *refused = std::get_if<ChannelReply>(&found))
        return *refused;
    const ClipItem &item = entries[std::get<qsizetype>(found)];
    const QStringList types = typesOf(item);
    const QString entry = command.entry.written();
    // Checked before the default type is chosen, since that default would be the PNG and would
    // send binary data to someone who did not ask for it.
    if (command.type.isEmpty() && item.kind() == ClipItem::Image)
        return refusal(
            u"entry %1 is a picture; ask for it with --type (it has: %2)"_s.arg(entry, types.join(u", ")),
            u"条目 %1 是图片；请用 --type 指定类型（它有：%2）"_s.arg(entry, types.join(u", ")));
    const QString type = command.type.isEmpty() ? types.first() : command.type;
    // After this check the type is one the entry really has, so the branches below need no case
    // for an unknown one.
    if (!types.contains(type))
        return refusal(u"entry %1 has no %2 (it has: %3)"_s.arg(entry, type, types.join(u", ")),
                       u"条目 %1 没有 %2（它有：%3）"_s.arg(entry, type, types.join(u", ")));
    if (type == Png) {
        // An empty folder means the pictures are not to be read. Without this test the path would
        // begin at the file system's root.
        const bool readable = !imagesFolder.isEmpty() && item.imageFile();
        const PrivateFiles::ReadResult file =
            readable ? PrivateFiles::readFile(imagesFolder + u'/' + *item.imageFile())
                     : PrivateFiles::ReadResult{};
        if (file.status != PrivateFiles::ReadResult::Status::Read)
            return failure(u"the picture of entry %1 cannot be read"_s.arg(entry),
                           u"无法读取条目 %1 的图片"_s.arg(entry));
        return output(file.bytes);
    }
    if (item.kind() == ClipItem::Files) {
        const QStringList paths = item.filePaths().value_or(QStringList());
        if (type == PlainText)
            return output(pathLines(paths));
        QStringList uris;
        for (const QString &path : paths)
            uris << QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
        return output(pathLines(uris));
    }
    for (const auto &[richType, stored] : RichForms) {
        // The stored formats can be dereferenced here because typesOf() offers a rich type only
        // after finding its stored name among them.
        if (type == richType)
            return output(item.textFormats()->value(stored));
    }
    return output(item.text().value_or(QString()).toUtf8());
}

} // namespace gorvina::HistoryOutput

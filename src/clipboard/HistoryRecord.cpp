/*
 * Turns clipboard items into JSON records and records back into items, with the string, date and
 * Base64 handling this needs. Two writers produce the same fields: encodeHistoryRecord appends
 * UTF-8 bytes straight to one array, while jsonFromItem builds a QJsonObject. itemFromJSON is the
 * way back and passes dates, rich forms, image names and sizes through small checkers that report
 * unfit values. A field added to one writer has to be added to the other and to itemFromJSON, or
 * it is lost on the way.
 */
#include "HistoryRecord.h"

#include "ClipboardLimits.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QUuid>

#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Writes the short or \u escape of one UTF-16 unit at `p`; returns the new end.
char *writeEscapedUnit(char *p, char16_t unit)
{
    *p++ = '\\';
    switch (unit) {
    case u'"':
        *p++ = '"';
        return p;
    case u'\\':
        *p++ = '\\';
        return p;
    case u'\n':
        *p++ = 'n';
        return p;
    case u'\r':
        *p++ = 'r';
        return p;
    case u'\t':
        *p++ = 't';
        return p;
    case u'\b':
        *p++ = 'b';
        return p;
    case u'\f':
        *p++ = 'f';
        return p;
    default:
        break;
    }
    *p++ = 'u';
    *p++ = kHexDigits[(unit >> 12) & 0xF];
    *p++ = kHexDigits[(unit >> 8) & 0xF];
    *p++ = kHexDigits[(unit >> 4) & 0xF];
    *p++ = kHexDigits[unit & 0xF];
    return p;
}

// Bytes of `text` as JSON string content: UTF-8, escapes for specials, controls and lone surrogates.
qsizetype encodedLength(QStringView text)
{
    // Must agree byte for byte with what appendJsonString writes, since that function sizes its
    // buffer from this count and does not check for room while writing. The surrounding quotes are
    // not counted. For example, `a`, a line feed and U+20AC give 1 + 2 + 3 = 6.
    qsizetype length = 0;
    const char16_t *u = text.utf16();
    const char16_t *end = u + text.size();
    while (u < end) {
        const char16_t c = *u++;
        if (c >= 0x20 && c < 0x80 && c != u'"' && c != u'\\') {
            ++length;
        } else if (c < 0x80) {
            const bool shortEscape =
                c == u'"' || c == u'\\' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\b' || c == u'\f';
            length += shortEscape ? 2 : c < 0x20 ? 6 : 1;
        } else if (c < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u)) {
            length += 4;
            // The low half belongs to the four bytes just counted; left in place, it would be
            // counted again as a lone surrogate with six.
            ++u;
        } else {
            length += QChar::isSurrogate(c) ? 6 : 3;
        }
    }
    return length;
}

void appendTwoDigits(QByteArray &out, unsigned value)
{
    out.append(char('0' + value / 10 % 10));
    out.append(char('0' + value % 10));
}

int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    // There is no bounds check, so callers make sure that `at + count` stays within the text. One
    // character that is not an ASCII digit, a sign or space included, makes the result -1, which
    // no run of digits can give.
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

void appendKey(QByteArray &out, const char *key, bool &first)
{
    // `first` belongs to the caller and is shared by the fields of one object: it holds back the
    // comma once and is then cleared. The key goes out unescaped, so it has to be plain ASCII
    // without quotes or backslashes.
    if (!first)
        out.append(',');
    first = false;
    out.append('"');
    out.append(key);
    out.append("\":");
}

void appendStringField(QByteArray &out, const char *key, QStringView value, bool &first)
{
    appendKey(out, key, first);
    appendJsonString(out, value);
}

QString newItemID()
{
    // Random on each call and not stored back in the item, so an item without an ID gets a
    // different one each time it is written.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

const char *kindName(qint64 kind)
{
    return kind == ClipItem::Image ? "image" : kind == ClipItem::Files ? "files" : "text";
}

std::optional<qint64> integerFromNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // A number held as an integer is returned as it stands, because a double is exact for all
    // integers only up to 2^53.
    const QVariant number = value.toVariant();
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    // The limit below lies a little under 2^63, about 9.223e18, so the final cast stays in range.
    // 640.7 gives 640.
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
    // Tested before decoding, so an oversized form costs no decode. Padded Base64 comes in groups
    // of four characters: `QUI=` goes on, `QUI` is refused. An empty string also goes on, and is
    // refused below for decoding to nothing.
    if (text.size() > ClipboardLimits::LargestRichFormBase64Length || text.size() % 4 != 0)
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() ||
        decoded.decoded.size() > ClipboardLimits::LargestRichFormBytes)
        return std::nullopt;
    return *decoded;
}

} // namespace

bool IsImageFilename(const QString &name)
{
    return name.size() >= 5 && !name.contains(u'/') && name.endsWith(u".png"_s);
}

void appendJsonString(QByteArray &out, QStringView text)
{
    // Straight into the output, sized exactly first so records keep no slack and nothing is copied.
    const qsizetype start = out.size();
    out.resize(start + 2 + encodedLength(text));
    // Taken only after the resize, which may move the buffer; until then the position is kept as
    // the offset `start`.
    char *p = out.data() + start;
    *p++ = '"';
    const char16_t *u = text.utf16();
    const char16_t *end = u + text.size();
    while (u < end) {
        const char16_t c = *u;
        if (c < 0x80) {
            if (c < 0x20 || c == u'"' || c == u'\\')
                p = writeEscapedUnit(p, c);
            else
                *p++ = char(c);
            ++u;
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
            ++u;
        } else if (QChar::isHighSurrogate(c) && u + 1 < end && QChar::isLowSurrogate(u[1])) {
            // U+1F600 arrives as the units D83D DE00 and leaves as the bytes F0 9F 98 80.
            const char32_t cp = QChar::surrogateToUcs4(c, u[1]);
            *p++ = char(0xF0 | (cp >> 18));
            *p++ = char(0x80 | ((cp >> 12) & 0x3F));
            *p++ = char(0x80 | ((cp >> 6) & 0x3F));
            *p++ = char(0x80 | (cp & 0x3F));
            u += 2;
        } else if (QChar::isSurrogate(c)) {
            p = writeEscapedUnit(p, c);
            ++u;
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
            ++u;
        }
    }
    *p++ = '"';
    out.resize(p - out.constData());
}

void appendInternetDate(QByteArray &out, const QDateTime &when)
{
    using namespace std::chrono;
    // Seconds since the epoch are UTC whatever zone `when` carries, so nothing is converted here.
    // `when` must be valid; both record writers put the current time in place of an invalid one
    // before they call.
    const sys_seconds seconds{std::chrono::seconds{when.toSecsSinceEpoch()}};
    // Rounding down rather than toward zero keeps times before 1970 right: second -1 falls in day
    // -1 and leaves 23:59:59, giving 1969-12-31T23:59:59Z.
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss time{seconds - day};
    const int year = int(date.year());
    if (year < 0 || year > 9999) {
        out.append(when.toUTC().toString(Qt::ISODate).toLatin1());
        return;
    }
    appendTwoDigits(out, unsigned(year / 100));
    appendTwoDigits(out, unsigned(year % 100));
    out.append('-');
    appendTwoDigits(out, unsigned(date.month()));
    out.append('-');
    appendTwoDigits(out, unsigned(date.day()));
    out.append('T');
    appendTwoDigits(out, unsigned(time.hours().count()));
    out.append(':');
    appendTwoDigits(out, unsigned(time.minutes().count()));
    out.append(':');
    appendTwoDigits(out, unsigned(time.seconds().count()));
    out.append('Z');
}

QString internetDateString(const QDateTime &when)
{
    QByteArray out;
    appendInternetDate(out, when);
    return QString::fromLatin1(out);
}

QDateTime parseInternetDate(QStringView text)
{
    // yyyy-MM-ddTHH:mm:ss then Z, ±hh:mm or ±hhmm.
    if (text.size() < 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
        text[16] != u':')
        return {};
    // The length test above guarantees 19 characters of date and time plus at least one of zone,
    // so these fixed positions exist.
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // A failed month or day makes the QDate invalid, but year -1 is a real year there (1 BC), so
    // the year needs its own test.
    if (year < 0 || !date.isValid() || hour < 0 || minute < 0 || second < 0 || !time.isValid())
        return {};
    // Fractional seconds land in this part and fail: `.5Z` by its length, `.500Z` by its first
    // character.
    const QStringView zone = text.mid(19);
    if (zone == u"Z")
        return QDateTime(date, time, Qt::UTC);
    if (zone.size() != 5 && zone.size() != 6)
        return {};
    if (zone[0] != u'+' && zone[0] != u'-')
        return {};
    if (zone.size() == 6 && zone[3] != u':')
        return {};
    // Counting the minutes from the end serves both spellings: they start at position 4 in
    // `+02:00` and at 3 in `+0200`.
    const int hours = digitsAt(zone, 1, 2), minutes = digitsAt(zone, zone.size() - 2, 2);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return {};
    // The offset is how far local time runs ahead of UTC, so 08:30:00+02:00 has the offset 7200
    // and becomes 06:30:00Z.
    const int offset = (hours * 3600 + minutes * 60) * (zone[0] == u'-' ? -1 : 1);
    return QDateTime(date, time, QTimeZone(offset)).toUTC();
}

QByteArray encodeHistoryRecord(const ClipItem &item)
{
    QByteArray out;
    // Only an estimate to spare reallocations: the size counts UTF-16 units, and escapes,
    // non-ASCII characters or rich forms can take more bytes.
    out.reserve(160 + (item.text() ? item.text()->size() : 0));
    bool first = true;
    out.append('{');
    appendStringField(out, "id", item.itemID().isEmpty() ? newItemID() : item.itemID(), first);
    appendKey(out, "createdAt", first);
    out.append('"');
    appendInternetDate(out, item.createdAt().isValid() ? item.createdAt() : QDateTime::currentDateTimeUtc());
    out.append('"');
    appendKey(out, "kind", first);
    out.append('"');
    out.append(kindName(item.kind()));
    out.append('"');
    appendStringField(out, "contentHash", item.contentHash(), first);
    if (item.text())
        appendStringField(out, "text", *item.text(), first);
    if (item.phraseName())
        appendStringField(out, "phraseName", *item.phraseName(), first);
    // Empty formats are left out, while an empty path list is still written as `[]` and read back
    // as an empty list.
    if (item.textFormats() && !item.textFormats()->isEmpty()) {
        appendKey(out, "textFormats", first);
        out.append('{');
        bool firstFormat = true;
        for (auto it = item.textFormats()->cbegin(); it != item.textFormats()->cend(); ++it) {
            if (!firstFormat)
                out.append(',');
            firstFormat = false;
            appendJsonString(out, it.key());
            out.append(':');
            out.append('"');
            // The Base64 alphabet has no character that JSON needs escaped, so this skips
            // appendJsonString.
            out.append(it.value().toBase64());
            out.append('"');
        }
        out.append('}');
    }
    if (item.filePaths()) {
        appendKey(out, "filePaths", first);
        out.append('[');
        bool firstPath = true;
        for (const QString &path : *item.filePaths()) {
            if (!firstPath)
                out.append(',');
            firstPath = false;
            appendJsonString(out, path);
        }
        out.append(']');
    }
    if (item.imageFile())
        appendStringField(out, "imageFile", *item.imageFile(), first);
    if (item.pixelWidth() > 0) {
        appendKey(out, "pixelWidth", first);
        out.append(QByteArray::number(item.pixelWidth()));
    }
    if (item.pixelHeight() > 0) {
        appendKey(out, "pixelHeight", first);
        out.append(QByteArray::number(item.pixelHeight()));
    }
    out.append('}');
    return out;
}

QJsonObject jsonFromItem(const ClipItem &item)
{
    // QJsonObject keeps its keys sorted, whereas encodeHistoryRecord writes them in the order of
    // its statements, so compare the two by fields and not by bytes.
    QJsonObject record;
    record.insert(u"id"_s, item.itemID().isEmpty() ? newItemID() : item.itemID());
    record.insert(
        u"createdAt"_s,
        internetDateString(item.createdAt().isValid() ? item.createdAt() : QDateTime::currentDateTimeUtc()));
    record.insert(u"kind"_s, QString::fromLatin1(kindName(item.kind())));
    record.insert(u"contentHash"_s, item.contentHash());
    if (item.text())
        record.insert(u"text"_s, *item.text());
    if (item.phraseName())
        record.insert(u"phraseName"_s, *item.phraseName());
    if (item.textFormats() && !item.textFormats()->isEmpty()) {
        QJsonObject formats;
        for (auto it = item.textFormats()->cbegin(); it != item.textFormats()->cend(); ++it)
            formats.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
        record.insert(u"textFormats"_s, formats);
    }
    if (item.filePaths())
        record.insert(u"filePaths"_s, QJsonArray::fromStringList(*item.filePaths()));
    if (item.imageFile())
        record.insert(u"imageFile"_s, *item.imageFile());
    if (item.pixelWidth() > 0)
        record.insert(u"pixelWidth"_s, item.pixelWidth());
    if (item.pixelHeight() > 0)
        record.insert(u"pixelHeight"_s, item.pixelHeight());
    return record;
}

std::optional<ClipItem> itemFromJSON(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject record = value.toObject();
    const QJsonValue id = record.value(QLatin1String("id"));
    const QJsonValue hash = record.value(QLatin1String("contentHash"));
    // Empty strings are accepted; an empty ID is then replaced by a fresh one at each write.
    if (!id.isString() || !hash.isString())
        return std::nullopt;

    ClipItem item;
    item.setItemID(id.toString());
    item.setContentHash(hash.toString());

    const QString kind = record.value(QLatin1String("kind")).toString();
    // A missing or unknown kind becomes Text instead of losing the record. The kind is not checked
    // against the other fields, so an Image item can come back without an image file.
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
        // Only the two forms that are ever written back to the clipboard are worth keeping.
        for (const QString &type : {u"public.rtf"_s, u"public.html"_s}) {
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
        // Set even when no element was a string, so a present array gives a list, perhaps an empty
        // one, and a missing array leaves the paths untouched.
        item.setFilePaths(paths);
    }

    // The condition tests whether a number was read, not its value, so zero and negative sizes are
    // set too; both writers leave those out again.
    if (const auto width = integerFromNumber(record.value(QLatin1String("pixelWidth"))))
        item.setPixelWidth(*width);
    if (const auto height = integerFromNumber(record.value(QLatin1String("pixelHeight"))))
        item.setPixelHeight(*height);
    return item;
}

} // namespace gorvina

#include "HistoryFileReader.h"

#include "ClipboardLimits.h"
#include "HistoryRecord.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>
#include <cstring>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = kEveryByte * 0x80;

// Whether one of the 8 bytes is not plain string content the writer leaves as it is: a quote, a
// backslash, a control character or a byte of a multi-byte UTF-8 sequence.
bool holdsSpecialByte(std::uint64_t word)
{
    const auto anyZero = [](std::uint64_t x) { return (x - kEveryByte) & ~x; };
    const std::uint64_t quote = anyZero(word ^ (kEveryByte * '"'));
    const std::uint64_t backslash = anyZero(word ^ (kEveryByte * '\\'));
    const std::uint64_t control = (word - kEveryByte * 0x20) & ~word;
    return ((quote | backslash | control | word) & kHighBits) != 0;
}

// The length of the well-formed UTF-8 sequence at `p` whose lead byte is at least 0x80 (shortest
// form, no surrogate), or 0: only such text decodes and encodes back to the same bytes.
int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    const auto follows = [&](int i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return p + i < end && p[i] >= low && p[i] <= high;
    };
    const unsigned char lead = p[0];
    if (lead >= 0xC2 && lead <= 0xDF)
        return follows(1) ? 2 : 0;
    if (lead == 0xE0)
        return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if (lead == 0xED)
        return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (lead >= 0xE1 && lead <= 0xEF)
        return follows(1) && follows(2) ? 3 : 0;
    if (lead == 0xF0)
        return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3)
        return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (lead == 0xF4)
        return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
}

int lowerHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads a file only where it is exactly what the writer (encodeHistoryRecord joined by
// HistoryFileBytes) makes: each record's fields in the writer's order, its escapes, its numbers,
// its Base64. So every item read here encodes to the very bytes it was read from, and anything
// else is refused as a whole, to be read as a JSON document instead.
class WrittenFormReader
{
public:
    explicit WrittenFormReader(QByteArrayView bytes)
        : m_at(reinterpret_cast<const unsigned char *>(bytes.data())), m_end(m_at + bytes.size())
    {
    }

    std::optional<QList<HistoryFileRecord>> records()
    {
        QList<HistoryFileRecord> records;
        if (!take("["))
            return std::nullopt;
        if (!take("]")) {
            do {
                const unsigned char *start = m_at;
                auto item = record();
                if (!item)
                    return std::nullopt;
                records.append(
                    {std::move(*item), QByteArray(reinterpret_cast<const char *>(start), m_at - start)});
            } while (take(","));
            if (!take("]"))
                return std::nullopt;
        }
        if (m_at != m_end)
            return std::nullopt;
        return records;
    }

private:
    bool take(QByteArrayView literal)
    {
        if (m_end - m_at < literal.size() || std::memcmp(m_at, literal.data(), size_t(literal.size())) != 0)
            return false;
        m_at += literal.size();
        return true;
    }

    std::optional<ClipItem> record()
    {
        ClipItem item;
        QString text;
        if (!take("{\"id\":") || !string(text) || text.isEmpty())
            return std::nullopt;
        item.setItemID(text);
        QDateTime createdAt;
        if (!take(",\"createdAt\":\"") || !date(createdAt) || !take("\",\"kind\":\""))
            return std::nullopt;
        item.setCreatedAt(createdAt);
        if (take("text\""))
            item.setKind(ClipItem::Text);
        else if (take("image\""))
            item.setKind(ClipItem::Image);
        else if (take("files\""))
            item.setKind(ClipItem::Files);
        else
            return std::nullopt;
        if (!take(",\"contentHash\":") || !string(text))
            return std::nullopt;
        item.setContentHash(text);
        if (take(",\"text\":")) {
            if (!string(text))
                return std::nullopt;
            item.setText(text);
        }
        if (take(",\"phraseName\":")) {
            if (!string(text))
                return std::nullopt;
            item.setPhraseName(text);
        }
        if (take(",\"textFormats\":{")) {
            TextFormats formats;
            if (!textFormats(formats))
                return std::nullopt;
            item.setTextFormats(formats);
        }
        if (take(",\"filePaths\":[")) {
            QStringList paths;
            if (!take("]")) {
                do {
                    if (!string(text))
                        return std::nullopt;
                    paths.append(text);
                } while (take(","));
                if (!take("]"))
                    return std::nullopt;
            }
            item.setFilePaths(paths);
        }
        if (take(",\"imageFile\":")) {
            if (!string(text) || !IsImageFilename(text))
                return std::nullopt;
            item.setImageFile(text);
        }
        qint64 side = 0;
        if (take(",\"pixelWidth\":")) {
            if (!positiveInteger(side))
                return std::nullopt;
            item.setPixelWidth(side);
        }
        if (take(",\"pixelHeight\":")) {
            if (!positiveInteger(side))
                return std::nullopt;
            item.setPixelHeight(side);
        }
        if (!take("}"))
            return std::nullopt;
        return item;
    }

    // A string as appendJsonString writes it: raw UTF-8, short escapes for the characters that
    // have one, \u00xx for other controls and \udxxx for lone surrogates, in lower-case hex.
    bool string(QString &out)
    {
        if (!take("\""))
            return false;
        out.clear();
        const unsigned char *run = m_at;
        bool afterHighSurrogate = false;
        const auto endRun = [&] {
            // fromUtf8 drops a byte order mark at the start, which is text here like any other.
            for (; m_at - run >= 3 && std::memcmp(run, "\xEF\xBB\xBF", 3) == 0; run += 3)
                out.append(QChar(0xFEFF));
            out.append(QString::fromUtf8(reinterpret_cast<const char *>(run), m_at - run));
        };
        while (true) {
            while (m_end - m_at >= 8) {
                std::uint64_t word;
                std::memcpy(&word, m_at, sizeof word);
                if (holdsSpecialByte(word))
                    break;
                m_at += 8;
                afterHighSurrogate = false;
            }
            if (m_at == m_end)
                return false;
            const unsigned char c = *m_at;
            if (c == '"') {
                endRun();
                ++m_at;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c >= 0x80) {
                const int length = sequenceLength(m_at, m_end);
                if (length == 0)
                    return false;
                m_at += length;
                afterHighSurrogate = false;
                continue;
            }
            if (c != '\\') {
                ++m_at;
                afterHighSurrogate = false;
                continue;
            }
            endRun();
            char16_t unit = 0;
            if (!escape(unit, afterHighSurrogate))
                return false;
            out.append(QChar(unit));
            afterHighSurrogate = QChar::isHighSurrogate(unit);
            run = m_at;
        }
    }

    // One escape at the backslash; false where the writer would have written something else.
    bool escape(char16_t &unit, bool afterHighSurrogate)
    {
        if (m_end - m_at < 2)
            return false;
        const char kind = char(m_at[1]);
        m_at += 2;
        switch (kind) {
        case '"':
            unit = u'"';
            return true;
        case '\\':
            unit = u'\\';
            return true;
        case 'n':
            unit = u'\n';
            return true;
        case 'r':
            unit = u'\r';
            return true;
        case 't':
            unit = u'\t';
            return true;
        case 'b':
            unit = u'\b';
            return true;
        case 'f':
            unit = u'\f';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        if (m_end - m_at < 4)
            return false;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = lowerHexDigit(char(m_at[i]));
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        m_at += 4;
        unit = char16_t(value);
        const bool shortEscaped =
            unit == u'\n' || unit == u'\r' || unit == u'\t' || unit == u'\b' || unit == u'\f';
        if (unit < 0x20)
            return !shortEscaped;
        // A low surrogate right after a high one is a pair, which the writer writes as UTF-8.
        return QChar::isHighSurrogate(unit) || (QChar::isLowSurrogate(unit) && !afterHighSurrogate);
    }

    // "yyyy-MM-ddTHH:mm:ssZ" that appendInternetDate writes back unchanged.
    bool date(QDateTime &out)
    {
        constexpr qsizetype length = 20;
        if (m_end - m_at < length)
            return false;
        const QByteArrayView text(m_at, length);
        out = parseInternetDate(QString::fromLatin1(text));
        if (!out.isValid())
            return false;
        QByteArray again;
        appendInternetDate(again, out);
        if (again != text)
            return false;
        m_at += length;
        return true;
    }

    // "public.html" then "public.rtf", at least one, each Base64 that decodes within the limits and
    // is what toBase64 gives for its bytes.
    bool textFormats(TextFormats &out)
    {
        struct Form
        {
            QString type;
            QByteArrayView key;
        };
        for (const Form &form :
             {Form{u"public.html"_s, "\"public.html\":\""}, Form{u"public.rtf"_s, "\"public.rtf\":\""}}) {
            if (!out.isEmpty() && !take(","))
                break;
            if (!take(form.key)) {
                if (!out.isEmpty())
                    return false;
                continue;
            }
            const auto *close =
                static_cast<const unsigned char *>(std::memchr(m_at, '"', size_t(m_end - m_at)));
            if (!close)
                return false;
            const QByteArray text(reinterpret_cast<const char *>(m_at), close - m_at);
            if (text.size() > ClipboardLimits::LargestRichFormBase64Length || text.size() % 4 != 0)
                return false;
            const auto decoded =
                QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded || decoded.decoded.isEmpty() ||
                decoded.decoded.size() > ClipboardLimits::LargestRichFormBytes ||
                decoded.decoded.toBase64() != text)
                return false;
            out.insert(form.type, decoded.decoded);
            m_at = close + 1;
        }
        return !out.isEmpty() && take("}");
    }

    // The decimal form QByteArray::number writes for a positive number of up to 15 digits, which
    // every JSON reader takes exactly.
    bool positiveInteger(qint64 &out)
    {
        const unsigned char *start = m_at;
        out = 0;
        while (m_at < m_end && *m_at >= '0' && *m_at <= '9' && m_at - start < 16) {
            out = out * 10 + (*m_at - '0');
            ++m_at;
        }
        const qsizetype digits = m_at - start;
        return digits > 0 && digits <= 15 && *start != '0';
    }

    const unsigned char *m_at;
    const unsigned char *m_end;
};

} // namespace

std::optional<QList<HistoryFileRecord>> readHistoryFile(const QByteArray &bytes)
{
    if (auto records = WrittenFormReader(bytes).records())
        return records;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<HistoryFileRecord> records;
    const QJsonArray array = document.array();
    records.reserve(array.size());
    for (const QJsonValue &record : array) {
        if (auto item = itemFromJSON(record))
            records.append({std::move(*item), QByteArray()});
    }
    return records;
}

} // namespace gorvina

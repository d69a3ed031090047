/*
 * Converts between XML property lists and trees of QVariant. Reader walks the token stream by
 * recursive descent: document() finds the plist element, value() picks a handler by element name,
 * and array() and dict() call value() again for their children. Writer mirrors it, choosing by the
 * QVariant's type and appending to a byte buffer. Nesting is bounded by MaximumDepth in both, and
 * a failure anywhere makes the whole conversion fail with its message, so no partly built result
 * reaches the caller. Each Reader or Writer serves one document.
 */
#include "PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace gorvina::PropertyList {

namespace {

void setError(QString *target, const QString &message)
{
    if (target)
        *target = message;
}

// ---- reading ----------------------------------------------------------------------------------

class Reader
{
public:
    explicit Reader(const QByteArray &xml) : m_xml(xml) {}

    QVariant document(QString *errorMessage)
    {
        QVariant root;
        bool sawPlist = false;
        // plistBody() consumes everything up to the end of the plist element, so this loop sees
        // only what stands outside it. It runs on to the end of the document so that errors after
        // the plist are still found.
        while (!m_failed && !m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (sawPlist || m_xml.name() != u"plist") {
                    fail(QStringLiteral("expected one <plist> element"));
                    break;
                }
                sawPlist = true;
                root = plistBody();
                break;
            case QXmlStreamReader::Invalid:
                fail(m_xml.errorString());
                break;
            default:
                break;
            }
        }
        if (!m_failed && !sawPlist)
            fail(QStringLiteral("no <plist> element"));
        if (m_failed) {
            setError(errorMessage, m_error);
            return {};
        }
        return root;
    }

private:
    void fail(const QString &message)
    {
        // The first failure wins: a caller higher up may report its own follow-on error, which
        // would hide the real cause and its position.
        if (m_failed)
            return;
        m_failed = true;
        m_error = QStringLiteral("line %1, column %2: %3")
                      .arg(m_xml.lineNumber())
                      .arg(m_xml.columnNumber())
                      .arg(message);
    }

    // Moves to the next start or end element; anything but white space between elements is refused.
    QXmlStreamReader::TokenType nextStructural()
    {
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            switch (token) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
                return token;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace()) {
                    fail(QStringLiteral("unexpected text"));
                    return QXmlStreamReader::Invalid;
                }
                break;
            case QXmlStreamReader::Invalid:
                fail(m_xml.errorString());
                return token;
            default:
                break;
            }
        }
        fail(QStringLiteral("unexpected end of document"));
        return QXmlStreamReader::Invalid;
    }

    QVariant plistBody()
    {
        // An end element here means an empty plist. For an Invalid token the reason is already
        // recorded.
        if (nextStructural() != QXmlStreamReader::StartElement) {
            if (!m_failed)
                fail(QStringLiteral("empty <plist>"));
            return {};
        }
        QVariant root = value(0);
        // value() stops after its own end element, so the next structural token must be the end of
        // the plist; a start element would be a second value.
        if (!m_failed && nextStructural() != QXmlStreamReader::EndElement)
            fail(QStringLiteral("more than one value in <plist>"));
        return root;
    }

    // Called on a start element; returns after its end element.
    QVariant value(int depth)
    {
        const QStringView name = m_xml.name();
        if (name == u"array" || name == u"dict") {
            // The root container comes in with depth 0 and its children with 1, so at most
            // MaximumDepth containers can stand inside each other. The check keeps deeply nested
            // input from exhausting the stack through recursion.
            if (depth >= MaximumDepth) {
                fail(QStringLiteral("nesting deeper than %1").arg(MaximumDepth));
                return {};
            }
            return name == u"array" ? array(depth + 1) : dict(depth + 1);
        }
        if (name == u"true" || name == u"false") {
            // Taken before text(), which moves the reader on from the element that name points
            // into.
            const bool flag = name == u"true";
            if (!text().isEmpty() && !m_failed)
                fail(QStringLiteral("<true/> and <false/> take no content"));
            return flag;
        }
        if (name == u"string")
            return text();
        if (name == u"integer")
            return integer(text().trimmed());
        if (name == u"real")
            return real(text().trimmed());
        if (name == u"data")
            return data(text());
        if (name == u"date")
            return date(text().trimmed());
        fail(QStringLiteral("unknown element <%1>").arg(name));
        return {};
    }

    QString text()
    {
        // Reads up to and including the matching end element; a child element inside is an error,
        // so no scalar is made from mixed content.
        QString result = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return result;
    }

    QVariant array(int depth)
    {
        QVariantList list;
        while (!m_failed) {
            // This is either the array's own end element, since value() has consumed those of its
            // children, or a failure that document() acts on.
            if (nextStructural() != QXmlStreamReader::StartElement)
                break;
            list.append(value(depth));
        }
        return list;
    }

    QVariant dict(int depth)
    {
        QVariantMap map;
        while (!m_failed) {
            if (nextStructural() != QXmlStreamReader::StartElement)
                break;
            if (m_xml.name() != u"key") {
                fail(QStringLiteral("expected <key> in <dict>"));
                break;
            }
            const QString key = text();
            if (m_failed)
                break;
            // An end element here is a key with no value. If nextStructural() has failed itself,
            // its message stays, as fail() keeps the first.
            if (nextStructural() != QXmlStreamReader::StartElement) {
                fail(QStringLiteral("<key> without a value"));
                break;
            }
            // A repeated key replaces the earlier value, so the last one wins.
            map.insert(key, value(depth));
        }
        return map;
    }

    QVariant integer(const QString &digits)
    {
        if (m_failed)
            return {};
        // The sign and the 0x prefix are taken off by hand, so that the digits can be parsed as an
        // unsigned magnitude over the full 64-bit range: "-0x10" leaves "10" in base 16 and gives
        // -16.
        QStringView rest(digits);
        bool negative = false;
        if (rest.startsWith(u'-') || rest.startsWith(u'+')) {
            negative = rest.front() == u'-';
            rest = rest.mid(1);
        }
        int base = 10;
        if (rest.startsWith(u"0x") || rest.startsWith(u"0X")) {
            base = 16;
            rest = rest.mid(2);
        }
        // Refuses a second sign: without this, the "+5" left over from "++5" would still parse.
        bool ok = !rest.isEmpty() && rest.front() != u'+' && rest.front() != u'-';
        const qulonglong magnitude = ok ? rest.toULongLong(&ok, base) : 0;
        // Values up to 9223372036854775807 come back as qlonglong; larger ones, up to
        // 18446744073709551615, as qulonglong.
        if (ok && !negative)
            return magnitude <= qulonglong(std::numeric_limits<qlonglong>::max())
                       ? QVariant(qlonglong(magnitude))
                       : QVariant(magnitude);
        // The magnitude of the lowest qlonglong, 9223372036854775808, does not fit a positive
        // qlonglong, so that case is returned as min() rather than by negation.
        constexpr qulonglong limit = qulonglong(std::numeric_limits<qlonglong>::max()) + 1;
        if (ok && magnitude <= limit)
            return magnitude == limit ? std::numeric_limits<qlonglong>::min() : -qlonglong(magnitude);
        fail(QStringLiteral("bad <integer> \"%1\"").arg(digits));
        return {};
    }

    QVariant real(const QString &digits)
    {
        if (m_failed)
            return {};
        // These spellings are matched without regard to case and include the ones realText()
        // writes, so such numbers survive a round trip.
        const QString lower = digits.toLower();
        if (lower == u"nan")
            return std::numeric_limits<double>::quiet_NaN();
        if (lower == u"inf" || lower == u"infinity" || lower == u"+inf" || lower == u"+infinity")
            return std::numeric_limits<double>::infinity();
        if (lower == u"-inf" || lower == u"-infinity")
            return -std::numeric_limits<double>::infinity();
        bool ok = false;
        const double number = digits.toDouble(&ok);
        if (ok)
            return number;
        fail(QStringLiteral("bad <real> \"%1\"").arg(digits));
        return {};
    }

    QVariant data(const QString &text)
    {
        if (m_failed)
            return {};
        QByteArray compact;
        compact.reserve(text.size());
        // White space goes because the text may be wrapped and indented. A character outside ASCII
        // becomes "!", which is not in the Base64 alphabet and makes decoding fail; cutting it to
        // one byte would turn U+0141 into "A".
        for (QChar c : text) {
            if (!c.isSpace())
                compact.append(char(c.unicode() < 0x80 ? c.unicode() : '!'));
        }
        const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return *decoded;
        fail(QStringLiteral("bad Base64 in <data>"));
        return {};
    }

    QVariant date(const QString &text)
    {
        if (m_failed)
            return {};
        static const QRegularExpression pattern(
            QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})Z$"));
        const auto match = pattern.match(text);
        if (match.hasMatch()) {
            const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
            const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
            // The pattern checks only the digits; day 30 of February or hour 25 matches it and is
            // refused here.
            if (day.isValid() && time.isValid())
                return QDateTime(day, time, QTimeZone::utc());
        }
        fail(QStringLiteral("bad <date> \"%1\"").arg(text));
        return {};
    }

    QXmlStreamReader m_xml;
    bool m_failed = false;
    QString m_error;
};

// ---- writing ----------------------------------------------------------------------------------
//
// Written by hand rather than with QXmlStreamWriter: that writer turns '"' into &quot; and drops
// control characters, and plist readers expect the exact escaping of the standard writers
// (only <, > and & escaped). Carriage returns are written as &#13; because XML readers turn a raw
// CR into LF, which would change a text on its way back.

class Writer
{
public:
    bool document(const QVariant &root, QByteArray *out, QString *errorMessage)
    {
        m_out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                     "<plist version=\"1.0\">\n");
        // *out is set only once the whole tree is written, so after a failure the caller's array
        // is as it was.
        if (!value(root, 0)) {
            setError(errorMessage, m_error);
            return false;
        }
        m_out.append("</plist>\n");
        *out = std::move(m_out);
        return true;
    }

private:
    void indent(int depth) { m_out.append(QByteArray(depth, '\t')); }

    bool escaped(const QString &text)
    {
        // Checked first, because XML 1.0 forbids these characters even as numeric references, so
        // no escaping could carry them.
        if (const auto character = firstUnsupportedCharacter(text)) {
            m_error = QStringLiteral("string holds U+%1, which XML 1.0 cannot carry")
                          .arg(uint(*character), 4, 16, QLatin1Char('0'));
            return false;
        }
        QString out;
        out.reserve(text.size());
        for (QChar c : text) {
            switch (c.unicode()) {
            case u'<':
                out.append(u"&lt;");
                break;
            case u'>':
                out.append(u"&gt;");
                break;
            case u'&':
                out.append(u"&amp;");
                break;
            case u'\r':
                out.append(u"&#13;");
                break;
            default:
                out.append(c);
            }
        }
        m_out.append(out.toUtf8());
        return true;
    }

    bool textElement(const char *tag, const QString &text, int depth)
    {
        indent(depth);
        m_out.append('<').append(tag).append('>');
        if (!escaped(text))
            return false;
        m_out.append("</").append(tag).append(">\n");
        return true;
    }

    // The text goes out unescaped, so it must hold no markup characters; the callers pass numbers
    // and dates.
    void plainElement(const char *tag, const QByteArray &text, int depth)
    {
        indent(depth);
        m_out.append('<').append(tag).append('>').append(text).append("</").append(tag).append(">\n");
    }

    // Base64 in lines of 76 characters, each indented like the element (at most 8 tabs).
    void data(const QByteArray &bytes, int depth)
    {
        indent(depth);
        m_out.append("<data>\n");
        const QByteArray base64 = bytes.toBase64();
        // A line of 76 characters carries 57 bytes: 58 bytes encode to 80 characters, written as a
        // line of 76 and one of 4. Reader::data() drops the line breaks and tabs again.
        for (qsizetype at = 0; at < base64.size(); at += 76) {
            indent(qMin(depth, 8));
            m_out.append(base64.mid(at, 76)).append('\n');
        }
        indent(depth);
        m_out.append("</data>\n");
    }

    static QByteArray realText(double number)
    {
        if (std::isnan(number))
            return "nan";
        if (std::isinf(number))
            return number > 0 ? "+infinity" : "-infinity";
        // 17 significant digits are enough to read the same double back; 0.1 is written as
        // 0.10000000000000001.
        return QByteArray::number(number, 'g', 17);
    }

    bool value(const QVariant &v, int depth)
    {
        // The root has depth 0; a value at MaximumDepth is still written and one a level deeper
        // stops the document, which bounds the recursion.
        if (depth > MaximumDepth) {
            m_error = QStringLiteral("nesting deeper than %1").arg(MaximumDepth);
            return false;
        }
        switch (v.typeId()) {
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return array(v.toList(), depth);
        case QMetaType::QVariantMap:
            return dict(v.toMap(), depth);
        // A hash has no fixed order; sorting its entries through a map gives the same content the
        // same bytes each time.
        case QMetaType::QVariantHash: {
            const QVariantHash hash = v.toHash();
            QVariantMap sorted;
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                sorted.insert(it.key(), it.value());
            return dict(sorted, depth);
        }
        case QMetaType::QString:
            return textElement("string", v.toString(), depth);
        case QMetaType::Bool:
            indent(depth);
            m_out.append(v.toBool() ? "<true/>\n" : "<false/>\n");
            return true;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::SChar:
            plainElement("integer", QByteArray::number(v.toLongLong()), depth);
            return true;
        // Unsigned types go through toULongLong(), since values above 9223372036854775807 would
        // not fit the signed path.
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
            plainElement("integer", QByteArray::number(v.toULongLong()), depth);
            return true;
        case QMetaType::Double:
        case QMetaType::Float:
            plainElement("real", realText(v.toDouble()), depth);
            return true;
        case QMetaType::QByteArray:
            data(v.toByteArray(), depth);
            return true;
        case QMetaType::QDateTime: {
            const QDateTime when = v.toDateTime();
            if (!when.isValid())
                break;
            // toUTC() makes the text end in "Z", as Reader::date() requires; Qt::ISODate drops
            // fractions of a second.
            plainElement("date", when.toUTC().toString(Qt::ISODate).toLatin1(), depth);
            return true;
        }
        default:
            break;
        }
        m_error = QStringLiteral("a %1 value has no property-list form")
                      .arg(QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "null"));
        return false;
    }

    bool array(const QVariantList &list, int depth)
    {
        indent(depth);
        if (list.isEmpty()) {
            m_out.append("<array/>\n");
            return true;
        }
        m_out.append("<array>\n");
        for (const QVariant &element : list) {
            if (!value(element, depth + 1))
                return false;
        }
        indent(depth);
        m_out.append("</array>\n");
        return true;
    }

    bool dict(const QVariantMap &map, int depth)
    {
        indent(depth);
        if (map.isEmpty()) {
            m_out.append("<dict/>\n");
            return true;
        }
        m_out.append("<dict>\n");
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!textElement("key", it.key(), depth + 1) || !value(it.value(), depth + 1))
                return false;
        }
        indent(depth);
        m_out.append("</dict>\n");
        return true;
    }

    QByteArray m_out;
    QString m_error;
};

} // namespace

// On success the result is a valid QVariant whatever the root is, so isValid() tells success from
// failure even without errorMessage.
QVariant read(const QByteArray &xml, QString *errorMessage)
{
    return Reader(xml).document(errorMessage);
}

QVariant readFile(const QString &path, QString *errorMessage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(errorMessage, file.errorString());
        return {};
    }
    return read(file.readAll(), errorMessage);
}

// Walks UTF-16 units, so an unpaired surrogate is reported as its own code, such as U+D83D.
std::optional<char32_t> firstUnsupportedCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool pairedSurrogate = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                                     QChar::isLowSurrogate(text.at(i + 1).unicode());
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF ||
            (QChar::isSurrogate(c) && !pairedSurrogate))
            return char32_t(c);
        // Skips the low half, which on its own would look unpaired in the next step: U+1F600 is
        // D83D followed by DE00.
        if (pairedSurrogate)
            ++i;
    }
    return std::nullopt;
}

// Empty on failure; a written document is never empty, as it has at least the XML header.
QByteArray write(const QVariant &root, QString *errorMessage)
{
    QByteArray out;
    Writer().document(root, &out, errorMessage);
    return out;
}

bool writeFile(const QString &path, const QVariant &root, QString *errorMessage)
{
    QByteArray bytes;
    // The tree is converted before the file is opened, so a value without a property-list form
    // leaves the file untouched.
    if (!Writer().document(root, &bytes, errorMessage))
        return false;
    QSaveFile file(path);
    // QSaveFile replaces the old file only at commit(), and a failed open or a short write skips
    // that call, so the old contents stay.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setError(errorMessage, file.errorString());
        return false;
    }
    return true;
}

} // namespace gorvina::PropertyList

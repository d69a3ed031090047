/*
 * Parses an XML property list into a QVariant tree, or gives an invalid QVariant and a message.
 * The bytes are first checked for a foreign encoding, then a recursive descent runs over one
 * QXmlStreamReader: document() finds the root, plistBody() takes its single value, and value()
 * hands each element to a container or scalar parser. They share the stream position, so on
 * success each must leave it on the end element of what it parsed. The first failure sets a flag
 * that ends the loops and makes document() drop the partial tree.
 */
#include "PropertyListReader.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <limits>

using namespace Qt::StringLiterals;

namespace gorvina::PropertyList {

namespace {

void setError(QString *target, const QString &message)
{
    if (target)
        *target = message;
}

class Reader
{
public:
    explicit Reader(const QByteArray &xml) : m_xml(xml) {}

    // A successful read is always a valid QVariant, even for an empty array or string, so
    // isValid() tells success from failure without looking at the message.
    QVariant document(QString *errorMessage)
    {
        QVariant root;
        bool sawPlist = false;
        while (!m_failed && !m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartDocument:
                if (const QStringView encoding = m_xml.documentEncoding();
                    !encoding.isEmpty() && encoding.compare(u"UTF-8", Qt::CaseInsensitive) != 0)
                    fail(u"encoding %1 is not UTF-8"_s.arg(encoding));
                break;
            case QXmlStreamReader::StartElement:
                if (sawPlist || m_xml.name() != u"plist") {
                    fail(u"expected one <plist> element"_s);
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
            fail(u"no <plist> element"_s);
        if (m_failed) {
            setError(errorMessage, m_error);
            return {};
        }
        return root;
    }

private:
    // Keeps the first message: later calls come from callers on their way out and would hide the
    // cause. The position is where the reader stands now, so a bad number is reported after its
    // end tag.
    void fail(const QString &message)
    {
        if (m_failed)
            return;
        m_failed = true;
        // The message goes in last: a %1 inside it, quoted from the input, would otherwise be
        // replaced by a later arg().
        m_error = u"line %1, column %2: %3"_s.arg(m_xml.lineNumber()).arg(m_xml.columnNumber()).arg(message);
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
                    fail(u"unexpected text"_s);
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
        fail(u"unexpected end of document"_s);
        return QXmlStreamReader::Invalid;
    }

    QVariant plistBody()
    {
        if (nextStructural() != QXmlStreamReader::StartElement) {
            if (!m_failed)
                fail(u"empty <plist>"_s);
            return {};
        }
        QVariant root = value(0);
        if (!m_failed && nextStructural() != QXmlStreamReader::EndElement)
            fail(u"more than one value in <plist>"_s);
        return root;
    }

    // Called on a start element; returns after its end element.
    QVariant value(int depth)
    {
        // The view points into the reader's current token, so what is needed from it must be taken
        // before reading on.
        const QStringView name = m_xml.name();
        if (name == u"array" || name == u"dict") {
            // The root has depth 0 and children get depth + 1, so 512 containers, at depths 0 to
            // 511, may be nested and one more is refused. A plain value at depth 512 is still
            // accepted.
            if (depth >= MaximumDepth) {
                fail(u"nesting deeper than %1"_s.arg(MaximumDepth));
                return {};
            }
            return name == u"array" ? array(depth + 1) : dict(depth + 1);
        }
        if (name == u"true" || name == u"false") {
            const bool flag = name == u"true";
            // text() has to run even for an empty element, because it moves the reader on to the
            // end tag.
            if (!text().isEmpty() && !m_failed)
                fail(u"<true/> and <false/> take no content"_s);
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
        fail(u"unknown element <%1>"_s.arg(name));
        return {};
    }

    // Leaves the reader on the end element, as value() promises. A child element inside the text
    // is an error; it is neither skipped nor merged.
    QString text()
    {
        QString result = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return result;
    }

    // Stops at its own end element or at a failure. Nested containers have consumed their end tags
    // by then, so the tag seen here is this array's.
    QVariant array(int depth)
    {
        QVariantList list;
        while (!m_failed) {
            if (nextStructural() != QXmlStreamReader::StartElement)
                break;
            list.append(value(depth));
        }
        return list;
    }

    // Keys and values must alternate. A repeated key replaces the earlier value, and the map sorts
    // by key, so the order in the document is lost.
    QVariant dict(int depth)
    {
        QVariantMap map;
        while (!m_failed) {
            if (nextStructural() != QXmlStreamReader::StartElement)
                break;
            if (m_xml.name() != u"key") {
                fail(u"expected <key> in <dict>"_s);
                break;
            }
            const QString key = text();
            if (m_failed)
                break;
            if (nextStructural() != QXmlStreamReader::StartElement) {
                fail(u"<key> without a value"_s);
                break;
            }
            map.insert(key, value(depth));
        }
        return map;
    }

    // Parses the magnitude unsigned and applies the sign afterwards, so both ends of the range
    // fit: "-0x10" gives base 16, magnitude 16 and the result -16.
    QVariant integer(const QString &digits)
    {
        if (m_failed)
            return {};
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
        // A second sign is refused here, as in "+-5", and so is a sign or prefix with no digits
        // after it.
        bool ok = !rest.isEmpty() && rest.front() != u'+' && rest.front() != u'-';
        const qulonglong magnitude = ok ? rest.toULongLong(&ok, base) : 0;
        // The two QVariant wraps keep the types apart; a bare conditional would turn both into
        // qulonglong. 9223372036854775807 stays signed, 9223372036854775808 becomes qulonglong.
        if (ok && !negative)
            return magnitude <= qulonglong(std::numeric_limits<qlonglong>::max())
                       ? QVariant(qlonglong(magnitude))
                       : QVariant(magnitude);
        // The lowest signed value has magnitude 9223372036854775808, one above the largest
        // positive, and gets its own branch because negating it as qlonglong would overflow.
        constexpr qulonglong limit = qulonglong(std::numeric_limits<qlonglong>::max()) + 1;
        if (ok && magnitude <= limit)
            return magnitude == limit ? std::numeric_limits<qlonglong>::min() : -qlonglong(magnitude);
        fail(u"bad <integer> \"%1\""_s.arg(digits));
        return {};
    }

    QVariant real(const QString &digits)
    {
        if (m_failed)
            return {};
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
        fail(u"bad <real> \"%1\""_s.arg(digits));
        return {};
    }

    QVariant data(const QString &text)
    {
        if (m_failed)
            return {};
        // The writer breaks Base64 into indented lines and the strict decoder would stop at white
        // space, so it is removed first.
        QByteArray compact;
        compact.reserve(text.size());
        for (QChar c : text) {
            // Cutting a wide character down to a byte could forge a valid digit: U+0141 would
            // become 0x41, 'A'. Such characters turn into '!', which the decoder rejects.
            if (!c.isSpace())
                compact.append(char(c.unicode() < 0x80 ? c.unicode() : '!'));
        }
        const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return *decoded;
        fail(u"bad Base64 in <data>"_s);
        return {};
    }

    QVariant date(const QString &text)
    {
        if (m_failed)
            return {};
        static const QRegularExpression pattern(
            u"^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})Z$"_s);
        const auto match = pattern.match(text);
        if (match.hasMatch()) {
            const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
            const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
            // The pattern checks only the shape: 2023-02-29T10:00:00Z matches it, but QDate finds
            // no such day and the text is refused.
            if (day.isValid() && time.isValid())
                return QDateTime(day, time, QTimeZone::utc());
        }
        fail(u"bad <date> \"%1\""_s.arg(text));
        return {};
    }

    QXmlStreamReader m_xml;
    bool m_failed = false;
    QString m_error;
};

} // namespace

QVariant read(const QByteArray &xml, QString *errorMessage)
{
    // The writer writes UTF-8 only. Another encoding could yield text it cannot write back (UTF-7
    // decodes to lone surrogates), and one that cannot block every later save is refused whole.
    // Without a declaration the XML reader would take a byte-order mark or zero bytes as UTF-16.
    if (xml.startsWith("\xfe\xff") || xml.startsWith("\xff\xfe") || xml.contains('\0')) {
        setError(errorMessage, u"the document is not UTF-8"_s);
        return {};
    }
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

} // namespace gorvina::PropertyList

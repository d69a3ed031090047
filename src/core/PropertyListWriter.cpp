/*
 * Serializes a QVariant tree to property-list XML, in memory or to a file. value() picks the form
 * by the variant's type, and array() and dict() call it again for their children, one depth
 * further in. They append to one shared buffer and return false at the first value that cannot be
 * written; document() then keeps the buffer back, so half-written XML is never handed out. A file
 * is opened only once the whole text exists.
 */
#include "PropertyListWriter.h"

#include <QDateTime>
#include <QSaveFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina::PropertyList {

namespace {

void setError(QString *target, const QString &message)
{
    if (target)
        *target = message;
}

// Written by hand rather than with QXmlStreamWriter: that writer turns '"' into &quot; and drops
// control characters, and plist readers expect the exact escaping of the standard writers
// (only <, > and & escaped). Carriage returns are written as &#13; because XML readers turn a raw
// CR into LF, which would change a text on its way back.
class Writer
{
public:
    // The buffer is moved out at the end, so a Writer serves one document. On failure *out is left
    // as it was.
    bool document(const QVariant &root, QByteArray *out, QString *errorMessage)
    {
        m_out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                     "<plist version=\"1.0\">\n");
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

    // Checks the whole string first and refuses it rather than dropping characters. The message
    // pads the code to four hex digits, as in U+0001.
    bool escaped(const QString &text)
    {
        if (const auto character = firstUnsupportedCharacter(text)) {
            m_error = u"string holds U+%1, which XML 1.0 cannot carry"_s.arg(uint(*character), 4, 16,
                                                                             QLatin1Char('0'));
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
        // The check above lets no lone surrogate through, so the conversion to UTF-8 has nothing
        // to replace.
        m_out.append(out.toUtf8());
        return true;
    }

    // For text from the tree, which needs escaping; the tag goes out as it is. No white space may
    // be added inside the element, because the reader would keep it as part of a string.
    bool textElement(const char *tag, const QString &text, int depth)
    {
        indent(depth);
        m_out.append('<').append(tag).append('>');
        if (!escaped(text))
            return false;
        m_out.append("</").append(tag).append(">\n");
        return true;
    }

    // Skips escaping, so it is fit only for text without markup characters, such as the numbers
    // and dates passed here.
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
        // 100 bytes give 136 Base64 characters, written as lines of 76 and 60. Empty bytes write
        // no line, and the reader turns that back into empty data.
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
        if (depth > MaximumDepth) {
            m_error = u"nesting deeper than %1"_s.arg(MaximumDepth);
            return false;
        }
        switch (v.typeId()) {
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return array(v.toList(), depth);
        case QMetaType::QVariantMap:
            return dict(v.toMap(), depth);
        // A hash has no stable order, so its entries are sorted first and equal hashes give equal
        // output.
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
        // The width and signedness of small integers are not kept: an int 5 and an unsigned 5 both
        // read back as qlonglong.
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::SChar:
            plainElement("integer", QByteArray::number(v.toLongLong()), depth);
            return true;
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
            // Converted to UTC so that the text ends in Z, as the reader requires; ISODate leaves
            // out milliseconds.
            plainElement("date", when.toUTC().toString(Qt::ISODate).toLatin1(), depth);
            return true;
        }
        default:
            break;
        }
        m_error = u"a %1 value has no property-list form"_s.arg(
            QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "null"));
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
            // Keys are checked and escaped like strings, and a failed key stops its value from
            // being tried. The map's order makes keys come out sorted.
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

std::optional<char32_t> firstUnsupportedCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A high surrogate is paired only with a low one right behind it. The bound is tested
        // first, so a high surrogate at the end of the text counts as lone.
        const bool pairedSurrogate = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                                     QChar::isLowSurrogate(text.at(i + 1).unicode());
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF ||
            (QChar::isSurrogate(c) && !pairedSurrogate))
            return char32_t(c);
        // Steps over the low half, which on its own would look like a lone surrogate.
        if (pairedSurrogate)
            ++i;
    }
    return std::nullopt;
}

// Success yields at least the header, so an empty result means failure.
QByteArray write(const QVariant &root, QString *errorMessage)
{
    QByteArray out;
    Writer().document(root, &out, errorMessage);
    return out;
}

bool writeFile(const QString &path, const QVariant &root, QString *errorMessage)
{
    QByteArray bytes;
    if (!Writer().document(root, &bytes, errorMessage))
        return false;
    QSaveFile file(path);
    // The tests run in order, so commit() replaces the old file only after the full size was
    // written. Without a commit, QSaveFile discards its temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setError(errorMessage, file.errorString());
        return false;
    }
    return true;
}

} // namespace gorvina::PropertyList

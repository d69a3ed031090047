#include "GVJSONWriter.h"

#include "GVJSONReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Writes straight into the storage of the result string, growing it geometrically, so the output
// costs a few reallocations rather than one append call per token.
class JSONTextWriter
{
public:
    JSONTextWriter(const GVJSONStorage &storage, bool compact, qsizetype sizeHint)
        : m_storage(storage), m_compact(compact)
    {
        grow(sizeHint);
    }

    void write(quint32 node, int depth);
    QString take()
    {
        m_text.truncate(m_cursor - begin());
        return std::move(m_text);
    }

private:
    char16_t *begin() { return reinterpret_cast<char16_t *>(m_text.data()); }
    void grow(qsizetype needed);
    char16_t *reserve(qsizetype count)
    {
        if (m_limit - m_cursor < count)
            grow(count);
        return m_cursor;
    }
    void put(char16_t c)
    {
        *reserve(1) = c;
        ++m_cursor;
    }
    void put(std::u16string_view text)
    {
        std::memcpy(reserve(static_cast<qsizetype>(text.size())), text.data(), text.size() * sizeof(char16_t));
        m_cursor += text.size();
    }
    void newline(int depth);
    void writeString(QStringView text);
    void writeInteger(qint64 value);
    void writeDouble(double value);
    void writeArray(const GVJSONNode &node, int depth);
    void writeObject(const GVJSONNode &node, int depth);

    const GVJSONStorage &m_storage;
    const bool m_compact;
    QString m_text;
    char16_t *m_cursor = nullptr;
    char16_t *m_limit = nullptr;
};

void JSONTextWriter::grow(qsizetype needed)
{
    const qsizetype used = m_cursor ? m_cursor - begin() : 0;
    const qsizetype capacity = std::max<qsizetype>({m_text.size() * 2, used + needed, 64});
    m_text.resize(capacity);
    m_cursor = begin() + used;
    m_limit = begin() + capacity;
}

void JSONTextWriter::newline(int depth)
{
    if (m_compact)
        return;
    const qsizetype width = 2 * static_cast<qsizetype>(depth);
    char16_t *out = reserve(width + 1);
    *out++ = u'\n';
    std::fill(out, out + width, u' ');
    m_cursor = out + width;
}

void JSONTextWriter::write(quint32 index, int depth)
{
    const GVJSONNode &node = m_storage.nodes[index];
    switch (node.kind) {
    case GVJSONKind::Null:
        put(u"null");
        break;
    case GVJSONKind::Boolean:
        put(node.payload ? std::u16string_view(u"true") : std::u16string_view(u"false"));
        break;
    case GVJSONKind::Integer:
        writeInteger(static_cast<qint64>(node.payload));
        break;
    case GVJSONKind::Double:
        writeDouble(std::bit_cast<double>(node.payload));
        break;
    case GVJSONKind::String:
        writeString(m_storage.text(node));
        break;
    case GVJSONKind::Array:
        writeArray(node, depth);
        break;
    case GVJSONKind::Object:
        writeObject(node, depth);
        break;
    }
}

void JSONTextWriter::writeArray(const GVJSONNode &node, int depth)
{
    put(u'[');
    for (quint32 i = 0; i < node.count; ++i) {
        if (i > 0)
            put(u',');
        newline(depth + 1);
        write(m_storage.slots[node.payload + i], depth + 1);
    }
    if (node.count > 0)
        newline(depth);
    put(u']');
}

void JSONTextWriter::writeObject(const GVJSONNode &node, int depth)
{
    put(u'{');
    for (quint32 i = 0; i < node.count; ++i) {
        if (i > 0)
            put(u',');
        newline(depth + 1);
        writeString(m_storage.text(m_storage.nodes[m_storage.slots[node.payload + 2 * i]]));
        put(m_compact ? std::u16string_view(u":") : std::u16string_view(u" : "));
        write(m_storage.slots[node.payload + 2 * i + 1], depth + 1);
    }
    if (node.count > 0)
        newline(depth);
    put(u'}');
}

// Escapes for the code units below 0x80 that cannot be written as they are; 0 means "as is".
constexpr std::array<char16_t, 128> shortEscapes = [] {
    std::array<char16_t, 128> table{};
    for (char16_t c = 0; c < 0x20; ++c)
        table[c] = u'u';
    table[u'\b'] = u'b';
    table[u'\f'] = u'f';
    table[u'\n'] = u'n';
    table[u'\r'] = u'r';
    table[u'\t'] = u't';
    table[u'"'] = u'"';
    table[u'\\'] = u'\\';
    table[u'/'] = u'/';
    return table;
}();

bool needsEscape(char16_t c)
{
    return c < 0x80 && shortEscapes[c] != 0;
}

void JSONTextWriter::writeString(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    put(u'"');
    while (p < end) {
        const char16_t *run = p;
        while (p < end && !needsEscape(*p))
            ++p;
        put(std::u16string_view(run, static_cast<size_t>(p - run)));
        if (p == end)
            break;
        const char16_t escape = shortEscapes[*p];
        char16_t *out = reserve(6);
        *out++ = u'\\';
        *out++ = escape;
        if (escape == u'u') {
            constexpr char16_t hex[] = u"0123456789abcdef";
            *out++ = u'0';
            *out++ = u'0';
            *out++ = hex[*p >> 4];
            *out++ = hex[*p & 0xF];
        }
        m_cursor = out;
        ++p;
    }
    put(u'"');
}

void JSONTextWriter::writeInteger(qint64 value)
{
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    char16_t *out = reserve(result.ptr - digits.data());
    for (const char *c = digits.data(); c < result.ptr; ++c)
        *out++ = static_cast<char16_t>(*c);
    m_cursor = out;
}

void JSONTextWriter::writeDouble(double value)
{
    // From 2^53 on, plain digits ("1234567890123456800") would read back as a different, exact
    // integer; the exponent form reads back as this double.
    constexpr double exactIntegers = 9007199254740992.0;
    std::array<char, 32> digits{};
    const auto result = std::abs(value) < exactIntegers
                            ? std::to_chars(digits.data(), digits.data() + digits.size(), value)
                            : std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::scientific);
    char16_t *out = reserve(result.ptr - digits.data());
    for (const char *c = digits.data(); c < result.ptr; ++c)
        *out++ = static_cast<char16_t>(*c);
    m_cursor = out;
}

} // namespace

QString GVWriteJSON(const GVJSONValue &value, bool compact)
{
    const GVJSONStorage &storage = value.storage();
    // A whole document usually comes out about as long as it went in, plus indentation.
    const qsizetype hint = value.index() == storage.root ? storage.source.size() + storage.source.size() / 2 : 64;
    JSONTextWriter writer(storage, compact, hint);
    writer.write(value.index(), 0);
    return writer.take();
}

std::optional<QString> GVFormatJSON(const QString &text, bool compact, GVToolError *error)
{
    const std::optional<GVJSONTree> tree = GVParseJSON(text, error);
    if (!tree)
        return std::nullopt;
    return GVWriteJSON(tree->root(), compact);
}

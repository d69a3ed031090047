/*
 * Writes a parsed value as JSON text, compact or indented, to a string or to a byte sink. One
 * recursive writer serves both outputs, which offer the same calls: reserve() gives room for a
 * number of units, the writer fills it, and commit() records where it stopped. A reserved pointer
 * holds only until the next reserve(), which may move or empty the buffer. The byte output must be
 * flushed once the writer is done.
 */
#include "GVJSONWriter.h"

#include "GVJSONReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace gorvina {

namespace {

// The writer below emits code units through one of two outputs: a QString it grows in place, or a
// fixed UTF-8 buffer handed to a sink whenever it fills, so a large pretty document never has to
// exist whole in memory.
class UTF16Output
{
public:
    using Unit = char16_t;

    explicit UTF16Output(qsizetype sizeHint) { grow(sizeHint); }

    Unit *reserve(qsizetype count)
    {
        if (m_limit - m_cursor < count)
            grow(count);
        return m_cursor;
    }
    void commit(Unit *end) { m_cursor = end; }
    void putText(QStringView text)
    {
        Unit *out = reserve(text.size());
        std::memcpy(out, text.utf16(), static_cast<size_t>(text.size()) * sizeof(Unit));
        commit(out + text.size());
    }
    QString take()
    {
        // The string is longer than what was written, as grow() resizes ahead of need, so the
        // unused tail is cut off before it is handed out.
        m_text.truncate(m_cursor - begin());
        return std::move(m_text);
    }

private:
    Unit *begin() { return reinterpret_cast<Unit *>(m_text.data()); }
    void grow(qsizetype needed)
    {
        const qsizetype used = m_cursor ? m_cursor - begin() : 0;
        // Doubling keeps the number of reallocations low, and the second term covers a single
        // large request. With 64 units full and one more needed, the new size is 128.
        const qsizetype capacity = std::max<qsizetype>({m_text.size() * 2, used + needed, 64});
        m_text.resize(capacity);
        // Resizing may move the characters, so both pointers are rebuilt from the saved count.
        m_cursor = begin() + used;
        m_limit = begin() + capacity;
    }

    QString m_text;
    Unit *m_cursor = nullptr;
    Unit *m_limit = nullptr;
};

class UTF8Output
{
public:
    using Unit = char;

    // Only a reference to the sink is kept, so the sink must outlive this output.
    explicit UTF8Output(const GVJSONByteSink &sink) : m_sink(sink), m_buffer(64 * 1024) {}

    Unit *reserve(qsizetype count)
    {
        if (static_cast<qsizetype>(m_buffer.size() - m_used) < count) {
            // Flushing first empties the buffer, so a request larger than the whole buffer can
            // resize it with no pending bytes to preserve.
            flush();
            if (static_cast<qsizetype>(m_buffer.size()) < count)
                m_buffer.resize(static_cast<size_t>(count));
        }
        return m_buffer.data() + m_used;
    }
    void commit(Unit *end) { m_used = static_cast<size_t>(end - m_buffer.data()); }
    void putText(QStringView text);
    void flush()
    {
        // The sink is not called with an empty piece.
        if (m_used > 0)
            m_sink(std::string_view(m_buffer.data(), m_used));
        m_used = 0;
    }

private:
    const GVJSONByteSink &m_sink;
    std::vector<char> m_buffer;
    size_t m_used = 0;
};

void UTF8Output::putText(QStringView text)
{
    // A slice needs at most 3 * 8192 = 24576 bytes, which fits the 64 KiB buffer, so a long string
    // does not make it grow.
    constexpr qsizetype slice = 8192;
    while (!text.isEmpty()) {
        qsizetype count = std::min(slice, text.size());
        // Never split a surrogate pair between two slices.
        if (count < text.size() && QChar::isHighSurrogate(text[count - 1].unicode()))
            --count;
        const char16_t *p = text.utf16();
        const char16_t *end = p + count;
        // Three bytes per unit is enough for pairs too, since their four bytes are spread over two
        // units.
        char *out = reserve(3 * count);
        while (p < end) {
            const char32_t c = *p++;
            if (c < 0x80) {
                *out++ = static_cast<char>(c);
            } else if (c < 0x800) {
                *out++ = static_cast<char>(0xC0 | (c >> 6));
                *out++ = static_cast<char>(0x80 | (c & 0x3F));
            } else {
                char32_t code = c;
                // An unpaired half becomes U+FFFD, because UTF-8 has no valid form for a
                // surrogate.
                if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
                    code = QChar::surrogateToUcs4(static_cast<char16_t>(c), *p++);
                else if (QChar::isSurrogate(c))
                    code = 0xFFFD;
                // U+1F600 takes this branch and comes out as F0 9F 98 80.
                if (code >= 0x10000) {
                    *out++ = static_cast<char>(0xF0 | (code >> 18));
                    *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                } else {
                    *out++ = static_cast<char>(0xE0 | (code >> 12));
                }
                *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        commit(out);
        text = text.sliced(count);
    }
}

template <typename Output> class JSONTextWriter
{
public:
    using Unit = typename Output::Unit;

    JSONTextWriter(const GVJSONStorage &storage, bool compact, Output &output)
        : m_storage(storage), m_compact(compact), m_output(output)
    {
    }

    void write(quint32 node, int depth);

private:
    void put(char c)
    {
        Unit *out = m_output.reserve(1);
        *out = static_cast<Unit>(c);
        m_output.commit(out + 1);
    }
    void put(std::string_view ascii)
    {
        Unit *out = m_output.reserve(static_cast<qsizetype>(ascii.size()));
        m_output.commit(std::copy(ascii.begin(), ascii.end(), out));
    }
    void newline(int depth);
    void writeString(QStringView text);
    void writeInteger(qint64 value);
    void writeDouble(double value);
    void writeArray(const GVJSONNode &node, int depth);
    void writeObject(const GVJSONNode &node, int depth);

    const GVJSONStorage &m_storage;
    const bool m_compact;
    Output &m_output;
};

template <typename Output> void JSONTextWriter<Output>::newline(int depth)
{
    // This is the one place where compact output drops line breaks and indentation, so callers
    // need no test of their own.
    if (m_compact)
        return;
    // Two spaces for each level: depth 2 gives a line break and four spaces.
    const qsizetype width = 2 * static_cast<qsizetype>(depth);
    Unit *out = m_output.reserve(width + 1);
    *out++ = Unit('\n');
    std::fill(out, out + width, Unit(' '));
    m_output.commit(out + width);
}

template <typename Output> void JSONTextWriter<Output>::write(quint32 index, int depth)
{
    const GVJSONNode &node = m_storage.nodes[index];
    switch (node.kind) {
    case GVJSONKind::Null:
        put("null");
        break;
    case GVJSONKind::Boolean:
        put(node.payload ? "true" : "false");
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

template <typename Output> void JSONTextWriter<Output>::writeArray(const GVJSONNode &node, int depth)
{
    put('[');
    for (quint32 i = 0; i < node.count; ++i) {
        if (i > 0)
            put(',');
        newline(depth + 1);
        // The slot holds a node index, and the recursion goes as deep as the tree is nested.
        write(m_storage.slots[node.payload + i], depth + 1);
    }
    // Skipped for an empty array, which is written as [] in both styles.
    if (node.count > 0)
        newline(depth);
    put(']');
}

template <typename Output> void JSONTextWriter<Output>::writeObject(const GVJSONNode &node, int depth)
{
    put('{');
    for (quint32 i = 0; i < node.count; ++i) {
        if (i > 0)
            put(',');
        newline(depth + 1);
        // Each member takes two slots, key then value: member 1 has its key at payload + 2 and its
        // value at payload + 3.
        writeString(m_storage.text(m_storage.nodes[m_storage.slots[node.payload + 2 * i]]));
        put(m_compact ? ":" : " : ");
        write(m_storage.slots[node.payload + 2 * i + 1], depth + 1);
    }
    if (node.count > 0)
        newline(depth);
    put('}');
}

// Escapes for the code units below 0x80 that cannot be written as they are; 0 means "as is".
constexpr std::array<char, 128> shortEscapes = [] {
    std::array<char, 128> table{};
    // The general form is filled in first, so that the control characters with a short escape can
    // replace it below.
    for (size_t c = 0; c < 0x20; ++c)
        table[c] = 'u';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['"'] = '"';
    table['\\'] = '\\';
    // The slash is written escaped, although JSON also allows it bare.
    table['/'] = '/';
    return table;
}();

bool needsEscape(char16_t c)
{
    // The range test has to come first, as it guards the index into a table of 128 entries.
    return c < 0x80 && shortEscapes[c] != 0;
}

template <typename Output> void JSONTextWriter<Output>::writeString(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    put('"');
    while (p < end) {
        const char16_t *run = p;
        // Text between escapes is passed on as a whole run. A run ends only at a unit below 0x80
        // or at the end, so a surrogate pair is not split between two calls.
        while (p < end && !needsEscape(*p))
            ++p;
        m_output.putText(QStringView(run, p));
        if (p == end)
            break;
        const char escape = shortEscapes[*p];
        Unit *out = m_output.reserve(6);
        *out++ = Unit('\\');
        *out++ = Unit(escape);
        if (escape == 'u') {
            constexpr char hex[] = "0123456789abcdef";
            *out++ = Unit('0');
            *out++ = Unit('0');
            *out++ = Unit(hex[*p >> 4]);
            *out++ = Unit(hex[*p & 0xF]);
        }
        m_output.commit(out);
        ++p;
    }
    put('"');
}

template <typename Output> void JSONTextWriter<Output>::writeInteger(qint64 value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    put(std::string_view(digits.data(), static_cast<size_t>(result.ptr - digits.data())));
}

template <typename Output> void JSONTextWriter<Output>::writeDouble(double value)
{
    // From 2^53 on, plain digits ("1234567890123456800") would read back as a different, exact
    // integer; the exponent form reads back as this double.
    constexpr double exactIntegers = 9007199254740992.0;
    std::array<char, 32> digits{};
    char *first = digits.data();
    char *last = first + digits.size();
    // Both forms give the shortest digits that read back as the same double. Below the bound 1.0
    // is written as 1, without a fraction; above it 1e20 is written as 1e+20.
    const auto result = std::abs(value) < exactIntegers
                            ? std::to_chars(first, last, value)
                            : std::to_chars(first, last, value, std::chars_format::scientific);
    put(std::string_view(first, static_cast<size_t>(result.ptr - first)));
}

} // namespace

QString GVWriteJSON(const GVJSONValue &value, bool compact)
{
    const GVJSONStorage &storage = value.storage();
    // A whole document usually comes out about as long as it went in, plus indentation.
    const qsizetype hint =
        value.index() == storage.root ? storage.source.size() + storage.source.size() / 2 : 64;
    // The hint only saves reallocations: a root from a source of 1000 units starts with 1500, and
    // a longer result still grows.
    UTF16Output output(hint);
    JSONTextWriter<UTF16Output>(storage, compact, output).write(value.index(), 0);
    return output.take();
}

void GVWriteJSONUTF8(const GVJSONValue &value, bool compact, const GVJSONByteSink &sink)
{
    UTF8Output output(sink);
    JSONTextWriter<UTF8Output>(value.storage(), compact, output).write(value.index(), 0);
    // The buffer is otherwise emptied only when a request does not fit, so without this the tail,
    // or the whole of a small document, would not reach the sink.
    output.flush();
}

std::optional<QString> GVFormatJSON(const QString &text, bool compact, GVToolError *error)
{
    // The tree must stay alive until the writing is done, because the value from root() only
    // points into its storage. On failure GVParseJSON has already filled in the error, if one was
    // asked for.
    const std::optional<GVJSONTree> tree = GVParseJSON(text, error);
    if (!tree)
        return std::nullopt;
    return GVWriteJSON(tree->root(), compact);
}

} // namespace gorvina

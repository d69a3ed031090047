/*
 * Turns a parsed JSON value back into text, pretty or compact, in UTF-16 or UTF-8. One recursive
 * writer walks the flat node storage and is compiled once per output type; the output decides
 * where the units go and how those above ASCII are encoded. The two meet in a fixed protocol:
 * reserve room for the worst case, write through the raw pointer, then commit the end that was
 * reached. A new reserve may move or empty the buffer, so whatever was written must be committed
 * before it.
 */
#include "GVJSONWriter.h"

#include "GVJSONNumber.h"
#include "GVJSONReader.h"
#include "GVTextScan.h"

#include <array>
#include <charconv>
#include <cmath>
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

    // Growing at once gives the cursor a real buffer before the first reserve; even a hint of 0
    // yields 64 units.
    explicit UTF16Output(qsizetype sizeHint) { grow(sizeHint); }

    // The pointer is good for at least count units and only until the next reserve. Units written
    // past the last commit do not count and are overwritten by later output.
    Unit *reserve(qsizetype count)
    {
        if (m_limit - m_cursor < count)
            grow(count);
        return m_cursor;
    }
    void commit(Unit *end) { m_cursor = end; }
    // One code unit above ASCII, as it is.
    static Unit *encode(Unit *out, const char16_t *&p, const char16_t *)
    {
        *out++ = *p++;
        return out;
    }
    // Cuts off the reserved but uncommitted tail. The text is moved out, so this is the last call
    // on the object.
    QString take()
    {
        m_text.truncate(m_cursor - begin());
        return std::move(m_text);
    }

private:
    Unit *begin() { return reinterpret_cast<Unit *>(m_text.data()); }
    void grow(qsizetype needed)
    {
        // At least doubling keeps repeated growth cheap, while a big request is met in one go:
        // with a size of 64, 60 used and 100 needed, the capacity becomes 160, not 128.
        const qsizetype used = m_cursor ? m_cursor - begin() : 0;
        const qsizetype capacity = std::max<qsizetype>({m_text.size() * 2, used + needed, 64});
        m_text.resize(capacity);
        // The resize can move the text, so both pointers are derived again from the new start.
        m_cursor = begin() + used;
        m_limit = begin() + capacity;
    }

    QString m_text;
    Unit *m_cursor = nullptr;
    Unit *m_limit = nullptr;
};

// Holds at most one buffer of bytes; the sink sees them when the next request does not fit, and at
// the final flush.
class UTF8Output
{
public:
    using Unit = char;

    explicit UTF8Output(const GVJSONByteSink &sink) : m_sink(sink), m_buffer(64 * 1024) {}

    Unit *reserve(qsizetype count)
    {
        if (static_cast<qsizetype>(m_buffer.size() - m_used) < count) {
            flush();
            // Strings ask for at most 6 * 4096 = 24576 bytes, so only very deep indentation
            // outgrows the 64 KiB. The buffer has just been flushed, so nothing pending is
            // affected.
            if (static_cast<qsizetype>(m_buffer.size()) < count)
                m_buffer.resize(static_cast<size_t>(count));
        }
        return m_buffer.data() + m_used;
    }
    void commit(Unit *end) { m_used = static_cast<size_t>(end - m_buffer.data()); }
    // One code point above ASCII in UTF-8; an unpaired surrogate becomes U+FFFD.
    static Unit *encode(Unit *out, const char16_t *&p, const char16_t *end);
    void flush()
    {
        if (m_used > 0)
            m_sink(std::string_view(m_buffer.data(), m_used));
        m_used = 0;
    }

private:
    // Kept by reference, so the sink must outlive this object.
    const GVJSONByteSink &m_sink;
    std::vector<char> m_buffer;
    size_t m_used = 0;
};

// Moves p past what it consumed: two units for a surrogate pair, otherwise one. A unit gives at
// most three bytes and a pair four, well within the six per unit that writeString reserves. U+00E9
// takes the short branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
char *UTF8Output::encode(char *out, const char16_t *&p, const char16_t *end)
{
    const char32_t c = *p++;
    if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
        return out;
    }
    char32_t code = c;
    // The low half is read only if it lies before end, which is why the caller must keep a pair in
    // one slice. D83D DE00 combines to U+1F600 and takes four bytes.
    if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
        code = QChar::surrogateToUcs4(static_cast<char16_t>(c), *p++);
    else if (QChar::isSurrogate(c))
        code = 0xFFFD;
    if (code >= 0x10000) {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
    }
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

// Works on node indices into the storage and keeps only references to it and to the output, so
// both must outlive the writer.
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
    // Room for what goes before an element: a comma, a line break and the indentation, with slack
    // so short indentation is written in whole blocks.
    static constexpr qsizetype blockIndent = 16;
    // At depth 3 this is 2 + 6 + 16 = 24 units. The slack is what lets separate() fill a whole
    // block even when the indentation is narrower.
    static qsizetype separatorRoom(int depth) { return 2 + 2 * static_cast<qsizetype>(depth) + blockIndent; }
    // The longest null, boolean or number.
    static constexpr qsizetype scalarRoom = 32;

    void put(char c)
    {
        Unit *out = m_output.reserve(1);
        *out = static_cast<Unit>(c);
        m_output.commit(out + 1);
    }
    static Unit *copy(Unit *out, std::string_view ascii)
    {
        for (const char c : ascii)
            *out++ = static_cast<Unit>(c);
        return out;
    }
    Unit *separate(Unit *out, bool first, int depth) const;
    void close(char bracket, bool empty, int depth);
    // Relies on the order of the enum, where the kinds before Array are the scalars and String.
    static bool isScalar(GVJSONKind kind) { return kind != GVJSONKind::String && kind < GVJSONKind::Array; }
    Unit *writeScalar(Unit *out, const GVJSONNode &node) const;
    Unit *writeDouble(Unit *out, const GVJSONNode &node) const;
    void writeString(QStringView text);
    void writeArray(const GVJSONNode &node, int depth);
    void writeObject(const GVJSONNode &node, int depth);
    void writeElement(quint32 index, bool first, int depth);
    void writeMember(size_t slot, bool first, int depth);
    // Scalars are written in the room already taken for what comes before them.
    void writeValue(Unit *out, quint32 index, int depth);

    const GVJSONStorage &m_storage;
    const bool m_compact;
    Output &m_output;
};

// The caller must have reserved separatorRoom(depth). Returns the place where the element itself
// starts.
template <typename Output>
typename Output::Unit *JSONTextWriter<Output>::separate(Unit *out, bool first, int depth) const
{
    if (!first)
        *out++ = Unit(',');
    if (m_compact)
        return out;
    *out++ = Unit('\n');
    const qsizetype width = 2 * static_cast<qsizetype>(depth);
    // A fill of constant length is cheaper than a variable one. At depth 3 sixteen spaces are
    // written but the result is only 6 further on, so the next output overwrites the other ten.
    if (width <= blockIndent)
        std::fill_n(out, blockIndent, Unit(' '));
    else
        std::fill_n(out, width, Unit(' '));
    return out + width;
}

// An empty container gets its bracket right after the opening one, giving [] or {} in the pretty
// form too. Passing true for first suppresses a comma after the last element.
template <typename Output> void JSONTextWriter<Output>::close(char bracket, bool empty, int depth)
{
    Unit *out = m_output.reserve(separatorRoom(depth) + 1);
    if (!empty)
        out = separate(out, true, depth);
    *out++ = Unit(bracket);
    m_output.commit(out);
}

// Strings and containers reserve their own room. Containers come back here through writeValue, so
// the call depth follows the nesting of the document.
template <typename Output> void JSONTextWriter<Output>::write(quint32 index, int depth)
{
    const GVJSONNode &node = m_storage.nodes[index];
    switch (node.kind) {
    case GVJSONKind::String:
        writeString(m_storage.text(node));
        break;
    case GVJSONKind::Array:
        writeArray(node, depth);
        break;
    case GVJSONKind::Object:
        writeObject(node, depth);
        break;
    default:
        m_output.commit(writeScalar(m_output.reserve(scalarRoom), node));
        break;
    }
}

// One reservation covers the separator and a possible scalar, so an array of numbers costs one
// capacity check per element.
template <typename Output> void JSONTextWriter<Output>::writeElement(quint32 index, bool first, int depth)
{
    Unit *out = separate(m_output.reserve(separatorRoom(depth) + scalarRoom), first, depth);
    writeValue(out, index, depth);
}

// The slot holds the key node and the one after it the value node. The separator is committed
// before the key because writeString makes its own reservations.
template <typename Output> void JSONTextWriter<Output>::writeMember(size_t slot, bool first, int depth)
{
    m_output.commit(separate(m_output.reserve(separatorRoom(depth)), first, depth));
    writeString(m_storage.text(m_storage.nodes[m_storage.slots[slot]]));
    const std::string_view colon = m_compact ? ":" : " : ";
    Unit *out = copy(m_output.reserve(static_cast<qsizetype>(colon.size()) + scalarRoom), colon);
    writeValue(out, m_storage.slots[slot + 1], depth);
}

template <typename Output> void JSONTextWriter<Output>::writeValue(Unit *out, quint32 index, int depth)
{
    const GVJSONNode &node = m_storage.nodes[index];
    if (isScalar(node.kind)) {
        m_output.commit(writeScalar(out, node));
        return;
    }
    // write() reserves again, which would lose the separator or colon if it were not committed
    // here.
    m_output.commit(out);
    write(index, depth);
}

template <typename Output>
typename Output::Unit *JSONTextWriter<Output>::writeScalar(Unit *out, const GVJSONNode &node) const
{
    switch (node.kind) {
    case GVJSONKind::Null:
        return copy(out, "null");
    case GVJSONKind::Boolean:
        return copy(out, node.payload ? "true" : "false");
    case GVJSONKind::Integer: {
        // The longest value, -9223372036854775808, has 20 characters, so the conversion cannot run
        // out of room.
        std::array<char, 24> digits{};
        const auto result =
            std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<qint64>(node.payload));
        return copy(out, std::string_view(digits.data(), static_cast<size_t>(result.ptr - digits.data())));
    }
    default:
        return writeDouble(out, node);
    }
}

// Elements are indented one level deeper than the closing bracket, which lines up with the line
// the array started on.
template <typename Output> void JSONTextWriter<Output>::writeArray(const GVJSONNode &node, int depth)
{
    put('[');
    for (quint32 i = 0; i < node.count; ++i)
        writeElement(m_storage.slots[node.payload + i], i == 0, depth + 1);
    close(']', node.count == 0, depth);
}

template <typename Output> void JSONTextWriter<Output>::writeObject(const GVJSONNode &node, int depth)
{
    put('{');
    // Each member takes two slots, so member i starts at payload + 2 * i. The keys are written in
    // the order stored.
    for (quint32 i = 0; i < node.count; ++i)
        writeMember(node.payload + 2 * i, i == 0, depth + 1);
    close('}', node.count == 0, depth);
}

// Escapes for the code units below 0x80 that cannot be written as they are; 0 means "as is".
constexpr std::array<char, 128> shortEscapes = [] {
    std::array<char, 128> table{};
    // The whole control range is filled first; the five with a short form then replace their
    // entry, so the order matters.
    for (size_t c = 0; c < 0x20; ++c)
        table[c] = 'u';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['"'] = '"';
    table['\\'] = '\\';
    table['/'] = '/';
    return table;
}();

// Alternates between copying runs that need no change and handling the single unit that ended the
// run, slice by slice.
template <typename Output> void JSONTextWriter<Output>::writeString(QStringView text)
{
    // Slices keep the room asked for small: six units is the most one code unit can become.
    constexpr qsizetype slice = 4096;
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    put('"');
    while (p < end) {
        const char16_t *stop = end - p > slice ? p + slice : end;
        // Never split a surrogate pair between two slices.
        if (stop < end && QChar::isHighSurrogate(stop[-1]))
            --stop;
        Unit *out = m_output.reserve(6 * (stop - p));
        while (p < stop) {
            const char16_t *plain = GVFindNonPlainASCII(p, stop);
            for (; p < plain; ++p)
                *out++ = static_cast<Unit>(*p);
            // The run reached the end of the slice, and p must not be read there.
            if (p == stop)
                break;
            if (*p >= 0x80) {
                // encode has already advanced p, so the increment at the bottom is skipped.
                out = Output::encode(out, p, stop);
                continue;
            }
            const char escape = shortEscapes[*p];
            *out++ = Unit('\\');
            *out++ = Unit(escape);
            if (escape == 'u') {
                constexpr char hex[] = "0123456789abcdef";
                *out++ = Unit('0');
                *out++ = Unit('0');
                *out++ = Unit(hex[*p >> 4]);
                *out++ = Unit(hex[*p & 0xF]);
            }
            ++p;
        }
        m_output.commit(out);
    }
    put('"');
}

// A double node carries the offset of its original digits in count, so the source text must still
// be the one that was parsed.
template <typename Output>
typename Output::Unit *JSONTextWriter<Output>::writeDouble(Unit *out, const GVJSONNode &node) const
{
    const double value = std::bit_cast<double>(node.payload);
    // From 2^53 on, plain digits ("1234567890123456800") would read back as a different, exact
    // integer; the exponent form reads back as this double.
    constexpr double exactIntegers = 9007199254740992.0;
    // 2^53 itself already takes the exponent form. 1234567890123456800 is written as
    // 1.2345678901234568e+18.
    const bool scientific = !(std::abs(value) < exactIntegers);
    std::array<char, scalarRoom> digits{};
    char *first = digits.data();
    // The digits the number was written with usually are its shortest form already, which saves
    // searching for it.
    const auto *source = reinterpret_cast<const char16_t *>(m_storage.source.constData());
    char *end = GVJSONShortestText(source + node.count, source + m_storage.source.size(), scientific, first);
    // No result from the source digits means the shortest form has to be computed from the value.
    // It needs at most 24 characters, as in -1.2345678901234567e-308, so 32 are enough.
    if (!end) {
        char *last = first + digits.size();
        end = (scientific ? std::to_chars(first, last, value, std::chars_format::scientific)
                          : std::to_chars(first, last, value))
                  .ptr;
    }
    return copy(out, std::string_view(first, static_cast<size_t>(end - first)));
}

} // namespace

QString GVWriteJSON(const GVJSONValue &value, bool compact)
{
    const GVJSONStorage &storage = value.storage();
    // A whole document usually comes out about as long as it went in, plus indentation.
    const qsizetype hint =
        value.index() == storage.root ? storage.source.size() + storage.source.size() / 2 : 64;
    UTF16Output output(hint);
    JSONTextWriter<UTF16Output>(storage, compact, output).write(value.index(), 0);
    return output.take();
}

void GVWriteJSONUTF8(const GVJSONValue &value, bool compact, const GVJSONByteSink &sink)
{
    UTF8Output output(sink);
    JSONTextWriter<UTF8Output>(value.storage(), compact, output).write(value.index(), 0);
    // The last bytes, for a short document the entire text, are still in the buffer at this point.
    output.flush();
}

std::optional<QString> GVFormatJSON(const QString &text, bool compact, GVToolError *error)
{
    // The tree owns the storage that the root handle points into, so it has to stay alive until
    // the writing is done.
    const std::optional<GVJSONTree> tree = GVParseJSON(text, error);
    if (!tree)
        return std::nullopt;
    return GVWriteJSON(tree->root(), compact);
}

} // namespace gorvina

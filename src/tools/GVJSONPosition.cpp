/*
 * Checks a JSON text by recursive descent and feeds the builder as each piece is recognised.
 * document() calls value(), which picks a handler from the first code unit; container() calls
 * value() again for its children, one level deeper. The handlers share the position m_p and return
 * false at the first fault, leaving m_p where the scan stopped and the reason set, and callers
 * pass that false straight up. An unpaired surrogate is different: it is recorded as a refusal in
 * the builder and the scan goes on.
 */
#include "GVJSONPosition.h"

#include "GVTextScan.h"

#include <QChar>

#include <algorithm>

namespace gorvina {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(char16_t c)
{
    if (isDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

// Keeps pointers into the text's own storage, so the string must outlive this object unchanged.
// m_end and m_p are computed from m_begin, which therefore has to stay declared before them.
GVJSONPosition::GVJSONPosition(const QString &text)
    : m_begin(reinterpret_cast<const char16_t *>(text.constData())), m_end(m_begin + text.size()),
      m_p(m_begin), m_builder(text)
{
}

bool GVJSONPosition::document()
{
    const bool accepted = value(0);
    // White space is skipped whatever the outcome, so a fault met on white space is reported after it.
    space();
    // Tested only after an accepted value, so an earlier reason is not overwritten. For "1 2" the
    // position reported is that of the 2.
    if (accepted && m_p < m_end)
        return fail(GVJSONFault::TrailingContent);
    return accepted;
}

void GVJSONPosition::skipSpace()
{
    while (m_p < m_end && (*m_p == u' ' || *m_p == u'\t' || *m_p == u'\r' || *m_p == u'\n'))
        ++m_p;
}

bool GVJSONPosition::fail(GVJSONFault fault)
{
    m_reason = GVJSONFaultText(fault);
    return false;
}

bool GVJSONPosition::value(int depth)
{
    space();
    // Bounds the recursion. The top value has depth 0, so 513 nested arrays pass if the innermost
    // is empty, while any value inside that one has depth 513 and fails.
    if (depth > maximumDepth)
        return fail(GVJSONFault::NestingTooDeep);
    const char16_t c = peek();
    switch (c) {
    case u'"':
        return string();
    case u'{':
        return container(depth, u'}');
    case u'[':
        return container(depth, u']');
    case u't':
        return literal(u"true");
    case u'f':
        return literal(u"false");
    case u'n':
        return literal(u"null");
    case u'-':
    case u'0':
    case u'1':
    case u'2':
    case u'3':
    case u'4':
    case u'5':
    case u'6':
    case u'7':
    case u'8':
    case u'9':
        return number();
    default:
        return fail(c != 0 ? GVJSONFault::ExpectedValue : GVJSONFault::IncompleteValue);
    }
}

bool GVJSONPosition::literal(std::u16string_view word)
{
    for (const char16_t letter : word) {
        // Stops on the first wrong letter, so "trux" is reported at the x.
        if (peek() != letter)
            return fail(GVJSONFault::InvalidLiteral);
        ++m_p;
    }
    if (word[0] == u'n')
        m_builder.addNull();
    else
        m_builder.addBoolean(word[0] == u't');
    return true;
}

// Checks the grammar and gathers the digits in the same pass, so the builder need not read them again.
bool GVJSONPosition::number()
{
    const char16_t *start = m_p;
    GVJSONDecimal decimal;
    if (peek() == u'-') {
        decimal.negative = true;
        ++m_p;
    }
    const char16_t *digits = m_p;
    // Nothing more is read after a leading zero, so in "01" the 1 is left for the caller, which
    // rejects it as trailing content or a missing comma.
    if (peek() == u'0') {
        ++m_p;
    } else {
        if (peek() < u'1' || peek() > u'9')
            return fail(GVJSONFault::InvalidNumber);
        // The mantissa may wrap around on long numbers; the digit count set below is what tells
        // the conversions when it is no longer exact.
        for (; isDigit(peek()); ++m_p)
            decimal.mantissa = decimal.mantissa * 10 + static_cast<quint64>(*m_p - u'0');
    }
    bool integral = true;
    if (peek() == u'.') {
        ++m_p;
        // Integral describes the notation, not the value: 1.0 and 1e2 both count as not integral.
        integral = false;
        if (!isDigit(peek()))
            return fail(GVJSONFault::MissingFractionDigits);
        const char16_t *fraction = m_p;
        for (; isDigit(peek()); ++m_p)
            decimal.mantissa = decimal.mantissa * 10 + static_cast<quint64>(*m_p - u'0');
        decimal.exponent = -(m_p - fraction);
        // The span includes the point, hence the minus one. For 12.50 that gives 4 digits,
        // mantissa 1250 and exponent -2; a following e3 makes the exponent 1, and 1250 times 10 is
        // 12500.
        decimal.digits = m_p - digits - 1;
    } else {
        decimal.digits = m_p - digits;
    }
    if (peek() == u'e' || peek() == u'E') {
        ++m_p;
        integral = false;
        const bool negative = peek() == u'-';
        if (peek() == u'+' || peek() == u'-')
            ++m_p;
        if (!isDigit(peek()))
            return fail(GVJSONFault::MissingExponentDigits);
        qint64 exponent = 0;
        // Saturated: anything this far out is zero or infinity either way.
        for (; isDigit(peek()); ++m_p)
            exponent = std::min<qint64>(exponent * 10 + (*m_p - u'0'), 1'000'000'000);
        decimal.exponent += negative ? -exponent : exponent;
    }
    m_builder.addNumber(start, m_p, integral, decimal);
    return true;
}

// Called on the opening quote, for keys as well as values. A string without escapes is passed on
// as an offset and length in the source, quotes excluded.
bool GVJSONPosition::string()
{
    ++m_p;
    const char16_t *start = m_p;
    bool surrogates = false;
    for (;;) {
        m_p = GVFindStringSpecial(m_p, m_end);
        if (m_p == m_end)
            return fail(GVJSONFault::MissingClosingQuote);
        const char16_t c = *m_p;
        if (c == u'"') {
            m_builder.addSourceString(start - m_begin, m_p - start);
            ++m_p;
            return true;
        }
        if (c < 0x20)
            return fail(GVJSONFault::ControlCharacter);
        if (c == u'\\')
            return escapedString(start, surrogates);
        // Whatever else the search stops at is handled as a surrogate. A proper pair is stepped
        // over as two units, and the flag tells escapedString() that the part already scanned
        // holds surrogates.
        surrogates = true;
        if (QChar::isHighSurrogate(c) && m_p + 1 < m_end && QChar::isLowSurrogate(m_p[1]))
            ++m_p;
        else
            m_builder.refuse(GVJSONFault::UnpairedSurrogate);
        ++m_p;
    }
}

// The slow path from the first backslash on: the string is decoded into the builder's pool. Pairs
// are checked again once it is whole, since an escape may pair with its neighbour.
bool GVJSONPosition::escapedString(const char16_t *start, bool surrogates)
{
    GVJSONPool &pool = m_builder.pool();
    // Decoding never lengthens a string, so the rest of the text bounds every string still to come
    // and the pool is never moved; only the pages written to are ever touched.
    if (pool.capacity() < static_cast<size_t>(m_end - start))
        pool.reserve(static_cast<size_t>(m_end - start));
    // Other strings may already be in the pool, so this one is identified by where it starts.
    const size_t offset = pool.size();
    pool.append(start, m_p);
    for (;;) {
        const char16_t *run = m_p;
        m_p = GVFindStringSpecial(m_p, m_end);
        pool.append(run, m_p);
        if (m_p == m_end)
            return fail(GVJSONFault::MissingClosingQuote);
        const char16_t c = *m_p;
        if (c == u'"') {
            ++m_p;
            if (surrogates)
                checkSurrogates(std::u16string_view(pool).substr(offset));
            m_builder.addPooledString(offset);
            return true;
        }
        if (c < 0x20)
            return fail(GVJSONFault::ControlCharacter);
        if (c == u'\\') {
            if (!escape())
                return false;
        } else {
            pool.push_back(c);
        }
        surrogates = surrogates || QChar::isSurrogate(pool.back());
        if (++m_p == m_end)
            return fail(GVJSONFault::MissingClosingQuote);
    }
}

// Called on the backslash; leaves the position on the last code unit of the escape.
bool GVJSONPosition::escape()
{
    ++m_p;
    const char16_t e = peek();
    char16_t decoded = 0;
    switch (e) {
    case u'u':
        for (int i = 0; i < 4; ++i) {
            ++m_p;
            const int digit = hexValue(peek());
            if (digit < 0)
                return fail(GVJSONFault::UnicodeEscapeDigits);
            decoded = static_cast<char16_t>(decoded * 16 + digit);
        }
        break;
    case u'\0':
        return fail(GVJSONFault::IncompleteEscape);
    case u'"':
    case u'\\':
    case u'/':
        decoded = e;
        break;
    case u'b':
        decoded = u'\b';
        break;
    case u'f':
        decoded = u'\f';
        break;
    case u'n':
        decoded = u'\n';
        break;
    case u'r':
        decoded = u'\r';
        break;
    case u't':
        decoded = u'\t';
        break;
    default:
        return fail(GVJSONFault::InvalidEscape);
    }
    m_builder.pool().push_back(decoded);
    return true;
}

void GVJSONPosition::checkSurrogates(std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (!QChar::isSurrogate(text[i]))
            continue;
        if (QChar::isHighSurrogate(text[i]) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1]))
            ++i;
        else
            m_builder.refuse(GVJSONFault::UnpairedSurrogate);
    }
}

bool GVJSONPosition::container(int depth, char16_t closer)
{
    const bool object = closer == u'}';
    const GVJSONBuilder::Container opened =
        m_builder.openContainer(object ? GVJSONKind::Object : GVJSONKind::Array);
    ++m_p;
    space();
    // Emptiness is settled before the loop, because after a comma the loop insists on another
    // member: "[1,]" fails on the bracket as a missing value, and "{"a":1,}" on the brace as an
    // unquoted key.
    if (peek() == closer) {
        ++m_p;
        m_builder.closeContainer(opened);
        return true;
    }
    for (;;) {
        space();
        if (object) {
            if (peek() != u'"')
                return fail(GVJSONFault::UnquotedKey);
            // The key reaches the builder as an ordinary string just before its value, so an
            // object's children arrive as alternating keys and values.
            if (!string())
                return false;
            space();
            if (peek() != u':')
                return fail(GVJSONFault::MissingColon);
            ++m_p;
        }
        if (!value(depth + 1))
            return false;
        space();
        const char16_t c = peek();
        if (c == closer) {
            ++m_p;
            m_builder.closeContainer(opened);
            return true;
        }
        if (c != u',')
            return fail(object ? GVJSONFault::ExpectedCommaOrBrace : GVJSONFault::ExpectedCommaOrBracket);
        ++m_p;
    }
}

} // namespace gorvina

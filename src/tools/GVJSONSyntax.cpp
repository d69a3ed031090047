/*
 * Finds the runs of a text to colour in one pass from left to right, without needing valid JSON.
 * At each offset it tries a string, then a literal, then a number; a match adds a span and jumps
 * past it, and otherwise the scan moves on by one unit. The spans are therefore in order and do
 * not overlap.
 */
#include "GVJSONSyntax.h"

namespace gorvina {

namespace {

// ICU's "." stops at these; a backslash before one of them therefore ends a string match.
bool isLineTerminator(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Plays the part of the word boundary in the expression, so letters, digits, marks and connectors
// such as the underscore count as part of a word.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c.category() == QChar::Punctuation_Connector;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype skipDigits(QStringView text, qsizetype i)
{
    while (i < text.size() && isDigit(text[i].unicode()))
        ++i;
    return i;
}

// End of the number starting at `i` (a digit, or a minus before a digit).
qsizetype numberEnd(QStringView text, qsizetype i)
{
    if (text[i] == u'-')
        ++i;
    i = skipDigits(text, i);
    // The point belongs to the number only when a digit follows: "12." ends after the 2.
    if (i + 1 < text.size() && text[i] == u'.' && isDigit(text[i + 1].unicode()))
        i = skipDigits(text, i + 1);
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        // A second index looks ahead so that nothing is consumed until an exponent digit is found;
        // "1e+" gives a span for the 1 alone.
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < text.size() && isDigit(text[j].unicode()))
            i = skipDigits(text, j);
    }
    return i;
}

// Gives 0 when no whole word starts here, so "nulls" and "xtrue" are not matched.
qsizetype literalLength(QStringView text, qsizetype i)
{
    if (i > 0 && isWordCharacter(text[i - 1]))
        return 0;
    for (const QStringView word : {QStringView(u"true"), QStringView(u"false"), QStringView(u"null")}) {
        if (text.mid(i).startsWith(word)) {
            const qsizetype end = i + word.size();
            if (end < text.size() && isWordCharacter(text[end]))
                return 0;
            return word.size();
        }
    }
    return 0;
}

} // namespace

QList<GVSyntaxSpan> GVJSONSyntaxSpans(QStringView text)
{
    QList<GVSyntaxSpan> spans;
    const qsizetype n = text.size();
    // Quotes before this offset cannot start a string: an earlier attempt already failed from a
    // position that parses the rest identically.
    qsizetype noStringBefore = 0;
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text[i].unicode();
        if (c == u'"') {
            if (i < noStringBefore) {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                const char16_t d = text[j].unicode();
                if (d == u'"') {
                    closed = true;
                    break;
                }
                if (d == u'\\') {
                    if (j + 1 >= n || isLineTerminator(text[j + 1].unicode()))
                        break;
                    // Skips the escaped character too, so an escaped quote does not close the
                    // string.
                    j += 2;
                } else {
                    ++j;
                }
            }
            if (!closed) {
                // The attempt stopped at j. In the text "a\"b without a closing quote, the escaped
                // quote at offset 3 is passed over later instead of starting another scan to the
                // end.
                noStringBefore = j;
                // Only the quote is passed, so numbers and literals inside an unterminated string
                // still get spans.
                ++i;
                continue;
            }
            const qsizetype end = j + 1;
            qsizetype next = end;
            // The spaces are looked at, not consumed; the main scan resumes right after the
            // closing quote.
            while (next < n && text[next].isSpace())
                ++next;
            const bool key = next < n && text[next] == u':';
            spans.append({i, end - i, key ? GVSyntaxKind::Key : GVSyntaxKind::String});
            i = end;
            continue;
        }
        if (c == u't' || c == u'f' || c == u'n') {
            if (const qsizetype length = literalLength(text, i)) {
                spans.append({i, length, GVSyntaxKind::Value});
                i += length;
                continue;
            }
        }
        if (isDigit(c) || (c == u'-' && i + 1 < n && isDigit(text[i + 1].unicode()))) {
            const qsizetype end = numberEnd(text, i);
            spans.append({i, end - i, GVSyntaxKind::Value});
            i = end;
            continue;
        }
        ++i;
    }
    return spans;
}

} // namespace gorvina

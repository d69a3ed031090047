#include "TextTransform.h"

#include <QRegularExpression>

namespace gorvina {

namespace {

// Compiled per call: the function may run on any thread and the cost is small beside a paste.
QString replaced(QString text, const QString &pattern, const QString &replacement)
{
    return text.replace(QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption),
                        replacement);
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isSpaceOrLineBreak(QChar c)
{
    return c.category() == QChar::Separator_Space || c == u'\t' || isLineBreak(c);
}

template <typename Predicate> QString trimmed(const QString &text, Predicate drop)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && drop(text[first]))
        ++first;
    while (last > first && drop(text[last - 1]))
        --last;
    return text.sliced(first, last - first);
}

// Script rather than script-extension properties: PCRE2 widens \p{Han} to script extensions (which
// take in marks like U+30FC), unlike the ICU matching the clean-up was designed with. The two
// Unicode blocks PCRE2 has no names for are written as their ranges.
const QString cjk = QStringLiteral("[\\p{sc=Han}\\p{sc=Hiragana}\\p{sc=Katakana}\\p{sc=Hangul}"
                                   "\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}]");

QString joinIntoOneLine(const QString &text)
{
    return trimmed(replaced(text, QStringLiteral("\\s+"), QStringLiteral(" ")), isSpaceOrLineBreak);
}

QString removeExtraSpaces(const QString &text)
{
    QString result = replaced(text, QStringLiteral("\\R"), QStringLiteral("\n"));
    result = replaced(result, QStringLiteral("\\h+"), QStringLiteral(" "));
    result = replaced(result, QStringLiteral("(?m)^ +| +$"), QString());
    return trimmed(result, isLineBreak);
}

QString joinParagraphs(const QString &text)
{
    QString result = replaced(removeExtraSpaces(text), QStringLiteral("\\n{3,}"), QStringLiteral("\n\n"));
    result = replaced(result, QStringLiteral("(?<=%1)\\n(?=%1)").arg(cjk), QString());
    return replaced(result, QStringLiteral("(?<!\\n)\\n(?!\\n)"), QStringLiteral(" "));
}

} // namespace

QString GorvinaTransformText(const QString &text, int mode)
{
    switch (mode) {
    case 1:
        return removeExtraSpaces(text);
    case 2:
        return joinIntoOneLine(text);
    default:
        return joinParagraphs(text);
    }
}

} // namespace gorvina

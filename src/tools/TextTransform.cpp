#include "TextTransform.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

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
const QString cjk = u"[\\p{sc=Han}\\p{sc=Hiragana}\\p{sc=Katakana}\\p{sc=Hangul}"
                    "\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}]"_s;

QString joinIntoOneLine(const QString &text)
{
    return trimmed(replaced(text, u"\\s+"_s, u" "_s), isSpaceOrLineBreak);
}

QString removeExtraSpaces(const QString &text)
{
    QString result = replaced(text, u"\\R"_s, u"\n"_s);
    result = replaced(result, u"\\h+"_s, u" "_s);
    result = replaced(result, u"(?m)^ +| +$"_s, QString());
    return trimmed(result, isLineBreak);
}

QString joinParagraphs(const QString &text)
{
    QString result = replaced(removeExtraSpaces(text), u"\\n{3,}"_s, u"\n\n"_s);
    result = replaced(result, u"(?<=%1)\\n(?=%1)"_s.arg(cjk), QString());
    return replaced(result, u"(?<!\\n)\\n(?!\\n)"_s, u" "_s);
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

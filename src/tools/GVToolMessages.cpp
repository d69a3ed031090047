/*
 * Builds the user-visible sentences for results and faults of the JSON and text tools. Each
 * function hands an English and a Chinese literal to localized() during the call and keeps no
 * state, so nothing has to be refreshed here when the language changes. Sentences with numbers or
 * names fill their markers after the language is chosen, so both literals of a pair must hold the
 * same markers.
 */
#include "GVToolMessages.h"

#include "Language.h"

using namespace Qt::StringLiterals;

namespace gorvina {

using gorvina::localized;

QString GVJSONFaultText(GVJSONFault fault)
{
    // There is no default label, so a compiler that warns about switches can point out a new fault
    // that has no text yet.
    switch (fault) {
    case GVJSONFault::NestingTooDeep:
        return localized(u"Nesting is too deep"_s, u"嵌套层级过深"_s);
    case GVJSONFault::InvalidLiteral:
        return localized(u"Invalid JSON literal"_s, u"无效的 JSON 常量"_s);
    case GVJSONFault::ExpectedValue:
        return localized(u"Expected a JSON value"_s, u"此处需要 JSON 值"_s);
    case GVJSONFault::IncompleteValue:
        return localized(u"Incomplete input: expected a JSON value"_s, u"内容不完整，需要 JSON 值"_s);
    case GVJSONFault::InvalidNumber:
        return localized(u"Invalid number"_s, u"无效的数字"_s);
    case GVJSONFault::MissingFractionDigits:
        return localized(u"Missing digits after decimal point"_s, u"小数点后缺少数字"_s);
    case GVJSONFault::MissingExponentDigits:
        return localized(u"Missing exponent digits"_s, u"指数部分缺少数字"_s);
    case GVJSONFault::MissingClosingQuote:
        return localized(u"Missing closing quote"_s, u"字符串缺少结束引号"_s);
    case GVJSONFault::ControlCharacter:
        return localized(u"Unescaped line breaks or control characters are not allowed in strings"_s,
                         u"字符串中不能出现未转义的换行或控制字符"_s);
    case GVJSONFault::UnicodeEscapeDigits:
        return localized(u"Unicode escapes require four hexadecimal digits"_s,
                         u"Unicode 转义需要四位十六进制数字"_s);
    case GVJSONFault::IncompleteEscape:
        return localized(u"Incomplete escape sequence"_s, u"转义序列不完整"_s);
    case GVJSONFault::InvalidEscape:
        return localized(u"Invalid escape character"_s, u"无效的转义字符"_s);
    case GVJSONFault::UnquotedKey:
        return localized(u"Object keys must be enclosed in double quotes"_s, u"对象键需要双引号"_s);
    case GVJSONFault::MissingColon:
        return localized(u"Missing colon after key"_s, u"键后缺少冒号"_s);
    case GVJSONFault::ExpectedCommaOrBrace:
        return localized(u"Expected a comma or closing brace"_s, u"需要逗号或右花括号"_s);
    case GVJSONFault::ExpectedCommaOrBracket:
        return localized(u"Expected a comma or closing bracket"_s, u"需要逗号或右方括号"_s);
    case GVJSONFault::TrailingContent:
        return localized(u"Unexpected content after JSON value"_s, u"JSON 值后存在多余内容"_s);
    case GVJSONFault::UnpairedSurrogate:
        return localized(u"A string holds an unpaired UTF-16 surrogate"_s,
                         u"字符串中含有不成对的 UTF-16 代理项"_s);
    case GVJSONFault::NumberOutOfRange:
        return localized(u"A number is too large to represent"_s, u"数字过大，无法表示"_s);
    }
    // Only a value outside the enum gets here, such as one made by a cast. Running into this macro
    // is undefined behaviour in a release build, so every enumerator needs a case that returns.
    Q_UNREACHABLE();
}

QString GVJSONSizeLimitText()
{
    // The figure is written into both literals, so a changed limit means editing both.
    return localized(u"JSON input must not exceed 2 MiB."_s, u"JSON 输入不能超过 2 MiB。"_s);
}

QString GVJSONSyntaxErrorText(qsizetype line, qsizetype column, const QString &message)
{
    return localized(u"Invalid JSON at line %1, column %2: %3"_s, u"JSON 格式异常：第 %1 行，第 %2 列：%3"_s)
        .arg(line)
        .arg(column)
        .arg(message);
}

QString GVComparisonSideText(int side, const QString &description)
{
    // Any side other than 0 is labelled as the right one.
    const QString label = side == 0 ? localized(u"Left"_s, u"左侧"_s) : localized(u"Right"_s, u"右侧"_s);
    // The two-argument arg() fills both markers in one pass, so a "%1" inside the description
    // stays as it is.
    return localized(u"%1: %2"_s, u"%1：%2"_s).arg(label, description);
}

QString GVRootPathLabel()
{
    return localized(u"(root)"_s, u"(根)"_s);
}

QString GVTextComparisonStatusText(qsizetype removedLeft, qsizetype addedRight)
{
    // Both counts must be zero: 0 removed and 4 added still gives the counting sentence.
    if (removedLeft == 0 && addedRight == 0)
        return localized(u"Both sides are identical."_s, u"两侧内容相同。"_s);
    return localized(u"Compared: %1 removed / changed lines on the left, %2 added / changed on the right."_s,
                     u"对比完成：左侧 %1 行删除 / 修改，右侧 %2 行新增 / 修改。"_s)
        .arg(removedLeft)
        .arg(addedRight);
}

} // namespace gorvina

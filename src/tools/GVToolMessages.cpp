/*
 * Turns faults, positions and counts into sentences for the user. Each text is handed to
 * localized() in English and Chinese and its placeholders are filled afterwards, so both versions
 * must carry the same markers. The results can nest: a fault text fits as the message of the
 * syntax error sentence, and that sentence as the description behind a side label.
 */
#include "GVToolMessages.h"

#include "Language.h"

namespace gorvina {

using gorvina::localized;

QString GVJSONFaultText(GVJSONFault fault)
{
    // There is no default case, so a compiler that checks switches over enums can report a fault
    // added without a text.
    switch (fault) {
    case GVJSONFault::NestingTooDeep:
        return localized(QStringLiteral("Nesting is too deep"), QStringLiteral("嵌套层级过深"));
    case GVJSONFault::InvalidLiteral:
        return localized(QStringLiteral("Invalid JSON literal"), QStringLiteral("无效的 JSON 常量"));
    case GVJSONFault::ExpectedValue:
        return localized(QStringLiteral("Expected a JSON value"), QStringLiteral("此处需要 JSON 值"));
    case GVJSONFault::IncompleteValue:
        return localized(QStringLiteral("Incomplete input: expected a JSON value"),
                         QStringLiteral("内容不完整，需要 JSON 值"));
    case GVJSONFault::InvalidNumber:
        return localized(QStringLiteral("Invalid number"), QStringLiteral("无效的数字"));
    case GVJSONFault::MissingFractionDigits:
        return localized(QStringLiteral("Missing digits after decimal point"),
                         QStringLiteral("小数点后缺少数字"));
    case GVJSONFault::MissingExponentDigits:
        return localized(QStringLiteral("Missing exponent digits"), QStringLiteral("指数部分缺少数字"));
    case GVJSONFault::MissingClosingQuote:
        return localized(QStringLiteral("Missing closing quote"), QStringLiteral("字符串缺少结束引号"));
    case GVJSONFault::ControlCharacter:
        return localized(
            QStringLiteral("Unescaped line breaks or control characters are not allowed in strings"),
            QStringLiteral("字符串中不能出现未转义的换行或控制字符"));
    case GVJSONFault::UnicodeEscapeDigits:
        return localized(QStringLiteral("Unicode escapes require four hexadecimal digits"),
                         QStringLiteral("Unicode 转义需要四位十六进制数字"));
    case GVJSONFault::IncompleteEscape:
        return localized(QStringLiteral("Incomplete escape sequence"), QStringLiteral("转义序列不完整"));
    case GVJSONFault::InvalidEscape:
        return localized(QStringLiteral("Invalid escape character"), QStringLiteral("无效的转义字符"));
    case GVJSONFault::UnquotedKey:
        return localized(QStringLiteral("Object keys must be enclosed in double quotes"),
                         QStringLiteral("对象键需要双引号"));
    case GVJSONFault::MissingColon:
        return localized(QStringLiteral("Missing colon after key"), QStringLiteral("键后缺少冒号"));
    case GVJSONFault::ExpectedCommaOrBrace:
        return localized(QStringLiteral("Expected a comma or closing brace"),
                         QStringLiteral("需要逗号或右花括号"));
    case GVJSONFault::ExpectedCommaOrBracket:
        return localized(QStringLiteral("Expected a comma or closing bracket"),
                         QStringLiteral("需要逗号或右方括号"));
    case GVJSONFault::TrailingContent:
        return localized(QStringLiteral("Unexpected content after JSON value"),
                         QStringLiteral("JSON 值后存在多余内容"));
    case GVJSONFault::UnpairedSurrogate:
        return localized(QStringLiteral("A string holds an unpaired UTF-16 surrogate"),
                         QStringLiteral("字符串中含有不成对的 UTF-16 代理项"));
    case GVJSONFault::NumberOutOfRange:
        return localized(QStringLiteral("A number is too large to represent"),
                         QStringLiteral("数字过大，无法表示"));
    }
    // Reached only by a value outside the enumerators, since each case above returns. Getting here
    // is undefined behaviour rather than an empty text, so a new fault needs its case before
    // anything reports it.
    Q_UNREACHABLE();
}

QString GVJSONSizeLimitText()
{
    // The limit is written into both texts rather than derived from a constant, so changing it
    // means editing both by hand.
    return localized(QStringLiteral("JSON input must not exceed 2 MiB."),
                     QStringLiteral("JSON 输入不能超过 2 MiB。"));
}

QString GVJSONSyntaxErrorText(qsizetype line, qsizetype column, const QString &message)
{
    return localized(QStringLiteral("Invalid JSON at line %1, column %2: %3"),
                     QStringLiteral("JSON 格式异常：第 %1 行，第 %2 列：%3"))
        .arg(line)
        .arg(column)
        .arg(message);
}

QString GVComparisonSideText(int side, const QString &description)
{
    // Any side other than 0 is labelled as the right one.
    const QString label = side == 0 ? localized(QStringLiteral("Left"), QStringLiteral("左侧"))
                                    : localized(QStringLiteral("Right"), QStringLiteral("右侧"));
    // Passing both strings to one arg() call replaces the markers in a single pass, so a %2 within
    // the description stays as it is.
    return localized(QStringLiteral("%1: %2"), QStringLiteral("%1：%2")).arg(label, description);
}

QString GVRootPathLabel()
{
    return localized(QStringLiteral("(root)"), QStringLiteral("(根)"));
}

QString GVTextComparisonStatusText(qsizetype removedLeft, qsizetype addedRight)
{
    if (removedLeft == 0 && addedRight == 0)
        return localized(QStringLiteral("Both sides are identical."), QStringLiteral("两侧内容相同。"));
    // The line comparison has no kind for a changed line: one edited line arrives as 1 removed and
    // 1 added, hence the double wording.
    return localized(
               QStringLiteral(
                   "Compared: %1 removed / changed lines on the left, %2 added / changed on the right."),
               QStringLiteral("对比完成：左侧 %1 行删除 / 修改，右侧 %2 行新增 / 修改。"))
        .arg(removedLeft)
        .arg(addedRight);
}

} // namespace gorvina

#pragma once

#include <QString>

namespace gorvina {

// Why the JSON checker or tree builder stopped. Each fault has one English and one Chinese text.
enum class GVJSONFault {
    NestingTooDeep,
    InvalidLiteral,
    ExpectedValue,
    IncompleteValue,
    InvalidNumber,
    MissingFractionDigits,
    MissingExponentDigits,
    MissingClosingQuote,
    ControlCharacter,
    UnicodeEscapeDigits,
    IncompleteEscape,
    InvalidEscape,
    UnquotedKey,
    MissingColon,
    ExpectedCommaOrBrace,
    ExpectedCommaOrBracket,
    TrailingContent,
    UnpairedSurrogate,
    NumberOutOfRange,
};

// Every text is built in the language chosen at the moment of the call, never cached.
QString GVJSONFaultText(GVJSONFault fault);
QString GVJSONSizeLimitText();
QString GVJSONSyntaxErrorText(qsizetype line, qsizetype column, const QString &message);
QString GVComparisonSideText(int side, const QString &description);
QString GVRootPathLabel();
QString GVTextComparisonStatusText(qsizetype removedLeft, qsizetype addedRight);

} // namespace gorvina

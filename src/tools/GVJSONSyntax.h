#pragma once

#include <QList>
#include <QStringView>

namespace gorvina {

// What a coloured run of JSON text is: keys, strings, and numbers or the literals true, false, null.
enum class GVSyntaxKind : quint8 {
    Key,
    String,
    Value,
};

struct GVSyntaxSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
    GVSyntaxKind kind = GVSyntaxKind::Value;

    friend bool operator==(const GVSyntaxSpan &, const GVSyntaxSpan &) = default;
};

// The coloured runs of a text, in order. It finds exactly what the ICU expression
//   "(?:\\.|[^"\\])*"|\b(?:true|false|null)\b|-?[0-9]+(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?
// finds, scanning left to right, but in one linear pass: a regular-expression engine restarts an
// unterminated string at every escaped quote, which is quadratic on hostile input. A string whose
// next non-blank character is ":" is a key. Works on any text, including broken JSON, NUL
// characters and lone surrogates.
QList<GVSyntaxSpan> GVJSONSyntaxSpans(QStringView text);

} // namespace gorvina

#pragma once

#include "GVJSONValue.h"
#include "GVToolError.h"

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace gorvina {

// Writes a value with object keys in ascending code-unit order and every "/" as "\/". The pretty
// form indents by two spaces per level and puts " : " between key and value; the compact form is
// one line without spaces. Integers are written as integers, doubles in their shortest round-trip form.
QString GVWriteJSON(const GVJSONValue &value, bool compact);

// The same text encoded as UTF-8 and handed over in chunks as it is written, so a large pretty
// document (deep nesting multiplies indentation) never has to be held whole.
using GVJSONByteSink = std::function<void(std::string_view chunk)>;
void GVWriteJSONUTF8(const GVJSONValue &value, bool compact, const GVJSONByteSink &sink);

// Parses and writes the text again; on failure returns none and passes the parse error on.
std::optional<QString> GVFormatJSON(const QString &text, bool compact, GVToolError *error = nullptr);

} // namespace gorvina

/*
 * Turns a JSON text into a tree, or into an error that says where it failed. The size is checked
 * first, then GVJSONPosition scans the text and fills its builder, and the tree is taken only if
 * the scan succeeded and the builder refused nothing.
 */
#include "GVJSONReader.h"

#include "GVJSONPosition.h"
#include "GVTextScan.h"

#include <QChar>

#include <algorithm>

namespace gorvina {

namespace {

bool exceedsSizeLimit(QStringView text)
{
    // Every code unit takes one to three UTF-8 bytes, which settles most texts without counting.
    if (text.size() > GVJSONSizeLimit)
        return true;
    if (text.size() * 3 <= GVJSONSizeLimit)
        return false;
    return GVUTF8Length(text) > GVJSONSizeLimit;
}

GVToolError syntaxError(QStringView text, qsizetype offset, const QString &message)
{
    const QStringView before = text.first(offset);
    const qsizetype line = before.count(u'\n') + 1;
    const qsizetype column = offset - (before.lastIndexOf(u'\n') + 1) + 1;
    GVToolError error;
    error.code = GVToolErrorCode::Syntax;
    error.description = GVJSONSyntaxErrorText(line, column, message);
    error.offset = offset;
    error.line = line;
    return error;
}

} // namespace

std::optional<GVJSONTree> GVParseJSON(const QString &text, GVToolError *error)
{
    if (exceedsSizeLimit(text)) {
        if (error) {
            *error = GVToolError();
            error->code = GVToolErrorCode::SizeLimit;
            error->description = GVJSONSizeLimitText();
        }
        return std::nullopt;
    }
    GVJSONPosition position(text);
    const bool accepted = position.document();
    const std::optional<GVJSONFault> refusal = position.builder().refusal();
    if (accepted && !refusal)
        return position.builder().take();
    if (error) {
        // A grammar fault takes precedence. Without one the scan was accepted, so a refusal must
        // be present and can be dereferenced.
        const QString message = position.reason() ? *position.reason() : GVJSONFaultText(*refusal);
        *error = syntaxError(text, std::min(position.index(), text.size()), message);
    }
    return std::nullopt;
}

} // namespace gorvina

/*
 * Feeds the input as UTF-8 text to the JSON parser and aborts as soon as a result breaks a rule.
 * Refused text leads to a check of the reported error, accepted text to a round trip in both the
 * compact and the other form, so the parser, the two writers and the comparison are held against
 * each other.
 */
#include "GVJSONCompare.h"
#include "GVJSONReader.h"
#include "GVJSONWriter.h"

#include <cstdint>
#include <cstdlib>

using namespace gorvina;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A refused text must carry a position inside it; an accepted one must survive writing and reading
// back in both forms.
void checkRefusal(const QString &text, const GVToolError &error)
{
    check(error.code == GVToolErrorCode::Syntax || error.code == GVToolErrorCode::SizeLimit);
    // An offset equal to the length is allowed, so a fault may lie at the very end of the text.
    if (error.code == GVToolErrorCode::Syntax)
        check(error.offset && *error.offset <= text.size() && error.line && *error.line >= 1);
}

void checkRoundTrip(const GVJSONTree &tree, bool compact)
{
    const QString written = GVWriteJSON(tree.root(), compact);
    check(!compact || !written.contains(u'\n'));
    QByteArray streamed;
    // Chunks may be cut anywhere, since only their concatenation is compared with the UTF-8 of the
    // string form.
    GVWriteJSONUTF8(tree.root(), compact, [&streamed](std::string_view chunk) {
        streamed.append(chunk.data(), static_cast<qsizetype>(chunk.size()));
    });
    check(streamed == written.toUtf8());
    const std::optional<GVJSONTree> again = GVParseJSON(written);
    check(again.has_value());
    check(GVJSONEqual(tree.root(), again->root()));
    // The second writing is final: "1.0" may become "1" once, never change again.
    const QString rewritten = GVWriteJSON(again->root(), compact);
    const std::optional<GVJSONTree> third = GVParseJSON(rewritten);
    check(third && GVWriteJSON(third->root(), compact) == rewritten);
    const std::optional<QList<GVChangeRecord>> differences = GVCompareJSON(written, rewritten);
    check(differences && differences->isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    GVToolError error;
    const std::optional<GVJSONTree> tree = GVParseJSON(text, &error);
    if (!tree) {
        checkRefusal(text, error);
        return 0;
    }
    checkRoundTrip(*tree, false);
    checkRoundTrip(*tree, true);
    return 0;
}

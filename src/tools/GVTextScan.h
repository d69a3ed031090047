#pragma once

#include <QStringView>

namespace gorvina {

// Scans over UTF-16 text eight code units at a time where the processor has SSE2; the answers are
// those of the plain loops they replace.

// The first code unit from `p` on that ends a plain stretch of a JSON string as read: a quote, a
// backslash, a control character or a surrogate; `end` when there is none.
const char16_t *GVFindStringSpecial(const char16_t *p, const char16_t *end);

// The first code unit from `p` on that is not printable ASCII to be written as it is: non-ASCII, a
// control character, a quote, a backslash or a slash; `end` when there is none.
const char16_t *GVFindNonPlainASCII(const char16_t *p, const char16_t *end);

// The first line feed from `p` on; `end` when there is none.
const char16_t *GVFindLineFeed(const char16_t *p, const char16_t *end);

// The number of line feeds in the text.
qsizetype GVCountLineFeeds(QStringView text);

// The number of bytes of the text in UTF-8, an unpaired surrogate counted as the three bytes of the
// replacement character it would become.
qsizetype GVUTF8Length(QStringView text);

} // namespace gorvina

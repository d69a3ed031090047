#pragma once

#include <QtGlobal>

// Size limits of the clipboard history shared by capture, the saved records and the settings, so
// each is written once: a record written by one side is always accepted by the other.
namespace gorvina::ClipboardLimits {

// The history keeps 50 entries until the user picks another number; 10,000 caps it so one save of
// "history.json" (rewritten after every copy) stays quick.
inline constexpr qint64 DefaultHistoryLimit = 50;
inline constexpr qint64 MinimumHistoryLimit = 1;
inline constexpr qint64 MaximumHistoryLimit = 10000;

// One rich form (RTF or HTML) of a text entry: 512 KiB keeps a huge styled copy from bloating
// every save of the history file.
inline constexpr qsizetype LargestRichFormBytes = 524288;

// The Base64 length of LargestRichFormBytes (4 characters per started group of 3 bytes), so a
// longer string in a saved record is refused before it is decoded.
inline constexpr qsizetype LargestRichFormBase64Length = (LargestRichFormBytes + 2) / 3 * 4;
static_assert(LargestRichFormBase64Length == 699052);

} // namespace gorvina::ClipboardLimits

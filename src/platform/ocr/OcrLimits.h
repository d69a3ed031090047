#pragma once

#include <cstdint>

// Bounds of one picture handed to the recognition helper, kept by the program before it sends one and
// by the helper before it decodes one. 50 million pixels hold an 8K screen or three 4K screens side by
// side; a longer side than 16384 pixels is no screen. 256 MiB holds such a picture in any format the
// helper reads, uncompressed.
namespace gorvina::OcrLimits {

inline constexpr int LongestImageSide = 16384;
inline constexpr std::int64_t LargestImagePixels = 50'000'000;
inline constexpr std::int64_t LargestImageBytes = 256LL * 1024 * 1024;

} // namespace gorvina::OcrLimits

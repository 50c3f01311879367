#pragma once

#include <cstddef>
#include <cstdint>

// The largest picture accepted, in pixels: well beyond any picture the program uses, small
// enough that a hostile size cannot exhaust memory.
inline constexpr std::int64_t MaxImagePixels = 64LL * 1024 * 1024;

// The pixel count of a width x height picture; throws Exception naming `what` ("bitmap",
// "index image") for a negative size or one above MaxImagePixels.
std::size_t CheckedPixelCount(int width, int height, const char* what);

#pragma once

#include <cstdint>
#include <string>

// Ternary raster operation codes, with the values the Windows blitter gives them.
// Only the two the program draws with are implemented.
using TCopyMode = std::uint32_t;

inline constexpr TCopyMode SRCCOPY = 0x00CC0020;   // destination := source
inline constexpr TCopyMode DSTINVERT = 0x00550009; // destination := NOT destination

bool IsSupportedCopyMode(TCopyMode mode);
std::string CopyModeName(TCopyMode mode);

/*
 * Limits copy modes to two codes and gives each code a printable name, with eight hex digits for
 * the others.
 */
#include "raster/CopyMode.h"

#include <cstdio>

bool IsSupportedCopyMode(TCopyMode mode) {
    return mode == SRCCOPY || mode == DSTINVERT;
}

std::string CopyModeName(TCopyMode mode) {
    if (mode == SRCCOPY) {
        return "SRCCOPY";
    }
    if (mode == DSTINVERT) {
        return "DSTINVERT";
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(mode));
    return text;
}

/*
 * Turns a picture size into a pixel count, refusing negative sides before the limit is tested; a
 * zero side gives 0.
 */
#include "raster/ImageSize.h"

#include "raster/Exception.h"

#include <string>

std::size_t CheckedPixelCount(int width, int height, const char* what) {
    const std::string size =
        std::string(what) + " size " + std::to_string(width) + " x " + std::to_string(height);
    if (width < 0 || height < 0) {
        throw Exception(size + " is negative");
    }
    // Widened before multiplying, since 65536 x 65536 would overflow a 32-bit int.
    const std::int64_t count = static_cast<std::int64_t>(width) * height;
    if (count > MaxImagePixels) {
        throw Exception(size + " exceeds the limit of " + std::to_string(MaxImagePixels) +
                        " pixels");
    }
    return static_cast<std::size_t>(count);
}

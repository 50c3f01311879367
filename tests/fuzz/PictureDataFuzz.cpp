// Feeds arbitrary bytes to the picture-data record reader. Refusing them with our Exception is
// the only allowed failure; a picture that is accepted stays within the size cap.
#include "platform/PictureData.h"
#include "raster/Bitmap.h"
#include "raster/Exception.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto bitmap = ReadPictureData(std::span(data, size));
        const std::int64_t pixels = std::int64_t{bitmap->Width()} * bitmap->Height();
        if (bitmap->Width() <= 0 || bitmap->Height() <= 0 || pixels > MaxPicturePixels) {
            std::abort();
        }
    } catch (const Exception&) {
    }
    return 0;
}

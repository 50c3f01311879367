// Feeds arbitrary bytes, as the Windows bitmap file of a picture-data record, to the record
// reader and through it to our bitmap decoder. The record around the file is always sound, so
// every input reaches the decoder. Refusing the file with our Exception is the only allowed
// failure; a picture that is accepted stays within the size cap, and its pixels keep the top
// byte clear.
#include "platform/PictureData.h"
#include "raster/Bitmap.h"
#include "raster/BmpWriter.h"
#include "raster/Exception.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> record =
        WrapPictureData("TBitmap", std::vector<std::uint8_t>(data, data + size));
    try {
        const auto bitmap = ReadPictureData(std::span(record.data(), record.size()));
        const std::int64_t pixels = std::int64_t{bitmap->Width()} * bitmap->Height();
        if (bitmap->Width() <= 0 || bitmap->Height() <= 0 || pixels > MaxPicturePixels) {
            std::abort();
        }
        for (TPixel pixel : bitmap->Pixels()) {
            if ((pixel & 0xFF000000) != 0) {
                std::abort();
            }
        }
    } catch (const Exception&) {
    }
    return 0;
}

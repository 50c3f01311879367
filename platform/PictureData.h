#pragma once

#include <cstdint>
#include <memory>
#include <span>

class TBitmap;

// The largest picture a record may hold. The card sheet has 114 660 pixels; the cap keeps a
// hostile header from making the decoder allocate gigabytes before it finds the data missing.
inline constexpr std::int64_t MaxPicturePixels = 4LL * 1024 * 1024;

// Reads a picture-data record: a one-byte length n, a class name of n 8-bit characters (only
// "TBitmap" is known), a four-byte little-endian byte count c and c bytes of a Windows BMP
// file (raster/BmpDecoder.h), with nothing after it. Throws Exception naming the field at fault
// and its offset from the start of the record. Needs no QGuiApplication.
std::unique_ptr<TBitmap> ReadPictureData(std::span<const std::uint8_t> record);

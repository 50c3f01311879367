#pragma once

#include "raster/BmpWriter.h"
#include "raster/IndexImage.h"

#include <cstdint>
#include <vector>

// The files the generator writes into assets/, as bytes. The committed files must equal these.

// Nothing reads the resolutions; the stored sheet has always carried these two, unequal.
inline constexpr TBmpOptions CardSheetBmpOptions{3790, 3800};

std::vector<std::uint8_t> CardSheetBmp(const TIndexImage& sheet);
// The record the form definition carries: class name "TBitmap", byte count, the bitmap file.
std::vector<std::uint8_t> CardSheetPicture(const TIndexImage& sheet);
std::vector<std::uint8_t> VelmoraIco();
// The icon at one of ThemeIconSizes, as the PNG file the icon theme gets.
std::vector<std::uint8_t> VelmoraPng(int size);

// The sheet as the compact view shows it: the top strip of every cell, rows stacked.
TIndexImage CompactStrips(const TIndexImage& sheet);
// Every pixel of image as a factor x factor block.
TIndexImage ScaleNearest(const TIndexImage& image, int factor);

#pragma once

#include "raster/IndexImage.h"
#include "tools/cardsheet/SheetGeometry.h"

// The whole sheet, drawn from the art.
TIndexImage DrawCardSheet();

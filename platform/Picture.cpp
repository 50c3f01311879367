/*
 * Owns a bitmap, created on demand through SetBitmap so that OnChange is raised for that one too.
 */
#include "platform/Picture.h"

#include "raster/Bitmap.h"

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

TBitmap& TPicture::Bitmap() {
    if (!bitmap_) {
        SetBitmap(std::make_unique<TBitmap>());
    }
    return *bitmap_;
}

void TPicture::SetBitmap(std::unique_ptr<TBitmap> bitmap) {
    bitmap_ = std::move(bitmap);
    if (OnChange) {
        OnChange();
    }
}

#pragma once

#include <functional>
#include <memory>

class TBitmap;

// The picture of an image control. The only kind of picture the program uses is a bitmap.
class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // The bitmap the picture holds. A picture that holds nothing gets an empty bitmap first.
    TBitmap& Bitmap();
    bool HasGraphic() const { return bitmap_ != nullptr; }
    // Replaces whatever the picture held.
    void SetBitmap(std::unique_ptr<TBitmap> bitmap);

    // Raised when the picture gets another bitmap (not when the bitmap's pixels change).
    std::function<void()> OnChange;

private:
    std::unique_ptr<TBitmap> bitmap_;
};

#include "platform/Image.h"

#include "platform/QtConvert.h"
#include "raster/Bitmap.h"

#include <QPainter>

TImage::TImage(TForm& owner) : TGraphicControl(owner) {
    picture_.OnChange = [this] { PictureChanged(); };
}

TImage::~TImage() {
    picture_.OnChange = nullptr;
    if (picture_.HasGraphic()) {
        picture_.Bitmap().Canvas().OnChange = nullptr;
    }
}

TCanvas& TImage::Canvas() {
    if (!picture_.HasGraphic()) {
        picture_.SetBitmap(std::make_unique<TBitmap>(Width(), Height()));
    }
    return picture_.Bitmap().Canvas();
}

void TImage::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitToPicture();
}

void TImage::PictureChanged() {
    TBitmap& bitmap = picture_.Bitmap();
    view_ = bitmap.Empty()
                ? QImage()
                : QImage(reinterpret_cast<const uchar*>(bitmap.ScanLine(0)), bitmap.Width(),
                         bitmap.Height(), static_cast<qsizetype>(bitmap.Width()) * sizeof(TPixel),
                         QImage::Format_RGB32);
    bitmap.Canvas().OnChange = [this](const TRect& changed) { InvalidateOwnRect(changed); };
    FitToPicture();
    InvalidateOwnRect(TRect{0, 0, Width(), Height()});
}

void TImage::FitToPicture() {
    if (autoSize_ && picture_.HasGraphic() && !picture_.Bitmap().Empty()) {
        const TBitmap& bitmap = picture_.Bitmap();
        SetBounds(Left(), Top(), bitmap.Width(), bitmap.Height());
    }
}

void TImage::Paint(QPainter& painter, const QRect& area) const {
    if (view_.isNull()) {
        return;
    }
    const QRect shown =
        QRect(Left(), Top(), view_.width(), view_.height()) & ToQRect(BoundsRect()) & area;
    if (shown.isEmpty()) {
        return;
    }
    // Same size in and out: a plain pixel copy, and on a scaled screen nearest neighbour
    // (no smooth transform is set), so the pixel art stays sharp.
    painter.drawImage(shown, view_, shown.translated(-Left(), -Top()));
}

#include "platform/Image.h"

#include "platform/QtConvert.h"
#include "raster/Bitmap.h"

#include <QPainter>
#include <algorithm>

TImage::TImage(TControlOwner& owner) : TGraphicControl(owner) {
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
    // The bitmap's pixels are 0x00RRGGBB, but Qt takes the top byte of an RGB32 image as its
    // alpha wherever it copies into a buffer that has one - a Wayland window's, for one - and
    // the compositor then blends the board with whatever lies behind the window. So the part
    // shown goes out through a copy with that byte set: opaque on every window system.
    const QRect source = shown.translated(-Left(), -Top());
    if (opaque_.width() < source.width() || opaque_.height() < source.height()) {
        opaque_ = QImage(std::max(opaque_.width(), source.width()),
                         std::max(opaque_.height(), source.height()), QImage::Format_RGB32);
    }
    for (int y = 0; y < source.height(); ++y) {
        const auto* from =
            reinterpret_cast<const QRgb*>(view_.constScanLine(source.y() + y)) + source.x();
        auto* to = reinterpret_cast<QRgb*>(opaque_.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            to[x] = from[x] | 0xFF000000u;
        }
    }
    // Same size in and out: a plain pixel copy, and on a scaled screen nearest neighbour
    // (no smooth transform is set), so the pixel art stays sharp.
    painter.drawImage(shown, opaque_, QRect(QPoint(0, 0), source.size()));
}

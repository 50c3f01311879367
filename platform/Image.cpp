#include "platform/Image.h"

#include "platform/QtConvert.h"
#include "raster/Bitmap.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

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

namespace {

// The copy goes out in bands of about this many pixels (64 KiB), not in one piece the size of
// the picture: a whole board's copy would be most of what the program holds beyond a bare
// window.
constexpr int BandPixels = 16 * 1024;

// Whether bands of whole rows land on whole device pixels: on a screen of whole-number scale
// with the painter moved by whole pixels. Otherwise the edge between two bands could fall inside
// a device pixel, so the part goes out in one piece.
bool WholePixelBands(const QPainter& painter) {
    const qreal ratio = painter.device()->devicePixelRatio();
    const QTransform& transform = painter.transform();
    return ratio == std::floor(ratio) && transform.type() <= QTransform::TxTranslate &&
           transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

} // namespace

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
    const int bandRows = WholePixelBands(painter)
                             ? std::clamp(BandPixels / source.width(), 1, source.height())
                             : source.height();
    if (opaque_.width() < source.width() || opaque_.height() < bandRows) {
        opaque_ = QImage(std::max(opaque_.width(), source.width()),
                         std::max(opaque_.height(), bandRows), QImage::Format_RGB32);
    }
    for (int top = 0; top < source.height(); top += bandRows) {
        const int rows = std::min(bandRows, source.height() - top);
        for (int y = 0; y < rows; ++y) {
            const auto* from =
                reinterpret_cast<const QRgb*>(view_.constScanLine(source.y() + top + y)) +
                source.x();
            auto* to = reinterpret_cast<QRgb*>(opaque_.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                to[x] = from[x] | 0xFF000000u;
            }
        }
        // Same size in and out: a plain pixel copy, and on a scaled screen nearest neighbour
        // (no smooth transform is set), so the pixel art stays sharp.
        painter.drawImage(QRect(shown.x(), shown.y() + top, shown.width(), rows), opaque_,
                          QRect(0, 0, source.width(), rows));
    }
}

#include "platform/Image.h"

#include "platform/ControlOwner.h"
#include "platform/QtConvert.h"
#include "raster/AreaScale.h"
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
    bitmap_ = &bitmap;
    view_ = bitmap.Empty()
                ? QImage()
                : QImage(reinterpret_cast<const uchar*>(bitmap.ScanLine(0)), bitmap.Width(),
                         bitmap.Height(), static_cast<qsizetype>(bitmap.Width()) * sizeof(TPixel),
                         QImage::Format_RGB32);
    bitmap.Canvas().OnChange = [this](const TRect& changed) {
        InvalidateOwnRect(Repainted(changed));
    };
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

bool Whole(qreal value) {
    return value == std::floor(value);
}

// Whether bands of whole rows land on whole device pixels: on a screen of whole-number scale
// with the painter moved by whole pixels. Otherwise the edge between two bands could fall inside
// a device pixel, so the part goes out in one piece.
bool WholePixelBands(const QPainter& painter) {
    const QTransform& transform = painter.transform();
    return Whole(painter.device()->devicePixelRatio()) &&
           transform.type() <= QTransform::TxTranslate && Whole(transform.dx()) &&
           Whole(transform.dy());
}

// The scale from the painter's pixels to the device's, where it is the same along both axes and
// not a whole number, and the painter's origin lies on a device pixel's corner; 0 otherwise.
qreal FractionalScale(const QPainter& painter) {
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    if (toDevice.type() != QTransform::TxScale || toDevice.m22() != scale || scale <= 1 ||
        Whole(scale) || !Whole(toDevice.dx()) || !Whole(toDevice.dy())) {
        return 0;
    }
    return scale;
}

} // namespace

// At a fractional scale the device pixels along a changed rectangle's edge show its pixels
// mixed with their neighbours': they are repainted with it.
TRect TImage::Repainted(const TRect& changed) const {
    if (Whole(Owner().Surface().devicePixelRatio())) {
        return changed;
    }
    return TRect{changed.Left - 1, changed.Top - 1, changed.Right + 1, changed.Bottom + 1};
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
    if (const qreal scale = FractionalScale(painter); scale != 0) {
        PaintScaled(painter, shown, scale);
    } else {
        PaintPlain(painter, shown);
    }
}

// The bitmap's pixels are 0x00RRGGBB, but Qt takes the top byte of an RGB32 image as its alpha
// wherever it copies into a buffer that has one - a Wayland window's, for one - and the
// compositor then blends the board with whatever lies behind the window. So the part shown goes
// out through a copy with that byte set: opaque on every window system.
void TImage::PaintPlain(QPainter& painter, const QRect& shown) const {
    const QRect source = shown.translated(-Left(), -Top());
    const int bandRows = WholePixelBands(painter)
                             ? std::clamp(BandPixels / source.width(), 1, source.height())
                             : source.height();
    ReserveBand(source.width(), bandRows);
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
        // Same size in and out: a plain pixel copy, and on a screen of whole-number scale
        // nearest neighbour (no smooth transform is set), so the pixel art stays sharp.
        painter.drawImage(QRect(shown.x(), shown.y() + top, shown.width(), rows), opaque_,
                          QRect(0, 0, source.width(), rows));
    }
}

// Nearest neighbour at a scale such as 1.5 gives some picture pixels one device pixel and others
// two, in stripes across the board. Here every picture pixel covers the same area instead: the
// device pixels are worked out from the picture one band at a time and copied one to one.
void TImage::PaintScaled(QPainter& painter, const QRect& shown, qreal scale) const {
    const QTransform toDevice = painter.deviceTransform();
    const auto deviceEdge = [scale](int logical, qreal offset, bool up) {
        const qreal at = logical * scale + offset;
        return static_cast<int>(up ? std::ceil(at) : std::floor(at));
    };
    // Every device pixel that the part touches; the painter's clip keeps those the part shares
    // with its neighbours to the rounding Qt gives everything else on the window.
    const TRect device{deviceEdge(shown.left(), toDevice.dx(), false),
                       deviceEdge(shown.top(), toDevice.dy(), false),
                       deviceEdge(shown.left() + shown.width(), toDevice.dx(), true),
                       deviceEdge(shown.top() + shown.height(), toDevice.dy(), true)};
    const TAreaScale placement{scale, Left() * scale + toDevice.dx(),
                               Top() * scale + toDevice.dy()};
    const int bandRows = std::clamp(BandPixels / device.Width(), 1, device.Height());
    ReserveBand(device.Width(), bandRows);
    painter.save();
    // From here on the painter's pixels are the device's.
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    for (int top = device.Top; top < device.Bottom; top += bandRows) {
        const TRect band{device.Left, top, device.Right, std::min(top + bandRows, device.Bottom)};
        ScaleByArea(*bitmap_, TRect{0, 0, Width(), Height()}, placement, band,
                    reinterpret_cast<TPixel*>(opaque_.bits()),
                    opaque_.bytesPerLine() / static_cast<qsizetype>(sizeof(TPixel)));
        painter.drawImage(QPoint(band.Left, band.Top), opaque_,
                          QRect(0, 0, band.Width(), band.Height()));
    }
    painter.restore();
}

void TImage::ReserveBand(int width, int rows) const {
    if (opaque_.width() < width || opaque_.height() < rows) {
        opaque_ = QImage(std::max(opaque_.width(), width), std::max(opaque_.height(), rows),
                         QImage::Format_RGB32);
    }
}

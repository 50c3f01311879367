#pragma once

#include "platform/GraphicControl.h"
#include "platform/Picture.h"

#include <QImage>

class TBitmap;
class TCanvas;

// Shows its picture at natural size from its top-left corner, clipped to the control; what the
// picture does not cover shows the controls below.
class TImage : public TGraphicControl {
public:
    explicit TImage(TControlOwner& owner);
    ~TImage() override;

    TPicture& Picture() { return picture_; }
    // The drawing surface of the picture's bitmap. An image without a picture first gets a
    // white bitmap of the control's size. Every change drawn through it repaints just the
    // changed rectangle, once the current event handler has returned.
    TCanvas& Canvas();

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

    void Paint(QPainter& painter, const QRect& area) const override;

private:
    void PictureChanged();
    void FitToPicture();
    TRect Repainted(const TRect& changed) const;
    void PaintPlain(QPainter& painter, const QRect& shown) const;
    void PaintScaled(QPainter& painter, const QRect& shown, qreal scale) const;
    void ReserveBand(int width, int rows) const;

    TPicture picture_;
    bool autoSize_ = false;
    // The picture's bitmap, for painting, and its own pixels seen as a QImage, without a copy; the
    // bitmap never reallocates.
    const TBitmap* bitmap_ = nullptr;
    QImage view_;
    // A band of the part being painted, made opaque (see PaintPlain), in device pixels at a
    // fractional scale; kept to spare an allocation per paint.
    mutable QImage opaque_;
};

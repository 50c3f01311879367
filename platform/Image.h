#pragma once

#include "platform/GraphicControl.h"
#include "platform/Picture.h"

#include <QImage>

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

    TPicture picture_;
    bool autoSize_ = false;
    // The bitmap's own pixels seen as a QImage, without a copy; the bitmap never reallocates.
    QImage view_;
    // A band of the part being painted, made opaque (see Paint); kept to spare an allocation
    // per paint.
    mutable QImage opaque_;
};

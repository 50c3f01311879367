#pragma once

#include "platform/Color.h"
#include "platform/GraphicControl.h"

// A rectangle filled with the brush colour and outlined, one pixel wide, in the pen colour.
class TShape : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

    TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor color);
    TColor PenColor() const { return penColor_; }
    void SetPenColor(TColor color);

    void Paint(QPainter& painter, const QRect& area) const override;

private:
    TColor brushColor_ = clWhite;
    TColor penColor_ = clBlack;
};

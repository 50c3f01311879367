#pragma once

#include "platform/Color.h"

#include <QPoint>
#include <vector>

class QPainter;
class QRect;
class TGraphicControl;

// The form's client area as the program sees it: its size, its colour and the drawn controls on
// it in stored order, painted lowest first and hit topmost first. The buttons are Qt widgets
// above it and not part of it.
class TClientSurface {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int width, int height);
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

    void Add(TGraphicControl& control);
    // Drops every control, while the form is taken apart: they may already be gone.
    void Clear() { controls_.clear(); }
    const std::vector<TGraphicControl*>& Controls() const { return controls_; }

    bool Contains(QPoint client) const;
    // The last visible control, in stored order, that contains the point; null if none does.
    TGraphicControl* ControlAt(QPoint client) const;

    // Paints the colour and, clipped to each, the visible controls that `area` touches.
    void Paint(QPainter& painter, const QRect& area) const;

private:
    int width_ = 0;
    int height_ = 0;
    TColor color_ = clBtnFace;
    std::vector<TGraphicControl*> controls_;
};

#include "platform/Control.h"

#include "platform/AccessibleGrid.h"
#include "platform/ControlOwner.h"
#include "raster/Exception.h"

namespace {

void CheckRange(const TControl& control, const char* property, int value, int low, int high) {
    if (value < low || value > high) {
        throw Exception(control.Name() + "." + property + " = " + std::to_string(value) +
                        " is outside " + std::to_string(low) + " to " + std::to_string(high));
    }
}

} // namespace

void TControl::SetBounds(int left, int top, int width, int height) {
    CheckRange(*this, "Left", left, -MaxCoordinate, MaxCoordinate);
    CheckRange(*this, "Top", top, -MaxCoordinate, MaxCoordinate);
    CheckRange(*this, "Width", width, 0, MaxCoordinate);
    CheckRange(*this, "Height", height, 0, MaxCoordinate);
    const TRect before = bounds_;
    const TRect after{left, top, left + width, top + height};
    if (after == before) {
        return;
    }
    bounds_ = after;
    BoundsChanged(before);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    VisibleChanged();
}

TGraphicControl::TGraphicControl(TControlOwner& owner) : TControl(owner) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::SetAccessibleGrid(const TGridSource* source) {
    grid_.reset();
    if (source != nullptr) {
        grid_ = std::make_unique<TAccessibleGrid>(*this, *source);
    }
}

// Whatever changes the control's bounds, visibility or pixels may change what its grid says.
void TGraphicControl::BoundsChanged(const TRect& before) {
    if (grid_) {
        grid_->ContentChanged();
    }
    if (Visible()) {
        Owner().InvalidateClient(before);
        Owner().InvalidateClient(BoundsRect());
    }
}

void TGraphicControl::VisibleChanged() {
    if (grid_) {
        grid_->ContentChanged();
    }
    Owner().InvalidateClient(BoundsRect());
    if (!Visible()) {
        Owner().GraphicControlHidden(*this);
    }
}

void TGraphicControl::InvalidateOwnRect(const TRect& rect) const {
    if (grid_) {
        grid_->ContentChanged();
    }
    if (!Visible()) {
        return;
    }
    const TRect bounds = BoundsRect();
    const TRect inClient{bounds.Left + rect.Left, bounds.Top + rect.Top, bounds.Left + rect.Right,
                         bounds.Top + rect.Bottom};
    Owner().InvalidateClient(Intersect(inClient, bounds));
}

#include "platform/GraphicControl.h"

#include "platform/AccessibleGrid.h"
#include "platform/ControlOwner.h"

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

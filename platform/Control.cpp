/*
 * Checks and stores a control's bounds and visibility, then calls the derived class's hook, and
 * only when the value really changed.
 */
#include "platform/Control.h"

#include "raster/Exception.h"

namespace {

void CheckRange(const TControl& control, const char* property, int value, int low, int high) {
    if (value < low || value > high) {
        throw Exception(control.Name() + "." + property + " = " + std::to_string(value) +
                        " is outside " + std::to_string(low) + " to " + std::to_string(high));
    }
}

} // namespace

// The four checks run before anything is stored, so a throw leaves the old bounds in place. At the
// limits the right edge is 1048576 + 1048576 = 2097152, well within an int.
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

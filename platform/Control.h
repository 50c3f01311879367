#pragma once

#include "platform/Events.h"
#include "raster/Rect.h"

#include <string>

class TControlOwner;

// Anything the form definition names: the form and its controls.
class TComponent : public TObject {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// Positions and sizes of controls are kept within this bound, so that no sum of a position
// and a size can overflow an int.
inline constexpr int MaxCoordinate = 1 << 20;

// A control of a form: a rectangle in the form's client coordinates that may be hidden.
class TControl : public TComponent {
public:
    explicit TControl(TControlOwner& owner) : owner_(owner) {}
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    TControlOwner& Owner() const { return owner_; }

    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    // Throws Exception for a position beyond +-MaxCoordinate or a size outside 0..MaxCoordinate.
    void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return bounds_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

protected:
    virtual void BoundsChanged(const TRect& before) = 0;
    virtual void VisibleChanged() = 0;

private:
    TControlOwner& owner_;
    TRect bounds_{};
    bool visible_ = true;
};

#pragma once

#include "platform/Events.h"
#include "raster/Rect.h"

#include <memory>
#include <string>

class TAccessibleGrid;
class TControlOwner;
class TGridSource;
class QPainter;
class QRect;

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

// A control without a window of its own: the form draws it on its client surface, in stored
// order, and hands it the mouse events that fall on it (TClientSurface, TMouseRouter).
class TGraphicControl : public TControl, public TMouseHandlers {
public:
    explicit TGraphicControl(TControlOwner& owner);
    ~TGraphicControl() override;

    // Draws the part of the control inside `area` (client coordinates); the painter is
    // already clipped to the control's rectangle.
    virtual void Paint(QPainter& painter, const QRect& area) const = 0;

    // Shows the control to screen readers as the grid of cells that `source` describes, which
    // must outlive it or be taken away first (null takes it away).
    void SetAccessibleGrid(const TGridSource* source);
    TAccessibleGrid* AccessibleGrid() const { return grid_.get(); }

protected:
    void BoundsChanged(const TRect& before) override;
    void VisibleChanged() override;
    // Asks for a repaint of part of the control, given in the control's own coordinates.
    void InvalidateOwnRect(const TRect& rect) const;

private:
    std::unique_ptr<TAccessibleGrid> grid_;
};

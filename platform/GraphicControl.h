#pragma once

#include "platform/Control.h"

#include <memory>

class QPainter;
class QRect;
class TAccessibleGrid;
class TGridSource;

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

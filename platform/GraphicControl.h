#pragma once

#include "platform/Control.h"
#include "platform/ControlWidget.h"

#include <memory>

class QPainter;
class QRect;
class TAccessibleGrid;
class TGridSource;

// A control without a window of its own: the form draws it on its client surface, in stored
// order, and hands it the mouse events that fall on it (TClientSurface, TMouseRouter).
//
// It may also take the keyboard focus, as a Tab stop after the form's buttons: it then gets
// the keys in OnKeyDown, and the form draws a focus mark over its focus rectangle while it has
// the focus. A click never gives it the focus.
class TGraphicControl : public TControl, public TMouseHandlers, private TControlWidgetEvents {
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

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    bool Focused() const { return focused_; }
    // Where the focus mark goes while the control has the focus, in the control's own
    // coordinates; an empty rectangle shows none.
    const TRect& FocusRect() const { return focusRect_; }
    void SetFocusRect(const TRect& rect);
    // The widget that stands for the control in Qt's focus chain and before screen readers;
    // null until the control is a Tab stop or shows a grid.
    QWidget* StandIn() const { return standIn_.get(); }

    TKeyEvent OnKeyDown;

protected:
    void BoundsChanged(const TRect& before) override;
    void VisibleChanged() override;
    // Asks for a repaint of part of the control, given in the control's own coordinates.
    void InvalidateOwnRect(const TRect& rect) const;

private:
    TControlWidget& EnsureStandIn();
    void InvalidateFocusMark() const;

    // TControlWidgetEvents
    bool ControlKeyDown(TVirtualKey key, TShiftState shift) override;
    void ControlFocusChanged(bool focused) override;

    std::unique_ptr<TControlWidget> standIn_;
    std::unique_ptr<TAccessibleGrid> grid_;
    TRect focusRect_{};
    bool tabStop_ = false;
    bool focused_ = false;
};

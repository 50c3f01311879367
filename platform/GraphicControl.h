#pragma once

#include "platform/Control.h"
#include "platform/ControlWidget.h"
#include "platform/GridHost.h"

#include <memory>

class QPainter;
class QRect;
class TGridContent;
class TScreenReaderGrid;

// A control without a window of its own: the form draws it on its client surface, in stored
// order, and hands it the mouse events that fall on it (TClientSurface, TMouseRouter).
//
// It may also take the keyboard focus, as a Tab stop after the form's buttons: it then gets
// the keys in OnKeyDown, and the form draws a focus mark over its focus rectangle while it has
// the focus. A click never gives it the focus.
class TGraphicControl : public TControl,
                        public TMouseHandlers,
                        private TControlWidgetEvents,
                        private TGridHost {
public:
    explicit TGraphicControl(TControlOwner& owner);
    ~TGraphicControl() override;

    // Draws the part of the control inside `area` (client coordinates); the painter is
    // already clipped to the control's rectangle.
    virtual void Paint(QPainter& painter, const QRect& area) const = 0;

    // Shows the control to screen readers as the grid of cells that `content` describes, which
    // must outlive it or be taken away first (null takes it away).
    void SetAccessibleGrid(const TGridContent* content);
    TScreenReaderGrid* ScreenReaderGrid() const { return grid_.get(); }

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    bool Focused() const override { return focused_; }
    bool Visible() const override { return TControl::Visible(); }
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

    // TGridHost, besides Visible and Focused
    QRect ScreenBounds() const override;
    bool Focusable() const override { return tabStop_; }
    void ClickAt(QPoint at) override;

    std::unique_ptr<TControlWidget> standIn_;
    std::unique_ptr<TScreenReaderGrid> grid_;
    TRect focusRect_{};
    bool tabStop_ = false;
    bool focused_ = false;
};

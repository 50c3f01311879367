#include "platform/GraphicControl.h"

#include "platform/ControlOwner.h"
#include "platform/Dispatch.h"
#include "platform/FocusChain.h"
#include "platform/QtConvert.h"
#include "platform/ScreenReaderGrid.h"

TGraphicControl::TGraphicControl(TControlOwner& owner) : TControl(owner) {}

TGraphicControl::~TGraphicControl() {
    grid_.reset();
    if (standIn_ && tabStop_) {
        Owner().FocusChain().RemoveControl(*standIn_);
    }
}

TControlWidget& TGraphicControl::EnsureStandIn() {
    if (!standIn_) {
        standIn_ = std::make_unique<TControlWidget>(static_cast<TControlWidgetEvents&>(*this),
                                                    Owner().Surface());
        standIn_->setGeometry(ToQRect(BoundsRect()));
        standIn_->setVisible(Visible());
    }
    return *standIn_;
}

void TGraphicControl::SetAccessibleGrid(const TGridContent* content) {
    grid_.reset();
    if (content != nullptr) {
        grid_ = std::make_unique<TScreenReaderGrid>(static_cast<TGridHost&>(*this), *content,
                                                    EnsureStandIn());
    }
}

QRect TGraphicControl::ScreenBounds() const {
    return QRect(Owner().Surface().mapToGlobal(QPoint(Left(), Top())), QSize(Width(), Height()));
}

void TGraphicControl::ClickAt(QPoint at) {
    // From the event loop, as the mouse's click would come; the stand-in widget goes with the
    // control, and the click with it. A control hidden by then takes no click: the mouse's
    // would go to what lies below it.
    QMetaObject::invokeMethod(
        &EnsureStandIn(),
        [this, at] {
            if (Visible()) {
                // `at` is in the control's own coordinates: with the control at (185, 40), a click
                // at (10, 5) reaches the client at (195, 45).
                Owner().ClickClient(Left() + at.x(), Top() + at.y());
            }
        },
        Qt::QueuedConnection);
}

void TGraphicControl::SetTabStop(bool tabStop) {
    if (tabStop == tabStop_) {
        return;
    }
    TControlWidget& standIn = EnsureStandIn();
    tabStop_ = tabStop;
    standIn.SetTabStop(tabStop);
    if (tabStop) {
        Owner().FocusChain().AppendControl(standIn);
    } else {
        Owner().FocusChain().RemoveControl(standIn);
    }
}

void TGraphicControl::SetFocusRect(const TRect& rect) {
    if (rect == focusRect_) {
        return;
    }
    // Called on both sides of the assignment: once to wipe the mark at its old place, once to draw
    // it at the new one.
    InvalidateFocusMark();
    focusRect_ = rect;
    InvalidateFocusMark();
    if (grid_) {
        grid_->ContentChanged();
    }
}

void TGraphicControl::InvalidateFocusMark() const {
    if (focused_ && !focusRect_.IsEmpty()) {
        InvalidateOwnRect(focusRect_);
    }
}

bool TGraphicControl::ControlKeyDown(TVirtualKey key, TShiftState shift) {
    // A copy runs, since the handler may replace itself.
    if (const TKeyEvent handler = OnKeyDown) {
        RunHandler([&] { handler(this, key, shift); });
    }
    // A handler takes the key by clearing it.
    return key == vkNone;
}

void TGraphicControl::ControlFocusChanged(bool focused) {
    focused_ = focused;
    if (grid_) {
        grid_->ContentChanged();
    }
    // InvalidateFocusMark would not do here: it skips a control without the focus, and the mark
    // has to be wiped just when the focus leaves.
    if (!focusRect_.IsEmpty()) {
        InvalidateOwnRect(focusRect_);
    }
}

// Whatever changes the control's bounds, visibility or pixels may change what its grid says.
void TGraphicControl::BoundsChanged(const TRect& before) {
    if (standIn_) {
        standIn_->setGeometry(ToQRect(BoundsRect()));
    }
    if (grid_) {
        grid_->ContentChanged();
    }
    if (Visible()) {
        Owner().InvalidateClient(before);
        Owner().InvalidateClient(BoundsRect());
    }
}

void TGraphicControl::VisibleChanged() {
    if (standIn_) {
        standIn_->setVisible(Visible());
    }
    if (grid_) {
        grid_->ContentChanged();
    }
    // Goes straight to the owner, since InvalidateOwnRect does nothing for a hidden control, and
    // hiding must repaint what lay beneath.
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

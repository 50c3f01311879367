/*
 * Joins a program-side button to a Qt push button and to the form's focus chain. Caption, bounds
 * and visibility are pushed to the widget, while tab order and default state are kept by the chain
 * alone and asked from it.
 */
#include "platform/Button.h"

#include "platform/ButtonWidget.h"
#include "platform/ControlOwner.h"
#include "platform/Dispatch.h"
#include "platform/FocusChain.h"
#include "platform/FocusedChange.h"
#include "platform/QtConvert.h"
#include "raster/Exception.h"

TButton::TButton(TControlOwner& owner)
    : TControl(owner),
      widget_(std::make_unique<TButtonWidget>(owner.FocusChain(), &owner.Surface())) {
    // Clicks from Qt take the same path as a program's call of Click().
    QObject::connect(widget_.get(), &QPushButton::clicked, [this] { Click(); });
    widget_->setGeometry(0, 0, 0, 0);
    widget_->show(); // shown with the form
    owner.FocusChain().Append(*widget_);
}

TButton::~TButton() {
    // Runs while the widget still exists, since members are destroyed after this body; the chain
    // is never left with a dangling entry.
    Owner().FocusChain().Remove(*widget_);
}

void TButton::SetCaption(const std::string& caption) {
    caption_ = caption;
    widget_->setText(QString::fromStdString(caption));
    // Comes after setText, so the widget already carries the new name.
    FocusedNameChanged(*widget_);
}

bool TButton::Default() const {
    return Owner().FocusChain().IsDefault(*widget_);
}

void TButton::SetDefault(bool isDefault) {
    Owner().FocusChain().SetDefault(*widget_, isDefault);
}

int TButton::TabOrder() const {
    return Owner().FocusChain().IndexOf(*widget_);
}

void TButton::SetTabOrder(int order) {
    if (order < 0) {
        throw Exception(Name() + ".TabOrder = " + std::to_string(order) + " is negative");
    }
    Owner().FocusChain().MoveTo(*widget_, order);
}

void TButton::Click() {
    // A copy runs, since the handler may replace itself.
    if (const TNotifyEvent handler = OnClick) {
        RunHandler([&] { handler(this); });
    }
}

QPushButton* TButton::Handle() const {
    return widget_.get();
}

void TButton::BoundsChanged(const TRect& /*before*/) {
    widget_->setGeometry(ToQRect(BoundsRect()));
}

void TButton::VisibleChanged() {
    widget_->setVisible(Visible());
}

#include "platform/Button.h"

#include "platform/ButtonWidget.h"
#include "platform/Dispatch.h"
#include "platform/Form.h"
#include "platform/QtConvert.h"
#include "raster/Exception.h"

#include <QKeyEvent>

namespace {

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace

TButtonWidget::TButtonWidget(TButton& button, QWidget* parent)
    : QPushButton(parent), button_(button) {
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { button_.Click(); });
}

void TButtonWidget::keyPressEvent(QKeyEvent* event) {
    // Enter clicks only when pressed alone; with Shift, Ctrl or Alt it does nothing.
    if (IsEnter(*event) &&
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButtonWidget::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    button_.Owner().UpdateDefaultBorder();
}

void TButtonWidget::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    button_.Owner().UpdateDefaultBorder();
}

TButton::TButton(TForm& owner)
    : TControl(owner), widget_(std::make_unique<TButtonWidget>(*this, owner.Handle())) {
    widget_->setGeometry(0, 0, 0, 0);
    widget_->show(); // shown with the form
    owner.AddToTabOrder(*this);
}

TButton::~TButton() {
    Owner().RemoveFromTabOrder(*this);
}

void TButton::SetCaption(const std::string& caption) {
    caption_ = caption;
    widget_->setText(QString::fromStdString(caption));
}

void TButton::SetDefault(bool isDefault) {
    default_ = isDefault;
    Owner().UpdateDefaultBorder();
}

int TButton::TabOrder() const {
    return Owner().TabOrderOf(*this);
}

void TButton::SetTabOrder(int order) {
    if (order < 0) {
        throw Exception(Name() + ".TabOrder = " + std::to_string(order) + " is negative");
    }
    Owner().MoveInTabOrder(*this, order);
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

/*
 * Keeps buttons and other controls in two lists and joins them, buttons first, into one Tab order
 * that is given to Qt again after each addition or move. A button's default mark sits in its own
 * entry and travels with it. The default border goes to the focused button, or else to the first
 * marked one, which is also the one EnterPressed clicks. The lists own nothing, so an entry has to
 * be removed before its widget is destroyed if the chain stays in use.
 */
#include "platform/FocusChain.h"

#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

TEnterKey EnterKeyOf(const QKeyEvent& event) {
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) {
        return TEnterKey::None;
    }
    // The keypad's Enter carries a keypad modifier of its own, which is left out here so that it
    // still counts as Alone.
    const bool modified =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return modified ? TEnterKey::WithModifier : TEnterKey::Alone;
}

void TFocusChain::Append(QPushButton& button) {
    stops_.push_back(TStop{&button});
    ApplyTabOrder();
}

void TFocusChain::Remove(const QPushButton& button) {
    std::erase_if(stops_, [&button](const TStop& stop) { return stop.Button == &button; });
}

void TFocusChain::AppendControl(QWidget& control) {
    controls_.push_back(&control);
    ApplyTabOrder();
}

void TFocusChain::RemoveControl(const QWidget& control) {
    std::erase(controls_, &control);
}

void TFocusChain::MoveTo(QPushButton& button, int order) {
    const auto found = std::find_if(stops_.begin(), stops_.end(), [&button](const TStop& stop) {
        return stop.Button == &button;
    });
    // Copied before the erase, which invalidates found, so that the default mark is kept. A button
    // not yet in the chain joins unmarked.
    const TStop moved = found == stops_.end() ? TStop{&button} : *found;
    if (found != stops_.end()) {
        stops_.erase(found);
    }
    // The place is counted with the button already taken out: in A, B, C, moving A to 1 leaves B,
    // C and inserts before C, giving B, A, C. A negative order means the end too.
    const auto place = order >= 0 && static_cast<std::size_t>(order) < stops_.size()
                           ? stops_.begin() + order
                           : stops_.end();
    stops_.insert(place, moved);
    ApplyTabOrder();
}

int TFocusChain::IndexOf(const QPushButton& button) const {
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        if (stops_[i].Button == &button) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<QPushButton*> TFocusChain::Order() const {
    std::vector<QPushButton*> order;
    order.reserve(stops_.size());
    for (const TStop& stop : stops_) {
        order.push_back(stop.Button);
    }
    return order;
}

// Marks on other buttons stay, so when the first marked one is cleared, the next in Tab order
// takes over.
void TFocusChain::SetDefault(const QPushButton& button, bool isDefault) {
    for (TStop& stop : stops_) {
        if (stop.Button == &button) {
            stop.Default = isDefault;
        }
    }
    UpdateDefaultBorder();
}

bool TFocusChain::IsDefault(const QPushButton& button) const {
    const int index = IndexOf(button);
    return index >= 0 && stops_[static_cast<std::size_t>(index)].Default;
}

void TFocusChain::FocusFirst() {
    // For a window that is not active, this is the child that will get the focus on activation, so
    // an earlier choice is kept.
    if (window_.focusWidget() != nullptr) {
        return;
    }
    for (const TStop& stop : stops_) {
        if (!stop.Button->isHidden()) {
            stop.Button->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

void TFocusChain::UpdateDefaultBorder() {
    if (dismantled_) {
        return;
    }
    const QWidget* focused = window_.focusWidget();
    QPushButton* bordered = nullptr;
    for (const TStop& stop : stops_) {
        if (stop.Button == focused) {
            bordered = stop.Button;
        }
    }
    if (bordered == nullptr) {
        bordered = DefaultButton();
    }
    // Every button is set, so that the one that had the border loses it.
    for (const TStop& stop : stops_) {
        stop.Button->setDefault(stop.Button == bordered);
    }
}

bool TFocusChain::EnterPressed(const QKeyEvent& event) {
    if (EnterKeyOf(event) != TEnterKey::Alone) {
        return false;
    }
    QPushButton* button = DefaultButton();
    // A hidden or disabled default button is not passed over for the next marked one; the key is
    // reported as unused.
    if (button == nullptr || button->isHidden() || !button->isEnabled()) {
        return false;
    }
    button->click();
    return true;
}

QPushButton* TFocusChain::DefaultButton() const {
    for (const TStop& stop : stops_) {
        if (stop.Default) {
            return stop.Button;
        }
    }
    return nullptr;
}

void TFocusChain::ApplyTabOrder() const {
    std::vector<QWidget*> order;
    for (const TStop& stop : stops_) {
        order.push_back(stop.Button);
    }
    order.insert(order.end(), controls_.begin(), controls_.end());
    // Qt links one pair at a time, so the pairs go front to back. Writing i + 1 on the left keeps
    // an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget::setTabOrder(order[i], order[i + 1]);
    }
}

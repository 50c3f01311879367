#pragma once

#include <QPushButton>

class TFocusChain;

// The Qt side of a TButton. Every button is auto-default, so Enter clicks whichever has the
// focus; the focus chain moves the default-button border to it whenever the focus comes or
// goes. A button keeps every mouse event it gets, as a window of its own would: Qt would
// otherwise pass the ones it ignores (a right click, a release outside it) on to the form below.
class TButtonWidget : public QPushButton {
public:
    TButtonWidget(TFocusChain& chain, QWidget* parent);

protected:
    bool event(QEvent* event) override;

private:
    TFocusChain& chain_;
};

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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TFocusChain& chain_;
};

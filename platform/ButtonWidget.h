#pragma once

#include <QPushButton>

class TButton;

// The Qt side of a TButton. Every button is auto-default, so Enter clicks whichever has the
// focus; the form moves the default-button border to it (TForm::UpdateDefaultBorder). A button
// keeps every mouse event it gets, as a window of its own would: Qt would otherwise pass the
// ones it ignores (a right click, a release outside it) on to the form below.
class TButtonWidget : public QPushButton {
public:
    TButtonWidget(TButton& button, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TButton& button_;
};

#pragma once

#include <QPushButton>

class TButton;

// The Qt side of a TButton. Every button is auto-default, so Enter clicks whichever has the
// focus; the form moves the default-button border to it (TForm::UpdateDefaultBorder).
class TButtonWidget : public QPushButton {
public:
    TButtonWidget(TButton& button, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TButton& button_;
};

#pragma once

#include "platform/Control.h"

#include <memory>
#include <string>

class QPushButton;
class TButtonWidget;

// A push button: a real Qt button above the form's drawn controls, so that focus, the Tab
// order, Space, Enter and the default-button border behave as on any desktop.
class TButton : public TControl {
public:
    explicit TButton(TControlOwner& owner);
    ~TButton() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // The default button is clicked by Enter when no button has the focus.
    bool Default() const;
    void SetDefault(bool isDefault);

    // The button's place in the form's Tab order, counted from 0.
    int TabOrder() const;
    // Moves the button to that place (or to the end, for a larger number); throws Exception
    // for a negative number.
    void SetTabOrder(int order);

    TNotifyEvent OnClick;
    // Runs OnClick as a click of the button would.
    void Click();

    QPushButton* Handle() const;

protected:
    void BoundsChanged(const TRect& before) override;
    void VisibleChanged() override;

private:
    std::unique_ptr<TButtonWidget> widget_;
    std::string caption_;
};

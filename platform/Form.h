#pragma once

#include "platform/Color.h"
#include "platform/Control.h"
#include "platform/Font.h"
#include "platform/HandlerTable.h"
#include "platform/MouseRouter.h"

#include <QMargins>
#include <QSize>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWidget;
class TButton;
class TFormWindow;
class TWindowPlacement;

enum TFormBorderStyle : std::int32_t { bsNone = 0, bsSizeable = 2 };

enum TBorderIcon : std::uint32_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = std::uint32_t; // TBorderIcon flags

// A top-level window with its controls, built from the form definition registered for its
// class (FormResources.h) while the form is constructed.
//
// The layer keeps the window's state itself and tells Qt afterwards: Left and Top are the
// outer top-left corner, frame included, as last set here or as the user last left it by the
// window manager's frame (TWindowPlacement decides which); ClientWidth and ClientHeight change
// at once and raise OnResize inside the setter.
class TForm : public TComponent {
public:
    // Reads the definition of `className`, creating the controls in stored order, setting
    // their properties and binding the handlers through `handlers`. Throws Exception, naming
    // the line at fault, when the definition cannot be read.
    TForm(std::string_view className, const THandlerLookup& handlers);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    int Left() const;
    void SetLeft(int left);
    int Top() const;
    void SetTop(int top);
    // The outer size: the client area and the frame around it.
    int Width() const;
    void SetWidth(int width);
    int Height() const;
    void SetHeight(int height);
    int ClientWidth() const { return clientWidth_; }
    void SetClientWidth(int width);
    int ClientHeight() const { return clientHeight_; }
    void SetClientHeight(int height);

    // Switching the frame keeps the outer top-left corner and the outer size, so the client
    // area grows or shrinks by the frame; the window is restyled in place, never unmapped.
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);

    // Visible only notes the wish until the form has been created; TApplication shows it then.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show();
    void Close();
    bool Showing() const;

    TNotifyEvent OnCreate;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    TComponent* FindComponent(std::string_view name) const;
    // The component of that name and class; throws Exception when there is none.
    template <class TComponentClass> TComponentClass* Component(std::string_view name) const {
        auto* found = dynamic_cast<TComponentClass*>(FindComponent(name));
        if (found == nullptr) {
            MissingComponent(name);
        }
        return found;
    }

    // The window, which is also the client surface the graphic controls are drawn on.
    QWidget* Handle() const;
    const std::vector<TGraphicControl*>& GraphicControls() const { return graphics_; }
    const std::vector<TButton*>& TabOrderList() const { return tabOrder_; }

    // The widget layer's own operations, for TApplication, the controls and the window.
    void DoCreate();
    template <class TControlClass> TControlClass& AddControl(const std::string& name);
    void InvalidateClient(const TRect& rect);
    void GraphicControlHidden(TGraphicControl& control);
    void AddToTabOrder(TButton& button);
    void RemoveFromTabOrder(TButton& button);
    void MoveInTabOrder(TButton& button, int order);
    int TabOrderOf(const TButton& button) const;
    void UpdateDefaultBorder();
    TButton* DefaultButton() const;

    void PaintClient(QPainter& painter, const QRect& area);
    void MouseEvent(QMouseEvent& event);
    bool KeyPressed(const QKeyEvent& event);
    void WindowResized(int width, int height);
    void WindowBlocked();
    void WindowClosed();

private:
    [[noreturn]] static void MissingComponent(std::string_view name);
    void AdoptControl(std::unique_ptr<TControl> control, TGraphicControl* graphic);
    QMargins FrameMargins() const;
    void Resized();
    void ApplyClientSize();
    void ApplyWindowFlags();
    QSize QtClientSize() const;
    QPoint ClientPosition(const QMouseEvent& event) const;
    void ApplyTabOrder();

    // The window is destroyed last but for its placement, which a queued move of the window
    // refers to; the controls that live on the window go first.
    std::unique_ptr<TWindowPlacement> placement_;
    std::unique_ptr<TFormWindow> window_;
    std::vector<TGraphicControl*> graphics_; // stored order, lowest first
    std::vector<TButton*> tabOrder_;
    TMouseRouter router_;
    std::vector<std::unique_ptr<TControl>> controls_;

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    std::string caption_;
    TColor color_ = clBtnFace;
    TFont font_;
    bool visible_ = false;
    bool loaded_ = false; // OnResize is raised only once the definition has been read
    bool shown_ = false;  // the window has been shown at least once
    bool destroying_ = false;
    bool created_ = false; // the create event has run
};

template <class TControlClass> TControlClass& TForm::AddControl(const std::string& name) {
    auto control = std::make_unique<TControlClass>(*this);
    control->SetName(name);
    TControlClass& result = *control;
    TGraphicControl* graphic = nullptr;
    if constexpr (std::is_base_of_v<TGraphicControl, TControlClass>) {
        graphic = control.get();
    }
    AdoptControl(std::move(control), graphic);
    return result;
}

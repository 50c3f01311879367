#pragma once

#include "platform/Color.h"
#include "platform/ControlOwner.h"
#include "platform/Font.h"
#include "platform/FormWindow.h"
#include "platform/GraphicControl.h"
#include "platform/windowsystem/WindowFrame.h"

#include <QMargins>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TButton;
class TClientSurface;
class TDragHandOver;
class TPointerInput;
class TWindowPlacement;

// A top-level window with its controls: what every form is, whatever builds it (TForm reads its
// controls and settings from a form definition).
//
// The layer keeps the window's state itself and tells Qt afterwards: Left and Top are the
// outer top-left corner, frame included, as last set here or as the user last left it by the
// window manager's frame (TWindowPlacement decides which); ClientWidth and ClientHeight change
// at once and raise OnResize inside the setter, once the form has been built.
//
// The form's jobs are its parts': the client surface and its drawn controls (TClientSurface),
// the window (TFormWindow), its frame (TWindowFrame), its place on the screen
// (TWindowPlacement), who drags it (TDragHandOver), the Tab order and the default button
// (TFocusChain), and the mouse (TPointerInput, TMouseRouter). The controls reach
// the form only as their TControlOwner, the window only through TWindowEvents.
class TCustomForm : public TComponent,
                    public TMouseHandlers,
                    private TControlOwner,
                    private TWindowEvents {
public:
    ~TCustomForm() override;
    TCustomForm(const TCustomForm&) = delete;
    TCustomForm& operator=(const TCustomForm&) = delete;

    int Left() const;
    void SetLeft(int left);
    int Top() const;
    void SetTop(int top);
    // The outer size: the client area and the frame around it.
    int Width() const;
    void SetWidth(int width);
    int Height() const;
    void SetHeight(int height);
    int ClientWidth() const;
    void SetClientWidth(int width);
    int ClientHeight() const;
    void SetClientHeight(int height);

    // Switching the frame keeps the outer top-left corner and the outer size, so the client
    // area grows or shrinks by the frame. The window is restyled in place where the window
    // system redraws a live window's frame, and shown anew as a new native window where it does
    // not (TWindowFrame).
    TFormBorderStyle BorderStyle() const;
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const;
    void SetBorderIcons(TBorderIcons icons);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TColor Color() const;
    void SetColor(TColor color);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);

    // Visible only notes the wish until the form has been created; TApplication shows it then.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show();
    void Close();
    bool Showing() const;

    // Where the program cannot move its window, hands the drag that the left button has just
    // begun to the window system, which moves the window with the pointer until the release;
    // returns whether it took it (TDragHandOver decides). Elsewhere the program moves the
    // window alone.
    bool HandDragToWindowSystem();

    TNotifyEvent OnCreate;
    TNotifyEvent OnResize;

    // Makes a control of class TControlClass on the form, above the controls made before it.
    template <class TControlClass> TControlClass& AddControl(const std::string& name);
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
    // The drawn controls, lowest first.
    const std::vector<TGraphicControl*>& GraphicControls() const;
    // The buttons in Tab order.
    std::vector<TButton*> TabOrderList() const;

protected:
    TCustomForm();
    // The form has been built: from now on a change of the client size raises OnResize.
    void Built() { built_ = true; }

private:
    // The application runs the create event once the whole form is constructed, and ends the
    // program when its main form's window closes.
    friend class TApplication;
    void DoCreate();
    void WhenClosed(std::function<void()> closed) { closed_ = std::move(closed); }

    [[noreturn]] static void MissingComponent(std::string_view name);
    void AdoptControl(std::unique_ptr<TControl> control, TGraphicControl* graphic);
    QMargins FrameMargins() const;
    void Resized();
    void ApplyClientSize();
    // At a change of frame: the client area takes what the new frame leaves of `outer`.
    void FitClientToOuter(QSize outer);
    QSize QtClientSize() const;

    // TControlOwner
    QWidget& Surface() const override;
    void InvalidateClient(const TRect& rect) override;
    void GraphicControlHidden(const TGraphicControl& control) override;
    TFocusChain& FocusChain() override;
    void ClickClient(int x, int y) override;

    // TWindowEvents
    void MouseEvent(QMouseEvent& event) override;
    bool KeyPressed(const QKeyEvent& event) override;
    void WindowResized(int width, int height) override;
    void WindowBlocked() override;
    void WindowUnblocked() override;
    void WindowScreenChanged() override;
    void WindowClosed() override;

    // Destroyed in reverse: the controls first, then the parts that serve them, the window,
    // and last the placement, which a queued move of the window refers to, and the surface
    // the window paints.
    std::unique_ptr<TClientSurface> client_;
    std::unique_ptr<TWindowPlacement> placement_;
    std::unique_ptr<TFormWindow> window_;
    std::unique_ptr<TFocusChain> focus_;
    std::unique_ptr<TPointerInput> pointer_;
    std::vector<std::unique_ptr<TControl>> controls_;
    std::unique_ptr<TDragHandOver> dragHandOver_;
    std::unique_ptr<TWindowFrame> frame_;

    std::string caption_;
    TFont font_;
    std::function<void()> closed_;
    bool visible_ = false;
    bool built_ = false;   // OnResize is raised only once the form has been built
    bool created_ = false; // the create event has run
};

template <class TControlClass> TControlClass& TCustomForm::AddControl(const std::string& name) {
    auto control = std::make_unique<TControlClass>(static_cast<TControlOwner&>(*this));
    control->SetName(name);
    TControlClass& result = *control;
    TGraphicControl* graphic = nullptr;
    if constexpr (std::is_base_of_v<TGraphicControl, TControlClass>) {
        graphic = control.get();
    }
    AdoptControl(std::move(control), graphic);
    return result;
}

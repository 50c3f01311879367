/*
 * Holds a form's state and controls and passes each request to the part that carries it out. A
 * size set by the program goes to the client surface first, then to OnResize, and last to the
 * window. A size the window reports comes back through WindowResized, which compares it with the
 * stored one so that the form's own resizes are not taken for new ones. Event handlers run through
 * RunHandler, so a std::exception escaping one does not cut short the step that raised it.
 */
#include "platform/CustomForm.h"

#include "platform/Button.h"
#include "platform/ClientSurface.h"
#include "platform/Dispatch.h"
#include "platform/FocusChain.h"
#include "platform/FormAccessible.h"
#include "platform/PointerInput.h"
#include "platform/QtConvert.h"
#include "platform/windowsystem/DragHandOver.h"
#include "platform/windowsystem/WindowFrame.h"
#include "platform/windowsystem/WindowPlacement.h"
#include "platform/windowsystem/WindowSystem.h"
#include "raster/Exception.h"

#include <QPushButton>
#include <QWindow>
#include <algorithm>

namespace {

// X11 cannot make a window larger than this.
constexpr int MaxWindowSize = 32767;

void CheckRange(const char* property, int value, int low, int high) {
    if (value < low || value > high) {
        throw Exception(std::string("the form's ") + property + " = " + std::to_string(value) +
                        " is outside " + std::to_string(low) + " to " + std::to_string(high));
    }
}

} // namespace

// The order matters: the window is built on the client surface, the placement on the window, and
// the pointer input and frame on the placement. The placement is declared before the window so
// that it is destroyed after it, and is therefore filled in here and not in the initializer list.
TCustomForm::TCustomForm()
    : client_(std::make_unique<TClientSurface>()),
      window_(std::make_unique<TFormWindow>(static_cast<TWindowEvents&>(*this), *client_)) {
    InstallAccessibility();
    placement_ = std::make_unique<TWindowPlacement>(*window_, WindowSystem());
    focus_ = std::make_unique<TFocusChain>(*window_);
    pointer_ = std::make_unique<TPointerInput>(*placement_, *client_, *this, *this);
    dragHandOver_ = std::make_unique<TDragHandOver>(WindowSystem());
    frame_ = std::make_unique<TWindowFrame>(*window_, *placement_, WindowSystem());
}

TCustomForm::~TCustomForm() {
    // What the window may still be asked while it goes (the focus moving on, a screen reader
    // listing its contents) must not reach the controls, which go first.
    focus_->Dismantle();
    // The surface holds plain pointers to controls that controls_ owns, so it has to drop them
    // before the controls are destroyed.
    client_->Clear();
    controls_.clear();
    // Reset here, while the focus chain, pointer input and placement still exist, since events
    // from the closing window are forwarded to them.
    window_.reset();
}

int TCustomForm::Width() const {
    const QMargins frame = FrameMargins();
    return ClientWidth() + frame.left() + frame.right();
}

int TCustomForm::Height() const {
    const QMargins frame = FrameMargins();
    return ClientHeight() + frame.top() + frame.bottom();
}

int TCustomForm::Left() const {
    return placement_->Outer().x();
}

int TCustomForm::Top() const {
    return placement_->Outer().y();
}

void TCustomForm::SetLeft(int left) {
    CheckRange("Left", left, -MaxCoordinate, MaxCoordinate);
    placement_->MoveTo(QPoint(left, Top()));
}

void TCustomForm::SetTop(int top) {
    CheckRange("Top", top, -MaxCoordinate, MaxCoordinate);
    placement_->MoveTo(QPoint(Left(), top));
}

// With side margins of 4 each, a width of 300 sets a client width of 292. A width smaller than the
// frame gives a negative client width, and the exception then names ClientWidth.
void TCustomForm::SetWidth(int width) {
    const QMargins frame = FrameMargins();
    SetClientWidth(width - frame.left() - frame.right());
}

void TCustomForm::SetHeight(int height) {
    const QMargins frame = FrameMargins();
    SetClientHeight(height - frame.top() - frame.bottom());
}

int TCustomForm::ClientWidth() const {
    return client_->Width();
}

int TCustomForm::ClientHeight() const {
    return client_->Height();
}

// The new size is stored before OnResize runs, so the handler reads the new value. If the handler
// sets the size again, that inner call stores and applies its own size, and the outer
// ApplyClientSize then sends the size stored last, not the `width` passed here.
void TCustomForm::SetClientWidth(int width) {
    CheckRange("ClientWidth", width, 0, MaxWindowSize);
    if (width == ClientWidth()) {
        return;
    }
    client_->SetSize(width, ClientHeight());
    Resized();
    ApplyClientSize();
}

void TCustomForm::SetClientHeight(int height) {
    CheckRange("ClientHeight", height, 0, MaxWindowSize);
    if (height == ClientHeight()) {
        return;
    }
    client_->SetSize(ClientWidth(), height);
    Resized();
    ApplyClientSize();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
    if (style != bsNone && style != bsSizeable) {
        throw Exception("border style " + std::to_string(style) + " is not supported");
    }
    // Taken before the frame changes, because Width and Height add the margins of the current
    // frame. The callback then fits the client area to this size and returns the size the window
    // needs.
    const QSize outer(Width(), Height());
    frame_->SetBorderStyle(style, [this, outer] {
        FitClientToOuter(outer);
        return QtClientSize();
    });
}

TFormBorderStyle TCustomForm::BorderStyle() const {
    return frame_->BorderStyle();
}

TBorderIcons TCustomForm::BorderIcons() const {
    return frame_->BorderIcons();
}

// Clamps where the setters would throw: a frame larger than `outer` leaves a client area of 0.
// Both dimensions are stored before Resized, so a change of both raises OnResize once.
void TCustomForm::FitClientToOuter(QSize outer) {
    // The client area takes whatever the new frame leaves of the outer rectangle.
    const QMargins frame = FrameMargins();
    const int width = std::clamp(outer.width() - frame.left() - frame.right(), 0, MaxWindowSize);
    const int height = std::clamp(outer.height() - frame.top() - frame.bottom(), 0, MaxWindowSize);
    const bool resized = width != ClientWidth() || height != ClientHeight();
    client_->SetSize(width, height);
    if (resized) {
        Resized();
    }
}

void TCustomForm::SetBorderIcons(TBorderIcons icons) {
    frame_->SetBorderIcons(icons);
}

void TCustomForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    window_->setWindowTitle(QString::fromStdString(caption));
}

TColor TCustomForm::Color() const {
    return client_->Color();
}

void TCustomForm::SetColor(TColor color) {
    client_->SetColor(color);
    window_->update();
}

void TCustomForm::SetFont(const TFont& font) {
    font_ = font;
    window_->setFont(ToQFont(font));
    // Only a fixed RGB value is written to the palette; for a desktop colour Rgb holds no colour
    // to write.
    if (font.Color.Source == TColor::TSource::Rgb) {
        QPalette palette = window_->palette();
        palette.setColor(QPalette::WindowText, ToQColor(font.Color));
        palette.setColor(QPalette::ButtonText, ToQColor(font.Color));
        window_->setPalette(palette);
    }
}

// A call from inside OnCreate only notes the wish, because created_ is set after that handler has
// returned.
void TCustomForm::SetVisible(bool visible) {
    visible_ = visible;
    if (!created_) {
        return;
    }
    if (visible) {
        Show();
    } else {
        window_->hide();
    }
}

void TCustomForm::Show() {
    visible_ = true;
    if (Showing()) {
        return;
    }
    // Read once before the window is shown, so that the preparation below and the Shown call after
    // it go together. A form shown again after hiding skips both, and keeps its size, place and
    // focus as they are.
    const bool first = !placement_->OnScreen();
    if (first) {
        // Not yet created, the window takes this position as its outer corner and maps once,
        // already at its size and place.
        window_->resize(QtClientSize());
        window_->move(placement_->Outer());
        focus_->FocusFirst();
    }
    window_->show();
    if (first) {
        placement_->Shown();
    }
}

// Qt has no window handle until the native window exists; without one, or before the first show,
// there is nothing to hand over and the caller gets false.
bool TCustomForm::HandDragToWindowSystem() {
    QWindow* handle = window_->windowHandle();
    if (!placement_->OnScreen() || handle == nullptr) {
        return false;
    }
    return dragHandOver_->Begin(*handle, *placement_, pointer_->PressedAt());
}

void TCustomForm::Close() {
    window_->close();
}

bool TCustomForm::Showing() const {
    return window_->isVisible();
}

// Searches in the order the controls were added, so of two with the same name the earlier one is
// found. The form itself is not among them.
TComponent* TCustomForm::FindComponent(std::string_view name) const {
    for (const std::unique_ptr<TControl>& control : controls_) {
        if (control->Name() == name) {
            return control.get();
        }
    }
    return nullptr;
}

void TCustomForm::MissingComponent(std::string_view name) {
    throw Exception("the form definition has no component \"" + std::string(name) +
                    "\" of the class the form expects");
}

QWidget* TCustomForm::Handle() const {
    return window_.get();
}

void TCustomForm::DoCreate() {
    // The handler is copied before the call, so it may assign OnCreate while it runs. If it throws
    // a std::exception, the failure is reported and the form still counts as created.
    if (const TNotifyEvent handler = OnCreate) {
        RunHandler([&] { handler(this); });
    }
    created_ = true;
}

// `graphic` points into the same object as `control`; moving the unique_ptr does not move the
// object, so the pointer stays valid for the surface, which does not own it.
void TCustomForm::AdoptControl(std::unique_ptr<TControl> control, TGraphicControl* graphic) {
    controls_.push_back(std::move(control));
    if (graphic != nullptr) {
        client_->Add(*graphic);
    }
}

const std::vector<TGraphicControl*>& TCustomForm::GraphicControls() const {
    return client_->Controls();
}

// The focus chain knows only Qt widgets, so each is matched to its TButton by handle. A widget
// without a matching control is left out.
std::vector<TButton*> TCustomForm::TabOrderList() const {
    std::vector<TButton*> buttons;
    for (const QPushButton* widget : focus_->Order()) {
        for (const std::unique_ptr<TControl>& control : controls_) {
            auto* button = dynamic_cast<TButton*>(control.get());
            if (button != nullptr && button->Handle() == widget) {
                buttons.push_back(button);
                break;
            }
        }
    }
    return buttons;
}

QWidget& TCustomForm::Surface() const {
    return *window_;
}

void TCustomForm::InvalidateClient(const TRect& rect) {
    if (!rect.IsEmpty()) {
        window_->update(ToQRect(rect));
    }
}

void TCustomForm::GraphicControlHidden(const TGraphicControl& control) {
    pointer_->Forget(control);
}

TFocusChain& TCustomForm::FocusChain() {
    return *focus_;
}

void TCustomForm::ClickClient(int x, int y) {
    pointer_->Click(QPoint(x, y));
}

void TCustomForm::MouseEvent(QMouseEvent& event) {
    pointer_->MouseEvent(event);
}

bool TCustomForm::KeyPressed(const QKeyEvent& event) {
    // Enter reaches the form itself only when no button has the focus.
    return focus_->EnterPressed(event);
}

// Compared with QtClientSize, not with the stored size: a form of client width 0 has a window 1
// wide, and that report must not turn the 0 into 1. A size accepted here is not sent back, as the
// window already has it.
void TCustomForm::WindowResized(int width, int height) {
    if (QSize(width, height) == QtClientSize()) {
        return; // our own resize, already known
    }
    if (!placement_->ReportsWindowSystem()) {
        return; // Qt's own measure of the window at a change of screen
    }
    // The user dragged the frame, or the window system would not give us the size we asked.
    client_->SetSize(width, height);
    Resized();
}

void TCustomForm::WindowBlocked() {
    pointer_->Blocked(true);
}

void TCustomForm::WindowUnblocked() {
    pointer_->Blocked(false);
}

void TCustomForm::WindowScreenChanged() {
    placement_->ScreenChanged();
}

void TCustomForm::WindowClosed() {
    if (closed_) {
        closed_();
    }
}

QMargins TCustomForm::FrameMargins() const {
    return placement_->FrameMargins();
}

// Sizes set while the form is being built are stored without an event. A std::exception from the
// handler is reported inside RunHandler, so a setter still goes on to ApplyClientSize.
void TCustomForm::Resized() {
    if (!built_) {
        return;
    }
    if (const TNotifyEvent handler = OnResize) {
        RunHandler([&] { handler(this); });
    }
}

// A client area of 0 by 200 becomes a window of 1 by 200.
QSize TCustomForm::QtClientSize() const {
    // A window of zero size cannot be mapped; the form still reports what it was given.
    return QSize(std::max(ClientWidth(), 1), std::max(ClientHeight(), 1));
}

void TCustomForm::ApplyClientSize() {
    placement_->Resize(QtClientSize());
}

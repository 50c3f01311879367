#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Dispatch.h"
#include "platform/FormLoader.h"
#include "platform/FormWindow.h"
#include "platform/QtConvert.h"
#include "platform/WindowPlacement.h"
#include "raster/Exception.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <QtMath>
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

std::optional<TMouseButton> ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return std::nullopt;
    }
}

TShiftState ShiftOf(const QMouseEvent& event) {
    const Qt::KeyboardModifiers keys = event.modifiers();
    const Qt::MouseButtons buttons = event.buttons();
    std::uint32_t flags = 0;
    const auto add = [&flags](bool held, TShiftStateFlag flag) {
        if (held) {
            flags |= flag;
        }
    };
    add(keys & Qt::ShiftModifier, ssShift);
    add(keys & Qt::AltModifier, ssAlt);
    add(keys & Qt::ControlModifier, ssCtrl);
    add(buttons & Qt::LeftButton, ssLeft);
    add(buttons & Qt::RightButton, ssRight);
    add(buttons & Qt::MiddleButton, ssMiddle);
    add(event.type() == QEvent::MouseButtonDblClick, ssDouble);
    return TShiftState(flags);
}

} // namespace

TForm::TForm(std::string_view className, const THandlerLookup& handlers)
    : window_(std::make_unique<TFormWindow>(*this)), router_(*this) {
    placement_ = std::make_unique<TWindowPlacement>(*window_);
    ApplyWindowFlags();
    LoadFormDefinition(*this, className, handlers);
    loaded_ = true;
}

TForm::~TForm() {
    destroying_ = true;
    controls_.clear();
}

int TForm::Width() const {
    const QMargins frame = FrameMargins();
    return clientWidth_ + frame.left() + frame.right();
}

int TForm::Height() const {
    const QMargins frame = FrameMargins();
    return clientHeight_ + frame.top() + frame.bottom();
}

int TForm::Left() const {
    return placement_->Outer().x();
}

int TForm::Top() const {
    return placement_->Outer().y();
}

void TForm::SetLeft(int left) {
    CheckRange("Left", left, -MaxCoordinate, MaxCoordinate);
    placement_->MoveTo(QPoint(left, Top()));
}

void TForm::SetTop(int top) {
    CheckRange("Top", top, -MaxCoordinate, MaxCoordinate);
    placement_->MoveTo(QPoint(Left(), top));
}

void TForm::SetWidth(int width) {
    const QMargins frame = FrameMargins();
    SetClientWidth(width - frame.left() - frame.right());
}

void TForm::SetHeight(int height) {
    const QMargins frame = FrameMargins();
    SetClientHeight(height - frame.top() - frame.bottom());
}

void TForm::SetClientWidth(int width) {
    CheckRange("ClientWidth", width, 0, MaxWindowSize);
    if (width == clientWidth_) {
        return;
    }
    clientWidth_ = width;
    Resized();
    ApplyClientSize();
}

void TForm::SetClientHeight(int height) {
    CheckRange("ClientHeight", height, 0, MaxWindowSize);
    if (height == clientHeight_) {
        return;
    }
    clientHeight_ = height;
    Resized();
    ApplyClientSize();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    if (style != bsNone && style != bsSizeable) {
        throw Exception("border style " + std::to_string(style) + " is not supported");
    }
    if (style == borderStyle_) {
        return;
    }
    // The outer rectangle stays; the client area takes whatever the new frame leaves of it.
    const QMargins before = FrameMargins();
    const int outerWidth = clientWidth_ + before.left() + before.right();
    const int outerHeight = clientHeight_ + before.top() + before.bottom();
    borderStyle_ = style;
    placement_->SetFrameless(style == bsNone);
    const QMargins after = FrameMargins();
    const int width = std::clamp(outerWidth - after.left() - after.right(), 0, MaxWindowSize);
    const int height = std::clamp(outerHeight - after.top() - after.bottom(), 0, MaxWindowSize);
    const bool resized = width != clientWidth_ || height != clientHeight_;
    clientWidth_ = width;
    clientHeight_ = height;
    if (resized) {
        Resized();
    }
    ApplyWindowFlags();
    ApplyClientSize();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons & (biSystemMenu | biMinimize | biMaximize);
    ApplyWindowFlags();
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    window_->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetColor(TColor color) {
    color_ = color;
    window_->update();
}

void TForm::SetFont(const TFont& font) {
    font_ = font;
    window_->setFont(ToQFont(font));
    if (font.Color.Source == TColor::TSource::Rgb) {
        QPalette palette = window_->palette();
        palette.setColor(QPalette::WindowText, ToQColor(font.Color));
        palette.setColor(QPalette::ButtonText, ToQColor(font.Color));
        window_->setPalette(palette);
    }
}

void TForm::SetVisible(bool visible) {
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

void TForm::Show() {
    visible_ = true;
    if (Showing()) {
        return;
    }
    if (!shown_) {
        // Not yet created, the window takes this position as its outer corner and maps once,
        // already at its size and place.
        window_->resize(QtClientSize());
        window_->move(placement_->Outer());
        if (window_->focusWidget() == nullptr) {
            for (TButton* button : tabOrder_) {
                if (button->Visible()) {
                    button->Handle()->setFocus(Qt::ActiveWindowFocusReason);
                    break;
                }
            }
        }
    }
    window_->show();
    if (!shown_) {
        shown_ = true;
        placement_->Shown();
    }
}

void TForm::Close() {
    window_->close();
}

bool TForm::Showing() const {
    return window_->isVisible();
}

TComponent* TForm::FindComponent(std::string_view name) const {
    for (const std::unique_ptr<TControl>& control : controls_) {
        if (control->Name() == name) {
            return control.get();
        }
    }
    return nullptr;
}

void TForm::MissingComponent(std::string_view name) {
    throw Exception("the form definition has no component \"" + std::string(name) +
                    "\" of the class the form expects");
}

QWidget* TForm::Handle() const {
    return window_.get();
}

void TForm::DoCreate() {
    if (const TNotifyEvent handler = OnCreate) {
        RunHandler([&] { handler(this); });
    }
    created_ = true;
}

void TForm::AdoptControl(std::unique_ptr<TControl> control, TGraphicControl* graphic) {
    controls_.push_back(std::move(control));
    if (graphic != nullptr) {
        graphics_.push_back(graphic);
    }
}

void TForm::InvalidateClient(const TRect& rect) {
    if (!rect.IsEmpty()) {
        window_->update(ToQRect(rect));
    }
}

void TForm::GraphicControlHidden(TGraphicControl& control) {
    router_.Forget(control);
}

void TForm::AddToTabOrder(TButton& button) {
    tabOrder_.push_back(&button);
    ApplyTabOrder();
}

void TForm::RemoveFromTabOrder(TButton& button) {
    std::erase(tabOrder_, &button);
}

void TForm::MoveInTabOrder(TButton& button, int order) {
    std::erase(tabOrder_, &button);
    const auto place = static_cast<std::size_t>(order) < tabOrder_.size()
                           ? tabOrder_.begin() + order
                           : tabOrder_.end();
    tabOrder_.insert(place, &button);
    ApplyTabOrder();
}

int TForm::TabOrderOf(const TButton& button) const {
    const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), &button);
    return found == tabOrder_.end() ? -1 : static_cast<int>(found - tabOrder_.begin());
}

void TForm::ApplyTabOrder() {
    for (std::size_t i = 0; i + 1 < tabOrder_.size(); ++i) {
        QWidget::setTabOrder(tabOrder_[i]->Handle(), tabOrder_[i + 1]->Handle());
    }
}

TButton* TForm::DefaultButton() const {
    for (TButton* button : tabOrder_) {
        if (button->Default()) {
            return button;
        }
    }
    return nullptr;
}

// The button Enter would click wears the default border: the focused button, or the default
// button while no button has the focus.
void TForm::UpdateDefaultBorder() {
    if (destroying_) {
        return;
    }
    const QWidget* focused = window_->focusWidget();
    TButton* bordered = nullptr;
    for (TButton* button : tabOrder_) {
        if (button->Handle() == focused) {
            bordered = button;
        }
    }
    if (bordered == nullptr) {
        bordered = DefaultButton();
    }
    for (TButton* button : tabOrder_) {
        button->Handle()->setDefault(button == bordered);
    }
}

void TForm::PaintClient(QPainter& painter, const QRect& area) {
    painter.fillRect(area, ToQColor(color_));
    for (const TGraphicControl* control : graphics_) {
        if (!control->Visible()) {
            continue;
        }
        const QRect part = ToQRect(control->BoundsRect()) & area;
        if (part.isEmpty()) {
            continue;
        }
        painter.setClipRect(part);
        control->Paint(painter, part);
    }
    painter.setClipping(false);
}

QPoint TForm::ClientPosition(const QMouseEvent& event) const {
    // Qt's local position refers to where the window was before the window manager applied
    // the program's latest moves; the pointer's screen position does not lag.
    const QPointF position = placement_->ClientPosition(event.globalPosition());
    return QPoint(qFloor(position.x()), qFloor(position.y()));
}

void TForm::MouseEvent(QMouseEvent& event) {
    event.accept();
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) {
        placement_->Pressed(event.globalPosition(), event.position());
    }
    const QPoint at = ClientPosition(event);
    const TShiftState shift = ShiftOf(event);
    const bool leftHeld = event.buttons() & Qt::LeftButton;
    const std::optional<TMouseButton> button = ButtonOf(event.button());
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!button) {
            return;
        }
        // A new left press, or any event without the left button, while a capture is on: the
        // left release happened where we could not see it.
        if (router_.Capturing() && (*button == mbLeft || !leftHeld)) {
            router_.CancelCapture();
        }
        router_.Press(*button, shift, at);
        break;
    case QEvent::MouseMove:
        if (router_.Capturing() && !leftHeld) {
            router_.CancelCapture();
        }
        router_.Move(shift, at);
        break;
    case QEvent::MouseButtonRelease:
        if (!button) {
            return;
        }
        if (router_.Capturing() && *button != mbLeft && !leftHeld) {
            router_.CancelCapture();
        }
        router_.Release(*button, shift, at);
        break;
    default:
        break;
    }
}

bool TForm::KeyPressed(const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const bool alone =
        !(event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (!enter || !alone) {
        return false;
    }
    // Enter reaches the form itself only when no button has the focus.
    TButton* button = DefaultButton();
    if (button == nullptr || !button->Visible() || !button->Handle()->isEnabled()) {
        return false;
    }
    button->Handle()->click();
    return true;
}

void TForm::WindowResized(int width, int height) {
    if (QSize(width, height) == QtClientSize()) {
        return; // our own resize, already known
    }
    // The user dragged the frame, or the window system would not give us the size we asked.
    clientWidth_ = width;
    clientHeight_ = height;
    Resized();
}

void TForm::WindowBlocked() {
    router_.CancelCapture();
}

void TForm::WindowClosed() {
    if (Application != nullptr && Application->MainForm() == this) {
        Application->Terminate();
    }
}

QMargins TForm::FrameMargins() const {
    return placement_->FrameMargins();
}

void TForm::Resized() {
    if (!loaded_) {
        return;
    }
    if (const TNotifyEvent handler = OnResize) {
        RunHandler([&] { handler(this); });
    }
}

QSize TForm::QtClientSize() const {
    // A window of zero size cannot be mapped; the form still reports what it was given.
    return QSize(std::max(clientWidth_, 1), std::max(clientHeight_, 1));
}

void TForm::ApplyClientSize() {
    placement_->Resize(QtClientSize());
}

void TForm::ApplyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderIcons_ & biSystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if (borderIcons_ & biMinimize) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (borderIcons_ & biMaximize) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (QWindow* handle = window_->windowHandle()) {
        // Restyling the live window rewrites the window manager's hints in place; the
        // widget's setWindowFlags would unmap and map it again (flicker, lost focus).
        handle->setFlags(flags);
        window_->overrideWindowFlags(flags);
    } else {
        window_->setWindowFlags(flags);
    }
}

#include "platform/windowsystem/WindowPlacement.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QMoveEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <cmath>

bool TPositionRule::Reframing() const {
    return frame_ == TFrameStage::Awaited || frame_ == TFrameStage::MappedAgain ||
           frame_ == TFrameStage::AskedOnceMore;
}

void TPositionRule::Request(QPoint position, QPoint answer) {
    position_ = position;
    const bool newFrame = frame_ == TFrameStage::Announced;
    if (newFrame) {
        frame_ = TFrameStage::Awaited;
    }
    // A request for the corner the window system last reported, with nothing else on the way
    // and the frame unchanged, moves nothing and will not be answered.
    if (!newFrame && awaited_.empty() && reported_ &&
        TAwaited{position, answer}.AnsweredBy(*reported_)) {
        return;
    }
    awaited_.push_back({position, answer});
    if (awaited_.size() > MaxAwaited) {
        awaited_.pop_front();
    }
}

bool TPositionRule::Report(QPoint position) {
    reported_ = position;
    // The window system reports a corner once however often it was asked for in a row: the
    // report answers the last request for it and every request before that.
    const auto answered =
        std::find_if(awaited_.rbegin(), awaited_.rend(),
                     [position](const TAwaited& awaited) { return awaited.AnsweredBy(position); });
    if (answered != awaited_.rend()) {
        // The answer to a change of frame says nothing of moves: a window system may place a
        // window it frames anew as it places a new one, and ignore its moves otherwise.
        if (!Reframing() && moves_ == TMoves::Unknown) {
            moves_ = TMoves::CarriedOut;
        }
        awaited_.erase(awaited_.begin(), answered.base());
        if (awaited_.empty() && Reframing()) {
            frame_ = TFrameStage::Kept;
        }
        return false;
    }
    if (Reframing() && !RefusedOnceMore()) {
        return false; // the window with its old frame, on the way to the corner asked for
    }
    return Believe(position);
}

bool TPositionRule::Believe(QPoint position) {
    if (Reframing()) {
        frame_ = TFrameStage::Kept;
    }
    const bool moved = position != position_;
    position_ = position;
    awaited_.clear();
    return moved;
}

void TPositionRule::Convert(const std::function<QPoint(QPoint)>& convert) {
    position_ = convert(position_);
    for (TAwaited& awaited : awaited_) {
        awaited = {convert(awaited.Asked), convert(awaited.Answer)};
    }
    if (reported_) {
        reported_ = convert(*reported_);
    }
}

TPositionRule::TRemap TPositionRule::Remapped() {
    if (!Reframing()) {
        return TRemap::Nothing;
    }
    // A window system that leaves the window where it stood reports no move at all.
    const bool answeredElsewhere =
        reported_ &&
        std::none_of(awaited_.begin(), awaited_.end(),
                     [this](const TAwaited& awaited) { return awaited.AnsweredBy(*reported_); });
    if (answeredElsewhere && RefusedOnceMore()) {
        return Believe(*reported_) ? TRemap::PlacedAnew : TRemap::Nothing;
    }
    frame_ = TFrameStage::MappedAgain;
    return TRemap::AskOnceMore;
}

void TPositionRule::AskedOnceMore() {
    if (frame_ == TFrameStage::MappedAgain) {
        frame_ = TFrameStage::AskedOnceMore;
        askRefused_ = false;
    }
}

bool TPositionRule::RefusedOnceMore() {
    if (frame_ != TFrameStage::AskedOnceMore || askRefused_) {
        return false;
    }
    askRefused_ = true;
    return ++asksRefused_ >= AsksRefusedBelieved;
}

void TPositionRule::Observe(QPoint position) {
    // A window system that has never carried out a move is not waited for: the press is how
    // the program learns that it refuses them, and where its compositor has put the window.
    const bool mappedAgain =
        frame_ == TFrameStage::MappedAgain || frame_ == TFrameStage::AskedOnceMore;
    if (mappedAgain && moves_ == TMoves::CarriedOut) {
        return;
    }
    // Found elsewhere than asked, with requests on their way and not one ever answered: this
    // window system does not carry out a program's moves at all.
    if (position != position_ && !awaited_.empty() && moves_ == TMoves::Unknown) {
        moves_ = TMoves::Refused;
    }
    position_ = position;
    reported_ = position;
    awaited_.clear();
    if (Reframing()) {
        frame_ = TFrameStage::Kept;
    }
}

void TPositionRule::Restart() {
    awaited_.clear();
    reported_.reset();
    if (Reframing()) {
        frame_ = TFrameStage::Kept;
    }
}

bool TWindowPlacement::OnScreen() const {
    return stage_ == TStage::Shown;
}

void TWindowPlacement::Request(QPoint outer) {
    target_ = outer;
    rule_.Request(outer, Answer(outer));
}

QPoint TWindowPlacement::Answer(QPoint outer) const {
    // At a whole scale every logical corner is a whole pixel of the window system, and Qt reports
    // the corner asked for itself: only that answers the request. A rounding worked out from the
    // frame would let another report pass for the answer, and the window would stay where the
    // window manager had put it (seen after a view switch on a monitor of scale 2).
    if (scale_.Scale == qFloor(scale_.Scale)) {
        return outer;
    }
    return LogicalReport(NativeClientFor(outer));
}

bool TWindowPlacement::PlacedByClientCorner(QPoint outer) const {
    if (frame_.Frameless()) {
        // A window manager that still publishes a frame for a window it no longer decorates
        // (metacity keeps the old one) also places the window by it. Asked for by its client
        // corner, the same point as the outer corner here, Qt takes that published frame off
        // first and the window manager adds it back: the window lands where asked.
        const QWindow* handle = ShownHandle();
        return handle != nullptr && !handle->frameMargins().isNull();
    }
    // At a fractional scale Qt hands on an outer corner rounded to the window system's pixels,
    // and the frame's width is added to that: the outer corner Qt measures back, from the client
    // corner and the frame each rounded on its own, may stray by a pixel. Asked for by its
    // client corner, the window stands where Qt measures the corner asked for.
    if (scale_.Scale == qFloor(scale_.Scale)) {
        return false;
    }
    return LogicalReport(NativeClientByOuter(outer)) != outer;
}

QPoint TWindowPlacement::NativeClientByOuter(QPoint outer) const {
    const QMargins frame = NativeFrameMargins();
    return NativeWindowCorner(outer, scale_) + QPoint(frame.left(), frame.top());
}

QPoint TWindowPlacement::LogicalReport(QPoint nativeClient) const {
    const QMargins frame = FrameMargins();
    return LogicalWindowCorner(nativeClient, scale_) - QPoint(frame.left(), frame.top());
}

QPoint TWindowPlacement::PlacementCorner() const {
    if (!PlacedByClientCorner(target_)) {
        return target_;
    }
    const QMargins frame = FrameMargins();
    return target_ + QPoint(frame.left(), frame.top());
}

QPoint TWindowPlacement::NativeClientFor(QPoint outer) const {
    if (PlacedByClientCorner(outer)) {
        const QMargins frame = FrameMargins();
        return NativeWindowCorner(outer + QPoint(frame.left(), frame.top()), scale_);
    }
    return NativeClientByOuter(outer);
}

void TWindowPlacement::MoveTo(QPoint outer) {
    sincePress_ = TSincePress::Moved;
    Place(outer);
}

void TWindowPlacement::Place(QPoint outer) {
    if (!OnScreen()) {
        rule_.Preset(outer);
        return;
    }
    Request(outer);
    const TQueuedMove before = queuedMove_;
    queuedMove_ = TQueuedMove::Due;
    if (before != TQueuedMove::None) {
        return; // the call that sends it is queued already
    }
    // Queued behind the event being handled; dropped with the window.
    QMetaObject::invokeMethod(
        &window_, [this] { SendQueuedMove(); }, Qt::QueuedConnection);
}

void TWindowPlacement::SendQueuedMove() {
    const bool due = queuedMove_ == TQueuedMove::Due;
    queuedMove_ = TQueuedMove::None;
    if (due) {
        SendPlacement();
    }
}

void TWindowPlacement::SendPlacement() {
    QWindow& handle = *window_.windowHandle();
    if (next_ == TNextPlacement::CornerAndSize) {
        // The window has gone over to a monitor of another scale: its size in pixels goes out
        // with the placement, one request for both, so that it neither jumps nor shows cut off.
        next_ = TNextPlacement::Corner;
        const QMargins frame = FrameMargins();
        handle.setGeometry(QRect(target_ + QPoint(frame.left(), frame.top()), clientSize_));
    }
    if (PlacedByClientCorner(target_)) {
        handle.setPosition(PlacementCorner());
    } else {
        handle.setFramePosition(target_);
    }
}

namespace {

// Hands the window system's reports of where the window is to the placement. They are watched
// on the native window, not the widget: the widget hears of a move only when its own idea of
// the position changes, and so misses the answer that refuses a move.
class TMoveWatcher : public QObject {
public:
    TMoveWatcher(QWindow& window, TWindowPlacement& placement)
        : QObject(&window), window_(window), placement_(placement) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        const bool reported = event->spontaneous() && placement_.ReportsWindowSystem();
        // Qt also sends a move event at once when the program itself asks for a place.
        if (event->type() == QEvent::Move && reported) {
            placement_.WindowMoved(static_cast<QMoveEvent*>(event)->pos());
        } else if (event->type() == QEvent::Expose && window_.isExposed()) {
            placement_.Remapped();
        } else if (event->type() == QEvent::Resize && reported) {
            placement_.PlaceAgainWhenSized();
        }
        return false;
    }

private:
    QWindow& window_;
    TWindowPlacement& placement_;
};

} // namespace

void TWindowPlacement::Shown() {
    stage_ = TStage::Shown;
    if (QScreen* screen = window_.windowHandle()->screen()) {
        SetMonitor(*screen); // Qt's choice by the window's centre, as the rule has it
    }
    monitors_.Shown(scale_.Scale);
    const auto changed = [this] { MonitorsChanged(); };
    const auto watch = [this, changed](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &window_, changed);
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    auto* application = qGuiApp;
    QObject::connect(application, &QGuiApplication::screenAdded, &window_,
                     [watch, changed](QScreen* screen) {
                         watch(screen);
                         changed();
                     });
    QObject::connect(application, &QGuiApplication::screenRemoved, &window_, changed);
    clientSize_ = window_.size();
    new TMoveWatcher(*window_.windowHandle(), *this); // owned by the native window
    PlaceNow();
}

void TWindowPlacement::Renewed() {
    rule_.Restart();
    clientSize_ = window_.size();
    new TMoveWatcher(*window_.windowHandle(), *this); // the old one went with the old window
    PlaceNow();
}

void TWindowPlacement::PlaceNow() {
    if (!OnScreen()) {
        return;
    }
    Request(Outer());
    if (queuedMove_ == TQueuedMove::Due) {
        queuedMove_ = TQueuedMove::Spent;
    }
    SendPlacement();
}

void TWindowPlacement::Resize(QSize clientSize) {
    clientSize_ = clientSize;
    if (!OnScreen()) {
        window_.resize(clientSize);
        return;
    }
    // A resize also tells the window system where the window goes, by the corner the window was
    // last placed by. Placed by that corner (PlacementCorner) just before, it goes nowhere: Qt's
    // own idea of the client corner, which lags behind the window manager, never makes the window
    // jump.
    SendPlacement();
    // Asked of the native window with a rectangle of the program's own. The widget would hand
    // Qt its own geometry by reference, which Qt 6.8, measuring the window anew when the request
    // takes it over to the screen that holds its centre and the program puts it back, rewrites
    // on the way: the old size would go out.
    window_.windowHandle()->setGeometry(QRect(PlacementCorner(), clientSize));
    // The widget's own size, at once: Qt 6.8 holds it already; Qt 6.4 asks for the same geometry
    // once more.
    window_.resize(clientSize);
    PlaceNow();
}

void TWindowPlacement::SetFrameless(bool frameless) {
    if (frame_.SetFrameless(frameless, ShownHandle())) {
        rule_.AnnounceNewFrame();
    }
}

const QWindow* TWindowPlacement::ShownHandle() const {
    return OnScreen() ? window_.windowHandle() : nullptr;
}

QMargins TWindowPlacement::FrameMargins() const {
    return frame_.Logical(ShownHandle());
}

QPoint TWindowPlacement::ClientOrigin() const {
    const QMargins frame = FrameMargins();
    return Outer() + QPoint(frame.left(), frame.top());
}

QMargins TWindowPlacement::NativeFrameMargins() const {
    return frame_.Native(ShownHandle(), scale_.Scale);
}

QPointF TWindowPlacement::NativeClientOrigin() const {
    return QPointF(NativeClientFor(Outer()));
}

TScreenRect TWindowPlacement::NativeOuter() const {
    const QMargins frame = NativeFrameMargins();
    const QPoint corner = NativeClientFor(Outer()) - QPoint(frame.left(), frame.top());
    return {corner.x(), corner.y(),
            qRound(clientSize_.width() * scale_.Scale) + frame.left() + frame.right(),
            qRound(clientSize_.height() * scale_.Scale) + frame.top() + frame.bottom()};
}

QPointF TWindowPlacement::NativeClientPosition(QPointF native) const {
    if (!OnScreen()) {
        return native - QPointF(ClientOrigin());
    }
    // Measured in the window system's pixels, where the pointer and the window both are,
    // whatever screen holds the pointer; then in the window's own.
    return (native - NativeClientOrigin()) / scale_.Scale;
}

QPointF TWindowPlacement::ClientPosition(QPointF native, QPointF local) const {
    const QPointF at = NativeClientPosition(native);
    if (!OnScreen() || scale_.Scale == qFloor(scale_.Scale)) {
        return at;
    }
    const QPointF off = at - local;
    return std::abs(off.x()) < 1 && std::abs(off.y()) < 1 ? local : at;
}

void TWindowPlacement::WindowMoved(QPoint client) {
    if (!OnScreen()) {
        return;
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (screen_ == TScreenStage::Reverted) {
        return;
    }
#endif
    frame_.Note(ShownHandle());
    const QMargins frame = FrameMargins();
    if (rule_.Report(client - QPoint(frame.left(), frame.top()))) {
        PlacedElsewhere();
    }
}

void TWindowPlacement::Remapped() {
    if (!OnScreen()) {
        return;
    }
    frame_.Note(ShownHandle());
    switch (rule_.Remapped()) {
    case TPositionRule::TRemap::Nothing:
        break;
    case TPositionRule::TRemap::AskOnceMore:
        PlaceAgainWhenSized();
        break;
    case TPositionRule::TRemap::PlacedAnew:
        PlacedElsewhere();
        break;
    }
}

void TWindowPlacement::PlaceAgainWhenSized() {
    frame_.Note(ShownHandle());
    // A placement also asks for the size Qt holds, which a report of an older resize may have
    // given it: the request waits until the window system reports the size last asked for.
    QWindow& handle = *window_.windowHandle();
    if (rule_.FrameStage() != TPositionRule::TFrameStage::MappedAgain ||
        handle.size() != clientSize_) {
        return;
    }
    rule_.AskedOnceMore();
    SendPlacement();
}

void TWindowPlacement::Pressed(QPointF global, QPointF local) {
    if (!OnScreen()) {
        return;
    }
    frame_.Note(ShownHandle());
    sincePress_ = TSincePress::Still;
    // Compared as Qt would report either client corner: the press is measured in logical
    // pixels, which at a fractional scale leaves the window's corner uncertain by a fraction.
    const QPointF native = NativeFromGlobal(global) - local * scale_.Scale;
    const QPoint client = LogicalWindowCorner(native.toPoint(), scale_);
    if (client != LogicalWindowCorner(NativeClientOrigin().toPoint(), scale_)) {
        const QMargins frame = FrameMargins();
        rule_.Observe(client - QPoint(frame.left(), frame.top()));
    }
    outerAtPress_ = Outer();
}

void TWindowPlacement::CatchUpWithPress(QPoint shift) {
    if (!OnScreen()) {
        return;
    }
    // The shift in logical pixels, rounded once: the corner where the window stood is exact in
    // them, whereas at a fractional scale its native corner holds the rounding of the frame.
    Place(outerAtPress_ + (QPointF(shift) / scale_.Scale).toPoint());
    // Out before anything else the program asks of the window system about this drag.
    PlaceNow();
}

void TWindowPlacement::SetMonitor(QScreen& screen) {
    monitor_ = &screen;
    scale_ = ScaleOf(screen);
    QWindow& handle = *window_.windowHandle();
    if (handle.screen() != &screen) {
        // Painted only once the window has its new size: drawn at the new scale in the old
        // size, it would show cut off for a moment.
        const TScreenStage before = screen_;
        screen_ = TScreenStage::Switching;
        const bool updates = window_.updatesEnabled();
        window_.setUpdatesEnabled(false);
        handle.setScreen(&screen);
        window_.setUpdatesEnabled(updates);
        screen_ = before;
    }
}

void TWindowPlacement::GoOver(const TMonitorSwitch& change) {
    QScreen& to = *QGuiApplication::screens().at(static_cast<qsizetype>(change.Monitor));
    const TScreenScale from = scale_;
    const TScreenRect before = NativeOuter();
    const TScreenScale next = ScaleOf(to);
    const auto convert = [&from, &next](QPoint position) {
        return LogicalFromNative(NativeFromLogical(QPointF(position), from), next).toPoint();
    };
    rule_.Convert(convert);
    target_ = convert(target_);
    SetMonitor(to);
    if (change.Placement == TMonitorSwitch::TPlacement::None) {
        return;
    }
    next_ = TNextPlacement::CornerAndSize;
    QPoint outer = Outer();
    if (change.Placement == TMonitorSwitch::TPlacement::Centre) {
        const TScreenRect after = NativeOuter();
        const TScreenCorner corner = CornerKeepingCentre(before, after.Width, after.Height);
        outer = LogicalFromNative(QPointF(corner.X, corner.Y), scale_).toPoint();
    }
    // Also when nothing else moves the window: its size must go out.
    Place(outer);
}

std::optional<std::size_t> TWindowPlacement::MonitorIndex() const {
    const qsizetype index = QGuiApplication::screens().indexOf(monitor_.data());
    if (monitor_.isNull() || index < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

void TWindowPlacement::FollowPointer(QPointF native) {
    const QPoint pointer = native.toPoint();
    if (const auto change =
            monitors_.PointerMoved(Monitors(), MonitorIndex(), {pointer.x(), pointer.y()})) {
        GoOver(*change);
    }
}

void TWindowPlacement::ScreenChanged() {
    if (screen_ == TScreenStage::Switching ||
        monitors_.Decider() == TMonitorRule::TDecider::WindowSystem || monitor_.isNull()) {
        return;
    }
    if (window_.windowHandle()->screen() != monitor_) {
        SetMonitor(*monitor_);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // Qt 6.4 follows a change of screen that the window system reported, once it is over,
        // with a report of the geometry it last asked for, which holds the outer corner where
        // the client corner belongs: not the window system's word. (Qt 6.8 hands that over
        // within every change of screen, the program's own included, where
        // ReportsWindowSystem passes it over.)
        if (screen_ != TScreenStage::Reverted) {
            screen_ = TScreenStage::Reverted;
            QMetaObject::invokeMethod(
                &window_, [this] { screen_ = TScreenStage::Kept; }, Qt::QueuedConnection);
        }
#endif
    }
}

bool TWindowPlacement::ReportsWindowSystem() const {
    if (screen_ == TScreenStage::Switching) {
        return false;
    }
    if (!OnScreen() || monitors_.Decider() == TMonitorRule::TDecider::WindowSystem ||
        monitor_.isNull()) {
        return true;
    }
    const QWindow* handle = window_.windowHandle();
    return handle == nullptr || handle->screen() == monitor_;
}

void TWindowPlacement::PlacedElsewhere() {
    if (const auto change = monitors_.PlacedElsewhere(Monitors(), MonitorIndex(), NativeOuter())) {
        GoOver(*change);
    }
}

void TWindowPlacement::MonitorsChanged() {
    if (!MonitorIndex()) {
        monitor_ = nullptr; // gone
    }
    if (const auto change = monitors_.MonitorsChanged(Monitors(), MonitorIndex(), NativeOuter())) {
        GoOver(*change);
    }
    if (!MonitorIndex()) {
        return;
    }
    if (const auto corner = monitors_.KeepOnMonitors(Monitors(), NativeOuter())) {
        Place(LogicalFromNative(QPointF(corner->X, corner->Y), scale_).toPoint());
    }
}

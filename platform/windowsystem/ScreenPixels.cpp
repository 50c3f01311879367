/*
 * Converts positions between Qt's logical coordinates and the window system's pixels, and measures
 * the screens in those pixels. The point conversions work with whatever TScreenScale the caller
 * took from ScaleOf, while NativeFromGlobal picks the screen itself. Screens are read from Qt at
 * each call, so no list here goes stale.
 */
#include "platform/windowsystem/ScreenPixels.h"

#include "platform/windowsystem/WindowSystem.h"
#include "platform/windowsystem/X11WindowSystem.h"

#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QtMath>
#include <algorithm>

TScreenScale ScaleOf(const QScreen& screen) {
    return {screen.geometry().topLeft(), screen.devicePixelRatio()};
}

QPointF NativeFromLogical(QPointF logical, const TScreenScale& screen) {
    return {ToNativePixels(logical.x(), screen.Origin.x(), screen.Scale),
            ToNativePixels(logical.y(), screen.Origin.y(), screen.Scale)};
}

QPointF LogicalFromNative(QPointF native, const TScreenScale& screen) {
    return {FromNativePixels(native.x(), screen.Origin.x(), screen.Scale),
            FromNativePixels(native.y(), screen.Origin.y(), screen.Scale)};
}

QPoint NativeWindowCorner(QPoint logical, const TScreenScale& screen) {
    // QPoint times a real rounds to whole pixels: at scale 1.5 from origin 0, logical 3 gives 4.5,
    // so 5. Native 4 and 5 both come back as 3.
    return (logical - screen.Origin) * screen.Scale + screen.Origin;
}

QPoint LogicalWindowCorner(QPoint native, const TScreenScale& screen) {
    return (native - screen.Origin) / screen.Scale + screen.Origin;
}

namespace {

TScreenRect NativeArea(const QScreen& screen) {
    const QRect logical = screen.geometry();
    const qreal scale = screen.devicePixelRatio();
    // Only the size is scaled, the corner being common to both systems: 1280 x 720 at 1.5 becomes
    // 1920 x 1080.
    return {logical.left(), logical.top(), qRound(logical.width() * scale),
            qRound(logical.height() * scale)};
}

} // namespace

QPointF NativeFromGlobal(QPointF global) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        if (screen->geometry().contains(global.toPoint())) {
            return NativeFromLogical(global, ScaleOf(*screen));
        }
    }
    // A position on no screen is measured by the primary one; without screens it stays unchanged.
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr ? NativeFromLogical(global, ScaleOf(*primary)) : global;
}

QScreen* ScreenAtNative(QPoint native) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<TMonitor> monitors = Monitors();
    const auto at = MonitorAt(monitors, {native.x(), native.y()});
    // The index fits because Monitors() keeps the order of Qt's list.
    return at ? screens.at(static_cast<qsizetype>(*at)) : nullptr;
}

std::vector<TMonitor> Monitors() {
    std::vector<TMonitor> monitors;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        monitors.push_back({NativeArea(*screen), screen->devicePixelRatio()});
    }
    return monitors;
}

qreal LargestScale() {
    // Starting at 1 also makes 1 the lower bound.
    qreal largest = 1;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        largest = std::max(largest, screen->devicePixelRatio());
    }
    return largest;
}

std::optional<QPoint> NativePointerNow() {
    if (!WindowSystem().X11Requests) {
        return std::nullopt;
    }
    return X11PointerPosition();
}

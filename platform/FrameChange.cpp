#include "platform/FrameChange.h"

#include "platform/X11WindowSystem.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

bool TFrameChange::NeedsNewNativeWindow(const QWindow& window, bool framed) {
    if (OnWayland()) {
        // Qt's own frame has margins; a frame the compositor draws is outside the surface.
        if (framed) {
            compositorFrames_ = window.frameMargins().isNull();
        }
        return compositorFrames_;
    }
    return X11FramesOnlyWhenMapped();
}

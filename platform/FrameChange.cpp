#include "platform/FrameChange.h"

#include "platform/X11WindowSystem.h"

#include <QWindow>

bool TFrameChange::NeedsNewNativeWindow(const QWindow& window, bool framed) {
    switch (windowSystem_.FrameChange) {
    case TFrameChangeWay::Restyle:
        return false;
    case TFrameChangeWay::RestyleUnlessFramedAtMap:
        return X11FramesOnlyWhenMapped();
    case TFrameChangeWay::RestyleUnlessCompositorFrames:
        // Qt's own frame has margins; a frame the compositor draws is outside the surface.
        if (framed) {
            compositorFrames_ = window.frameMargins().isNull();
        }
        return compositorFrames_;
    }
    return false;
}

#include "platform/windowsystem/WindowFrame.h"

#include "platform/FormWindow.h"
#include "platform/windowsystem/WindowPlacement.h"
#include "platform/windowsystem/X11WindowSystem.h"

#include <QWindow>

TWindowFrame::TWindowFrame(TFormWindow& window, TWindowPlacement& placement,
                           const TWindowSystem& windowSystem)
    : window_(window), placement_(placement), windowSystem_(windowSystem) {
    ApplyFlags();
}

void TWindowFrame::SetBorderIcons(TBorderIcons icons) {
    icons_ = icons & (biSystemMenu | biMinimize | biMaximize);
    ApplyFlags();
}

bool TWindowFrame::NeedsNewNativeWindow(const QWindow& window) {
    switch (windowSystem_.FrameChange) {
    case TFrameChangeWay::Restyle:
        return false;
    case TFrameChangeWay::RestyleUnlessFramedAtMap:
        return X11FramesOnlyWhenMapped();
    case TFrameChangeWay::RestyleUnlessCompositorFrames:
        // Qt's own frame has margins; a frame the compositor draws is outside the surface.
        if (style_ != bsNone) {
            compositorFrames_ = window.frameMargins().isNull();
        }
        return compositorFrames_;
    }
    return false;
}

void TWindowFrame::SetBorderStyle(TFormBorderStyle style, const std::function<QSize()>& fitClient) {
    if (style == style_) {
        return;
    }
    const bool renew = placement_.OnScreen() && NeedsNewNativeWindow(*window_.windowHandle());
    style_ = style;
    placement_.SetFrameless(style == bsNone);
    const QSize client = fitClient();
    if (renew) {
        RenewNativeWindow(client);
        return;
    }
    ApplyFlags();
    placement_.Resize(client);
}

void TWindowFrame::RenewNativeWindow(QSize client) {
    window_.DestroyNativeWindow();
    ApplyFlags();
    // Shown as at first: already at its size and place when it maps.
    window_.resize(client);
    window_.move(placement_.Outer());
    window_.show();
    placement_.Renewed();
}

void TWindowFrame::ApplyFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (style_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (icons_ & biSystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if (icons_ & biMinimize) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (icons_ & biMaximize) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (QWindow* handle = window_.windowHandle()) {
        // Restyling the live window rewrites the window manager's hints in place; the
        // widget's setWindowFlags would unmap and map it again (flicker, lost focus).
        handle->setFlags(flags);
        window_.overrideWindowFlags(flags);
    } else {
        window_.setWindowFlags(flags);
    }
}

#pragma once

#include "platform/windowsystem/WindowSystem.h"

#include <QMargins>
#include <QtGlobal>

class QWindow;

// The frame the window manager draws around a window's client area, in Qt's logical pixels and
// in the window system's. Each question takes the window's native window once it has been
// shown, or null before: until then only what was noted counts.
class TFrameMargins {
public:
    explicit TFrameMargins(const TWindowSystem& windowSystem) : windowSystem_(windowSystem) {}

    bool Frameless() const { return frameless_; }
    // Returns whether the frame changed; the sizeable frame is kept before it goes.
    bool SetFrameless(bool frameless, const QWindow* shown);
    // Keeps the sizeable frame the window manager reports, for when it says nothing of it.
    void Note(const QWindow* shown);
    // None when frameless, else what the window manager says (or, while it says nothing, what
    // it said last).
    QMargins Logical(const QWindow* shown) const;
    // The same in the window system's pixels, on a monitor of `scale`.
    QMargins Native(const QWindow* shown, qreal scale) const;

private:
    const TWindowSystem& windowSystem_;
    bool frameless_ = false;
    QMargins sizeable_; // the frame the window manager last reported while framed
};

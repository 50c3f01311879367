#include "platform/windowsystem/FrameMargins.h"

#include "platform/windowsystem/X11WindowSystem.h"

#include <QWindow>

bool TFrameMargins::SetFrameless(bool frameless, const QWindow* shown) {
    if (frameless == frameless_) {
        return false;
    }
    Note(shown); // the sizeable frame, before it goes
    frameless_ = frameless;
    return true;
}

void TFrameMargins::Note(const QWindow* shown) {
    if (frameless_ || shown == nullptr) {
        return;
    }
    const QMargins frame = shown->frameMargins();
    if (!frame.isNull()) {
        sizeable_ = frame;
    }
}

QMargins TFrameMargins::Logical(const QWindow* shown) const {
    if (frameless_) {
        return {};
    }
    if (shown != nullptr) {
        const QMargins frame = shown->frameMargins();
        if (!frame.isNull()) {
            return frame;
        }
    }
    return sizeable_;
}

QMargins TFrameMargins::Native(const QWindow* shown, qreal scale) const {
    const QMargins frame = Logical(shown);
    if (frameless_ || scale == 1) {
        return frame; // Qt's margins, which it keeps, are the X server's pixels at scale 1
    }
    // Scaled, Qt's margins are rounded to logical pixels: the window manager's own word is
    // asked for, once for each pointer event.
    if (shown != nullptr && windowSystem_.X11Requests) {
        if (const auto extents = X11FrameExtents(*shown)) {
            return *extents;
        }
    }
    return QMargins(qRound(frame.left() * scale), qRound(frame.top() * scale),
                    qRound(frame.right() * scale), qRound(frame.bottom() * scale));
}

#include "platform/ClientSurface.h"

#include "platform/GraphicControl.h"
#include "platform/QtConvert.h"

#include <QPainter>

namespace {

// Two rings of black and white pixels along the inside of the rectangle, the outer and the
// inner ring opposite: it shows on any picture. Each is a whole pixel of the window, so the mark
// stays sharp on a screen of any whole-number scale.
void PaintFocusMark(QPainter& painter, const QRect& rect) {
    for (int ring = 0; ring < 2; ++ring) {
        const QRect edge = rect.adjusted(ring, ring, -ring, -ring);
        if (edge.isEmpty()) {
            return;
        }
        const auto dot = [&](int x, int y) {
            const bool dark = ((x + y) / 2 + ring) % 2 == 0;
            painter.fillRect(x, y, 1, 1, dark ? Qt::black : Qt::white);
        };
        for (int x = edge.left(); x <= edge.right(); ++x) {
            dot(x, edge.top());
            dot(x, edge.bottom());
        }
        for (int y = edge.top() + 1; y < edge.bottom(); ++y) {
            dot(edge.left(), y);
            dot(edge.right(), y);
        }
    }
}

} // namespace

void TClientSurface::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void TClientSurface::Add(TGraphicControl& control) {
    controls_.push_back(&control);
}

bool TClientSurface::Contains(QPoint client) const {
    return client.x() >= 0 && client.y() >= 0 && client.x() < width_ && client.y() < height_;
}

TGraphicControl* TClientSurface::ControlAt(QPoint client) const {
    for (auto control = controls_.rbegin(); control != controls_.rend(); ++control) {
        if ((*control)->Visible() && (*control)->BoundsRect().Contains(client.x(), client.y())) {
            return *control;
        }
    }
    return nullptr;
}

void TClientSurface::Paint(QPainter& painter, const QRect& area) const {
    painter.fillRect(area, ToQColor(color_));
    for (const TGraphicControl* control : controls_) {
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
    // The focus mark goes over the picture on the screen alone, never into the picture.
    for (const TGraphicControl* control : controls_) {
        if (!control->Visible() || !control->Focused() || control->FocusRect().IsEmpty()) {
            continue;
        }
        const QRect bounds = ToQRect(control->BoundsRect());
        const QRect mark = ToQRect(control->FocusRect()).translated(bounds.topLeft());
        const QRect part = mark & bounds & area;
        if (part.isEmpty()) {
            continue;
        }
        painter.setClipRect(part);
        PaintFocusMark(painter, mark);
    }
    painter.setClipping(false);
}

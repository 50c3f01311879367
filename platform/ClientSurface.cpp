#include "platform/ClientSurface.h"

#include "platform/GraphicControl.h"
#include "platform/QtConvert.h"

#include <QPainter>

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
    painter.setClipping(false);
}

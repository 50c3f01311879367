/*
 * Paints the control's whole rectangle from two stored colours; setting either one invalidates
 * that rectangle.
 */
#include "platform/Shape.h"

#include "platform/QtConvert.h"

#include <QPainter>

void TShape::SetBrushColor(TColor color) {
    brushColor_ = color;
    InvalidateOwnRect(TRect{0, 0, Width(), Height()});
}

void TShape::SetPenColor(TColor color) {
    penColor_ = color;
    InvalidateOwnRect(TRect{0, 0, Width(), Height()});
}

void TShape::Paint(QPainter& painter, const QRect& /*area*/) const {
    // At zero width, the one-pixel side lines below would still be drawn.
    if (Width() <= 0 || Height() <= 0) {
        return;
    }
    // Whole pixels only: the fill, then the outermost ring of pixels in the pen colour.
    const QRect r = ToQRect(BoundsRect());
    painter.fillRect(r, ToQColor(brushColor_));
    const QColor pen = ToQColor(penColor_);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), pen);
    // QRect's bottom() is inclusive: with top 10 and height 5 this line fills row 14.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), pen);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), pen);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), pen);
}

/*
 * Converts the program's colours to Qt's, and Qt's keyboard modifiers to the program's shift
 * flags.
 */
#include "platform/QtConvert.h"

#include <QApplication>
#include <QPalette>

QColor ToQColor(const TColor& color) {
    using S = TColor::TSource;
    const QPalette palette = QApplication::palette();
    switch (color.Source) {
    case S::Rgb:
        // QRgb keeps alpha in its top byte: 0x00336699 becomes 0xFF336699, opaque.
        return QColor::fromRgb(static_cast<QRgb>(color.Rgb | 0xFF000000u));
    case S::Window:
        return palette.color(QPalette::Base);
    case S::WindowText:
        return palette.color(QPalette::WindowText);
    case S::ButtonFace:
        return palette.color(QPalette::Button);
    case S::ButtonText:
        return palette.color(QPalette::ButtonText);
    }
    return QColor(Qt::black);
}

TShiftState ToShiftState(Qt::KeyboardModifiers modifiers) {
    // Holds keys only; TPointerInput's ShiftOf adds the mouse buttons to these flags.
    std::uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier) {
        flags |= ssShift;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= ssCtrl;
    }
    if (modifiers & Qt::AltModifier) {
        flags |= ssAlt;
    }
    return TShiftState(flags);
}

#include "platform/ButtonWidget.h"

#include "platform/FocusChain.h"

#include <QEvent>
#include <QKeyEvent>

TButtonWidget::TButtonWidget(TFocusChain& chain, QWidget* parent)
    : QPushButton(parent), chain_(chain) {
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
}

bool TButtonWidget::event(QEvent* event) {
    // Enter with a modifier is not the button's: the window has it next.
    if (event->type() == QEvent::KeyPress &&
        EnterKeyOf(static_cast<const QKeyEvent&>(*event)) == TEnterKey::WithModifier) {
        event->ignore();
        return true;
    }
    const bool handled = QPushButton::event(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Kept, whatever the button made of it, once the button has had it.
        if (handled) {
            event->accept();
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        chain_.UpdateDefaultBorder();
        break;
    default:
        break;
    }
    return handled;
}

#include "platform/FocusedChange.h"

#include <QAccessible>
#include <QWidget>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0) || defined(Q_OS_WIN)
namespace {

// Qt 6.4, and Qt 6.8 on Windows for a new name: screen readers present an object whole, with
// whatever changed on it, when the focus arrives on it as a new object. The focused object's
// interface is let go and the focus is told to arrive on the one its parent makes in its place.
void FocusAnew(QAccessibleInterface& focused) {
    QAccessibleInterface* parent = focused.parent();
    const int index = parent != nullptr ? parent->indexOfChild(&focused) : -1;
    if (index < 0) {
        return;
    }
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(&focused));
    if (QAccessibleInterface* renewed = parent->child(index)) {
        QAccessibleEvent event(renewed, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void FocusAnewOnceReturned(QWidget& widget) {
    if (!widget.hasFocus() || !QAccessible::isActive()) {
        return;
    }
    // Once the running handler has returned, so that the widget reads as it is left.
    QMetaObject::invokeMethod(
        &widget,
        [&widget] {
            if (widget.hasFocus() && QAccessible::isActive()) {
                if (QAccessibleInterface* focused =
                        QAccessible::queryAccessibleInterface(&widget)) {
                    FocusAnew(*focused);
                }
            }
        },
        Qt::QueuedConnection);
}

} // namespace
#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

#if defined(Q_OS_WIN)
// Qt 6.8 on Windows tells UI Automation of a new name for combo boxes alone.
void FocusedNameChanged(QWidget& widget) {
    FocusAnewOnceReturned(widget);
}
#else
// Qt's own event carries the new name, and screen readers say it for the focused object.
void FocusedNameChanged(QWidget& /*widget*/) {}
#endif

void AnnounceFocusedChange(QAccessibleInterface& focused, const QString& words) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleAnnouncementEvent event(&focused, words);
    QAccessible::updateAccessibility(&event);
}

#else

// Qt 6.4 only: it has no announcement, and its events of a new name or description carry no
// text a screen reader can read, so the focus arrives anew.
void FocusedNameChanged(QWidget& widget) {
    FocusAnewOnceReturned(widget);
}

void AnnounceFocusedChange(QAccessibleInterface& focused, const QString& /*words*/) {
    // The renewed object reads the words itself.
    if (QAccessible::isActive()) {
        FocusAnew(focused);
    }
}

#endif

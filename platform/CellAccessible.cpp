/*
 * Answers a screen reader's questions about one cell. It keeps the cell's column and row, and
 * fetches names, states, position and focus from the grid on each call, so answers follow the
 * source without any update step here.
 */
#include "platform/CellAccessible.h"

#include "platform/GridAccess.h"

#include <QWidget>
#include <algorithm>

QWindow* TCellAccessible::window() const {
    return grid_.Surface().windowHandle();
}

QAccessibleInterface* TCellAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(&table_);
}

QString TCellAccessible::text(QAccessible::Text t) const {
    const TGridSource& source = grid_.Source();
    switch (t) {
    case QAccessible::Name:
        return QString::fromStdString(source.CellName(column_, row_));
    case QAccessible::Description:
    // Both roles give the state, so a reader that asks for either gets it.
    case QAccessible::Value:
        return QString::fromStdString(source.CellState(column_, row_));
    default:
        return {};
    }
}

QRect TCellAccessible::rect() const {
    return grid_.CellScreenRect(column_, row_);
}

QAccessible::State TCellAccessible::state() const {
    QAccessible::State state;
    state.invisible = !grid_.Visible();
    state.readOnly = true;
    state.focusable = grid_.Focusable();
    // Needs both the control's focus and a match with the current cell.
    state.focused = grid_.Focused() && grid_.Source().CurrentCell() == TGridCell{column_, row_};
    return state;
}

// The casts matter: each base may lie at its own address within the object, and a void pointer
// can't be adjusted later.
void* TCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
    case QAccessible::TableCellInterface:
        return static_cast<QAccessibleTableCellInterface*>(this);
    case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface*>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    default:
        return nullptr;
    }
}

void TCellAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        grid_.PressCell(column_, row_);
    }
}

// A negative or too large end means the end of the text. The end is settled first because clamp
// needs its upper bound to be at least 0. For five characters, (2, -1) becomes (2, 5) and returns
// the last three; a start of 9 becomes 5 and returns nothing.
QString TCellAccessible::text(int startOffset, int endOffset) const {
    const QString all = Spoken();
    if (endOffset < 0 || endOffset > all.size()) {
        endOffset = static_cast<int>(all.size());
    }
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

QString TCellAccessible::Spoken() const {
    return QString::fromStdString(grid_.Source().CellText(column_, row_));
}

/*
 * Answers a screen reader's questions about one grid cell by asking the content and the host anew
 * on each call, so the cell holds no copy that could go stale. What it keeps is its column and row
 * and references to the host, the content and the table's object, which must therefore outlive it.
 * The window is found through the parent table, as the cell has no object of its own. The text
 * functions work on the one string that Spoken() fetches.
 */
#include "platform/GridCellAccessible.h"

#include "platform/GridContent.h"
#include "platform/GridHost.h"

#include <algorithm>

QWindow* TGridCellAccessible::window() const {
    QAccessibleInterface* table = parent();
    return table != nullptr ? table->window() : nullptr;
}

QAccessibleInterface* TGridCellAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(&table_);
}

QString TGridCellAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        return QString::fromStdString(content_.CellName(column_, row_));
    // The state is both, since readers look in different places: AT-SPI readers take the
    // description, and Qt's UI Automation bridge hands the value on as the value pattern's value
    // (and, where it has it, the description as the full description).
    case QAccessible::Description:
    case QAccessible::Value:
        return QString::fromStdString(content_.CellState(column_, row_));
    default:
        return {};
    }
}

QRect TGridCellAccessible::rect() const {
    const TRect cell = content_.CellBounds(column_, row_);
    // The content gives control coordinates and Qt wants screen ones: a control at (100, 50) with
    // a cell at (10, 20) gives (110, 70).
    return QRect(host_.ScreenBounds().topLeft() + QPoint(cell.Left, cell.Top),
                 QSize(cell.Width(), cell.Height()));
}

QAccessible::State TGridCellAccessible::state() const {
    QAccessible::State state;
    state.invisible = !host_.Visible();
    state.readOnly = true;
    state.focusable = host_.Focusable();
    // Both conditions are needed: the current cell stays current while the focus is elsewhere.
    state.focused = host_.Focused() && content_.CurrentCell() == TGridCell{column_, row_};
    return state;
}

// The casts must stay: each base has its own address inside the object, and a void pointer can't
// be adjusted afterwards.
void* TGridCellAccessible::interface_cast(QAccessible::InterfaceType type) {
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

void TGridCellAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        const TRect cell = content_.CellBounds(column_, row_);
        // Control coordinates, so no screen offset is added here, unlike in rect(). A cell with
        // Left 10 and Width 25 is clicked at x = 22.
        host_.ClickAt(QPoint(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2));
    }
}

QString TGridCellAccessible::text(int startOffset, int endOffset) const {
    const QString all = Spoken();
    // The end is settled first, since std::clamp needs an upper bound not below 0. For ten
    // characters, (4, -1) gives the last six and (12, 5) gives an empty string.
    if (endOffset < 0 || endOffset > all.size()) {
        endOffset = static_cast<int>(all.size());
    }
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

QString TGridCellAccessible::Spoken() const {
    return QString::fromStdString(content_.CellText(column_, row_));
}

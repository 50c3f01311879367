/*
 * Presents a grid to screen readers as a table whose cells are made when first asked for. Cell
 * creates and registers them and keeps their ids, and Renew drops one so that the next request
 * makes it anew. Names, states and places are fetched from the grid at each call, but the column
 * and row counts are fixed at construction.
 */
#include "platform/GridAccessible.h"

#include "platform/CellAccessible.h"
#include "platform/GridAccess.h"

#include <QWidget>
#include <algorithm>

// Each cell starts with id 0, meaning not made yet.
TGridAccessible::TGridAccessible(QObject& anchor, TGridAccess& grid)
    : QAccessibleObject(&anchor), grid_(grid), columns_(grid.Source().GridColumns()),
      rows_(grid.Source().GridRows()),
      cellIds_(static_cast<std::size_t>(std::max(0, columns_ * rows_)), 0) {}

TGridAccessible::~TGridAccessible() {
    // Registered cells are deleted through Qt by id, after asking whether Qt still has them. They
    // go before TableGone, while the grid they refer to is still told of nothing.
    for (const QAccessible::Id id : cellIds_) {
        if (id != 0 && QAccessible::accessibleInterface(id) != nullptr) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    grid_.TableGone(*this);
}

// Cells are numbered row by row: with 4 columns, column 1 of row 2 is 2 * 4 + 1 = 9. The result
// points into cellIds_, so that callers can change the id.
QAccessible::Id* TGridAccessible::CellId(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) {
        return nullptr;
    }
    return &cellIds_[static_cast<std::size_t>(row * columns_ + column)];
}

QAccessibleInterface* TGridAccessible::Cell(int column, int row) const {
    QAccessible::Id* id = CellId(column, row);
    if (id == nullptr) {
        return nullptr;
    }
    QAccessibleInterface* cell = *id != 0 ? QAccessible::accessibleInterface(*id) : nullptr;
    if (cell == nullptr) {
        // Asked for the first time, or let go (a focused cell is made anew to be presented anew).
        cell = new TCellAccessible(grid_, *object(), column, row);
        *id = QAccessible::registerAccessibleInterface(cell);
    }
    return cell;
}

void TGridAccessible::Renew(int column, int row) {
    QAccessible::Id* id = CellId(column, row);
    if (id != nullptr && *id != 0) {
        if (QAccessible::accessibleInterface(*id) != nullptr) {
            QAccessible::deleteAccessibleInterface(*id);
        }
        *id = 0;
    }
}

QWindow* TGridAccessible::window() const {
    return grid_.Surface().windowHandle();
}

QAccessibleInterface* TGridAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(&grid_.Surface());
}

QAccessibleInterface* TGridAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // The reverse of CellId: with 4 columns, index 9 is column 1, row 2.
    return Cell(index % columns_, index / columns_);
}

int TGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (std::size_t index = 0; index < cellIds_.size(); ++index) {
        // Cells not made yet are passed over, as none of them can be the child in question.
        if (cellIds_[index] != 0 && QAccessible::accessibleInterface(cellIds_[index]) == child) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

QAccessibleInterface* TGridAccessible::childAt(int x, int y) const {
    // Asking for each child's rectangle also makes the cells passed on the way.
    for (int index = 0; index < childCount(); ++index) {
        QAccessibleInterface* cell = child(index);
        if (cell->rect().contains(x, y)) {
            return cell;
        }
    }
    return nullptr;
}

QString TGridAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? QString::fromStdString(grid_.Source().GridName()) : QString();
}

QRect TGridAccessible::rect() const {
    return grid_.ScreenRect();
}

QAccessible::State TGridAccessible::state() const {
    QAccessible::State state;
    state.invisible = !grid_.Visible();
    state.readOnly = true;
    state.focusable = grid_.Focusable();
    state.focused = grid_.Focused();
    return state;
}

void* TGridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        // The cast selects the table base before the pointer turns into void*, which can no longer
        // be adjusted.
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return nullptr;
}

QString TGridAccessible::columnDescription(int column) const {
    return column >= 0 && column < columns_
               ? QString::fromStdString(grid_.Source().ColumnName(column))
               : QString();
}

QString TGridAccessible::rowDescription(int row) const {
    return row >= 0 && row < rows_ ? QString::fromStdString(grid_.Source().RowName(row))
                                   : QString();
}

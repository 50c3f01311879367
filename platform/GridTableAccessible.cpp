/*
 * Presents the grid to Qt as a table whose cell interfaces are made on demand. Access by child
 * index, by row and column or by screen point ends in Cell(), which reuses the interface
 * registered under the id in cellIds_ or registers a new one. Ids are kept rather than pointers
 * because Qt may delete an interface in the meantime, so each use looks the id up again. The row
 * and column counts are fixed at construction, while names, bounds and state are read from the
 * content and the host on each call.
 */
#include "platform/GridTableAccessible.h"

#include "platform/GridCellAccessible.h"
#include "platform/GridContent.h"
#include "platform/GridHost.h"

#include <QWidget>
#include <algorithm>

// cellIds_ is sized from columns_ and rows_, so it must stay declared after them. The max keeps a
// negative product from turning into a huge unsigned size.
TGridTableAccessible::TGridTableAccessible(QWidget& anchor, TGridHost& host,
                                           const TGridContent& content, std::function<void()> gone)
    : QAccessibleObject(&anchor), anchor_(anchor), host_(host), content_(content),
      gone_(std::move(gone)), columns_(content.GridColumns()), rows_(content.GridRows()),
      cellIds_(static_cast<std::size_t>(std::max(0, columns_ * rows_)), 0) {}

TGridTableAccessible::~TGridTableAccessible() {
    for (const QAccessible::Id id : cellIds_) {
        if (id != 0 && QAccessible::accessibleInterface(id) != nullptr) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    // Called after the cells are deleted. It must hold a callable: an empty std::function would
    // throw here, and a throw out of a destructor ends the program.
    gone_();
}

QAccessible::Id* TGridTableAccessible::CellId(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) {
        return nullptr;
    }
    // Row by row: with 4 columns, column 1 of row 2 is at index 9. The vector is never resized, so
    // callers may write through the pointer.
    return &cellIds_[static_cast<std::size_t>(row * columns_ + column)];
}

QAccessibleInterface* TGridTableAccessible::Cell(int column, int row) const {
    QAccessible::Id* id = CellId(column, row);
    if (id == nullptr) {
        return nullptr;
    }
    // A nonzero id may belong to an interface that is already deleted; the lookup then gives null
    // and the cell is made again.
    QAccessibleInterface* cell = *id != 0 ? QAccessible::accessibleInterface(*id) : nullptr;
    if (cell == nullptr) {
        // Asked for the first time, or let go (a focused cell is made anew to be presented anew).
        cell = new TGridCellAccessible(host_, content_, *object(), column, row);
        *id = QAccessible::registerAccessibleInterface(cell);
    }
    return cell;
}

// Deletes the object, so pointers got earlier from Cell() must not be used afterwards. A cell
// never asked for, or outside the grid, is left alone.
void TGridTableAccessible::Renew(int column, int row) {
    QAccessible::Id* id = CellId(column, row);
    if (id != nullptr && *id != 0) {
        if (QAccessible::accessibleInterface(*id) != nullptr) {
            QAccessible::deleteAccessibleInterface(*id);
        }
        *id = 0;
    }
}

// The stand-in widget is a child of the form's window, which the table is a child of too.
QWindow* TGridTableAccessible::window() const {
    return anchor_.window()->windowHandle();
}

QAccessibleInterface* TGridTableAccessible::parent() const {
    // The anchor's parent is named as the parent, so the table takes the anchor's place in the
    // tree.
    return QAccessible::queryAccessibleInterface(anchor_.parentWidget());
}

QAccessibleInterface* TGridTableAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // The reverse of the index in CellId(). The check above also keeps a grid of zero columns from
    // reaching the division.
    return Cell(index % columns_, index / columns_);
}

int TGridTableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (std::size_t index = 0; index < cellIds_.size(); ++index) {
        // Looks only at cells already made and creates none; an unused id of 0 is skipped.
        if (cellIds_[index] != 0 && QAccessible::accessibleInterface(cellIds_[index]) == child) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

QAccessibleInterface* TGridTableAccessible::childAt(int x, int y) const {
    for (int index = 0; index < childCount(); ++index) {
        QAccessibleInterface* cell = child(index);
        // Both sides are screen coordinates. The search makes the cells it passes, and where cells
        // overlap the first in row order wins.
        if (cell->rect().contains(x, y)) {
            return cell;
        }
    }
    return nullptr;
}

QString TGridTableAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? QString::fromStdString(content_.GridName()) : QString();
}

QRect TGridTableAccessible::rect() const {
    return host_.ScreenBounds();
}

QAccessible::State TGridTableAccessible::state() const {
    QAccessible::State state;
    state.invisible = !host_.Visible();
    state.readOnly = true;
    state.focusable = host_.Focusable();
    state.focused = host_.Focused();
    return state;
}

void* TGridTableAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return nullptr;
}

QString TGridTableAccessible::columnDescription(int column) const {
    // The range check keeps the content from being asked about columns it doesn't have.
    return column >= 0 && column < columns_ ? QString::fromStdString(content_.ColumnName(column))
                                            : QString();
}

QString TGridTableAccessible::rowDescription(int row) const {
    return row >= 0 && row < rows_ ? QString::fromStdString(content_.RowName(row)) : QString();
}

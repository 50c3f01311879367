#include "platform/AccessibleGrid.h"

#include "platform/ControlOwner.h"
#include "platform/ControlWidget.h"
#include "platform/Dispatch.h"
#include "platform/GraphicControl.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// A rectangle in the control's coordinates, on the screen.
QRect ScreenRect(const TGraphicControl& control, const TRect& rect) {
    const QPoint topLeft = control.Owner().Surface().mapToGlobal(
        QPoint(control.Left() + rect.Left, control.Top() + rect.Top));
    return QRect(topLeft, QSize(rect.Width(), rect.Height()));
}

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

class TCellAccessible;

// The grid as a table: rows and columns as the source has them, one cell per child, row by row.
class TGridAccessible : public QAccessibleObject, public QAccessibleTableInterface {
public:
    explicit TGridAccessible(TControlWidget& anchor)
        : QAccessibleObject(&anchor), anchor_(anchor), grid_(*anchor.Grid),
          columns_(grid_.Source().GridColumns()), rows_(grid_.Source().GridRows()),
          cellIds_(static_cast<std::size_t>(std::max(0, columns_ * rows_)), 0) {
        anchor_.GridInterface = this;
    }

    // The cells have no object of their own: they are Qt's to hold until the table lets them go.
    ~TGridAccessible() override {
        for (const QAccessible::Id id : cellIds_) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
        if (anchor_.GridInterface == this) {
            anchor_.GridInterface = nullptr;
        }
    }

    TAccessibleGrid& Grid() const { return grid_; }
    QAccessibleInterface* Cell(int column, int row) const;
    // Lets the cell's interface go: the next one asked for is a new object.
    void Renew(int column, int row) {
        if (column < 0 || column >= columns_ || row < 0 || row >= rows_) {
            return;
        }
        QAccessible::Id& id = cellIds_[static_cast<std::size_t>(row * columns_ + column)];
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
            id = 0;
        }
    }
    bool Focusable() const { return anchor_.focusPolicy() != Qt::NoFocus; }

    QWindow* window() const override { return grid_.Control().Owner().Surface().windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&grid_.Control().Owner().Surface());
    }
    int childCount() const override { return static_cast<int>(cellIds_.size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        return Cell(index % columns_, index / columns_);
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int index = 0; index < childCount(); ++index) {
            QAccessibleInterface* cell = child(index);
            if (cell->rect().contains(x, y)) {
                return cell;
            }
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? ToQString(grid_.Source().GridName()) : QString();
    }
    QRect rect() const override {
        const TGraphicControl& control = grid_.Control();
        return ScreenRect(control, TRect{0, 0, control.Width(), control.Height()});
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !grid_.Control().Visible();
        state.readOnly = true;
        state.focusable = Focusable();
        state.focused = grid_.Focused();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override { return Cell(column, row); }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        return column >= 0 && column < columns_ ? ToQString(grid_.Source().ColumnName(column))
                                                : QString();
    }
    QString rowDescription(int row) const override {
        return row >= 0 && row < rows_ ? ToQString(grid_.Source().RowName(row)) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return columns_; }
    int rowCount() const override { return rows_; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int /*column*/) const override { return false; }
    bool isRowSelected(int /*row*/) const override { return false; }
    bool selectRow(int /*row*/) override { return false; }
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int /*row*/) override { return false; }
    bool unselectColumn(int /*column*/) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override {}

private:
    TControlWidget& anchor_;
    TAccessibleGrid& grid_;
    const int columns_;
    const int rows_;
    // One interface per cell, made when first asked for, so that a cell is always the same object.
    mutable std::vector<QAccessible::Id> cellIds_;
};

// One cell: named by the source, its state as description and value, pressed like a click. Its
// text, which screen readers speak for a focused cell and in their review, is the source's
// phrase of its name and its state together ("Queen of hearts, face down").
class TCellAccessible : public QAccessibleInterface,
                        public QAccessibleTableCellInterface,
                        public QAccessibleActionInterface,
                        public QAccessibleTextInterface {
public:
    TCellAccessible(const TGridAccessible& table, int column, int row)
        : table_(table), column_(column), row_(row) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_.window(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(table_.object());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        const TGridSource& source = table_.Grid().Source();
        switch (t) {
        case QAccessible::Name:
            return ToQString(source.CellName(column_, row_));
        case QAccessible::Description:
        case QAccessible::Value:
            return ToQString(source.CellState(column_, row_));
        default:
            return {};
        }
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override {
        const TAccessibleGrid& grid = table_.Grid();
        return ScreenRect(grid.Control(), grid.Source().CellBounds(column_, row_));
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        const TAccessibleGrid& grid = table_.Grid();
        QAccessible::State state;
        state.invisible = !grid.Control().Visible();
        state.readOnly = true;
        state.focusable = table_.Focusable();
        state.focused = grid.Focused() && grid.Source().CurrentCell() == TGridCell{column_, row_};
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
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

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            table_.Grid().PressCell(column_, row_);
        }
    }
    QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }

    // The text: read only, no caret to speak of, every character lying on the whole cell.
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString all = Spoken();
        if (endOffset < 0 || endOffset > all.size()) {
            endOffset = static_cast<int>(all.size());
        }
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Spoken().size()); }
    QRect characterRect(int offset) const override {
        return offset >= 0 && offset < characterCount() ? rect() : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override {
        return rect().contains(point) ? 0 : -1;
    }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    QString Spoken() const { return ToQString(table_.Grid().Source().CellText(column_, row_)); }

    const TGridAccessible& table_;
    const int column_;
    const int row_;
};

QAccessibleInterface* TGridAccessible::Cell(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) {
        return nullptr;
    }
    QAccessible::Id& id = cellIds_[static_cast<std::size_t>(row * columns_ + column)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(new TCellAccessible(*this, column, row));
    }
    return QAccessible::accessibleInterface(id);
}

int TGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (std::size_t index = 0; index < cellIds_.size(); ++index) {
        if (cellIds_[index] != 0 && QAccessible::accessibleInterface(cellIds_[index]) == child) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

} // namespace

TAccessibleGrid::TAccessibleGrid(TGraphicControl& control, const TGridSource& source,
                                 TControlWidget& anchor)
    : control_(control), source_(source), anchor_(anchor), context_(std::make_unique<QObject>()),
      reported_(States()) {
    anchor_.Grid = this;
}

TAccessibleGrid::~TAccessibleGrid() {
    anchor_.Grid = nullptr;
    if (anchor_.GridInterface != nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(anchor_.GridInterface));
    }
}

QObject* TAccessibleGrid::Anchor() const {
    return &anchor_;
}

bool TAccessibleGrid::Focused() const {
    return anchor_.hasFocus();
}

std::vector<std::string> TAccessibleGrid::States() const {
    std::vector<std::string> states;
    for (int row = 0; row < source_.GridRows(); ++row) {
        for (int column = 0; column < source_.GridColumns(); ++column) {
            states.push_back(source_.CellState(column, row));
        }
    }
    return states;
}

void TAccessibleGrid::ContentChanged() {
    if (refreshQueued_) {
        return;
    }
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        context_.get(), [this] { Refresh(); }, Qt::QueuedConnection);
}

void TAccessibleGrid::Refresh() {
    refreshQueued_ = false;
    std::vector<std::string> now = States();
    std::vector<int> changed;
    for (std::size_t index = 0; index < now.size(); ++index) {
        if (index >= reported_.size() || now[index] != reported_[index]) {
            changed.push_back(static_cast<int>(index));
        }
    }
    reported_ = std::move(now);
    const int columns = source_.GridColumns();
    const bool focused = Focused() && control_.Visible();
    const TGridCell current = source_.CurrentCell();
    const bool focusMoved = focused && (!reportedFocus_ || current != reportedCurrent_);
    const bool currentChanged = focused && !focusMoved &&
                                std::find(changed.begin(), changed.end(),
                                          current.Row * columns + current.Column) != changed.end();
    reportedFocus_ = focused;
    reportedCurrent_ = current;
    if ((changed.empty() && !focusMoved) || !QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Anchor());
    auto* grid = dynamic_cast<TGridAccessible*>(table);
    if (grid == nullptr) {
        return;
    }
    if (currentChanged) {
        grid->Renew(current.Column, current.Row);
    }
    for (const int index : changed) {
        if (QAccessibleInterface* cell = grid->Cell(index % columns, index / columns)) {
            // The state is the cell's description: this is what makes a screen reader say it.
            QAccessibleEvent event(cell, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (focusMoved || currentChanged) {
        if (QAccessibleInterface* cell = grid->Cell(current.Column, current.Row)) {
            QAccessibleEvent event(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void TAccessibleGrid::PressCell(int column, int row) {
    if (column < 0 || column >= source_.GridColumns() || row < 0 || row >= source_.GridRows()) {
        return;
    }
    QMetaObject::invokeMethod(
        context_.get(), [this, column, row] { Click(column, row); }, Qt::QueuedConnection);
}

void TAccessibleGrid::Click(int column, int row) {
    // A hidden control takes no clicks, and while a modal box is open neither does its window.
    QWidget* modal = QApplication::activeModalWidget();
    if (!control_.Visible() || (modal != nullptr && modal != &control_.Owner().Surface())) {
        return;
    }
    const TRect cell = source_.CellBounds(column, row);
    const int x = cell.Left + cell.Width() / 2;
    const int y = cell.Top + cell.Height() / 2;
    // Each handler is copied before it runs: it may replace itself while running.
    if (const TMouseEvent press = control_.OnMouseDown) {
        RunHandler([&] { press(&control_, mbLeft, TShiftState(ssLeft), x, y); });
    }
    if (const TMouseEvent release = control_.OnMouseUp) {
        RunHandler([&] { release(&control_, mbLeft, TShiftState(), x, y); });
    }
}

QAccessibleInterface* GridAccessibleFor(QObject* object) {
    auto* standIn = dynamic_cast<TControlWidget*>(object);
    if (standIn != nullptr && standIn->Grid != nullptr) {
        return new TGridAccessible(*standIn);
    }
    return nullptr;
}

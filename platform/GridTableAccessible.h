#pragma once

#include <QAccessibleObject>
#include <functional>
#include <vector>

class QWidget;
class TGridContent;
class TGridHost;

// A drawn control's grid as a table for screen readers: rows and columns as its content has
// them, one cell per child, row by row. Qt holds it for the control's stand-in widget, which
// lies on the control in the form's window; the grid lets it go when the grid goes.
class TGridTableAccessible : public QAccessibleObject, public QAccessibleTableInterface {
public:
    // `gone` is told when the table is let go, whoever lets it go.
    TGridTableAccessible(QWidget& anchor, TGridHost& host, const TGridContent& content,
                         std::function<void()> gone);
    // The cells have no object of their own: they are Qt's to hold until the table lets them go.
    ~TGridTableAccessible() override;

    // The cell's interface, made when first asked for, so that a cell is the same object until
    // Qt lets it go; null outside the grid.
    QAccessibleInterface* Cell(int column, int row) const;
    // Lets the cell's interface go: the next one asked for is a new object.
    void Renew(int column, int row);

    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override { return static_cast<int>(cellIds_.size()); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override { return Cell(column, row); }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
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
    // Where the cell's interface is kept; null outside the grid.
    QAccessible::Id* CellId(int column, int row) const;

    QWidget& anchor_;
    TGridHost& host_;
    const TGridContent& content_;
    const std::function<void()> gone_;
    const int columns_;
    const int rows_;
    mutable std::vector<QAccessible::Id> cellIds_; // 0 until the cell is first asked for
};

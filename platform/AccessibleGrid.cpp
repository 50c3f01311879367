/*
 * Turns repaint requests of a drawn control into accessibility events, and a screen reader's press
 * into mouse handler calls. ContentChanged queues one Refresh, which compares fresh cell states,
 * focus and current cell with the values kept from the previous Refresh, then sends events through
 * the table interface found by way of the anchor widget. PressCell queues Click in the same
 * manner. Both run from the event loop with context_ as receiver, so destroying the grid drops
 * whatever is still queued.
 */
#include "platform/AccessibleGrid.h"

#include "platform/ControlOwner.h"
#include "platform/Dispatch.h"
#include "platform/FocusedChange.h"
#include "platform/GraphicControl.h"
#include "platform/GridAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <algorithm>

// The states read here are the baseline, so the first Refresh reports just what changed since
// construction. States() reads source_, which must therefore stay declared before reported_.
TAccessibleGrid::TAccessibleGrid(TGraphicControl& control, const TGridSource& source,
                                 TControlWidget& anchor)
    : control_(control), source_(source), anchor_(anchor), context_(std::make_unique<QObject>()),
      reported_(States()) {
    anchor_.SetAccessible(this);
}

// The anchor lets go of the grid first, so it can't ask for a new table while the old one is
// deleted. The table was built with a reference to this grid and must not outlive it.
TAccessibleGrid::~TAccessibleGrid() {
    anchor_.SetAccessible(nullptr);
    if (table_ != nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(table_));
    }
}

QAccessibleInterface* TAccessibleGrid::MakeAccessible() {
    table_ = new TGridAccessible(anchor_, *this);
    return table_;
}

// Compares before clearing: notice of an older table's end must not wipe the pointer to a newer
// one.
void TAccessibleGrid::TableGone(const QAccessibleInterface& table) {
    if (table_ == &table) {
        table_ = nullptr;
    }
}

QObject* TAccessibleGrid::Anchor() const {
    return &anchor_;
}

QWidget& TAccessibleGrid::Surface() const {
    return control_.Owner().Surface();
}

// Adds the control's position to reach surface coordinates, then maps to the screen: with the
// control at Left 20, a rectangle at Left 5 starts at surface x 25.
QRect TAccessibleGrid::OnScreen(const TRect& rect) const {
    const QPoint topLeft =
        Surface().mapToGlobal(QPoint(control_.Left() + rect.Left, control_.Top() + rect.Top));
    return QRect(topLeft, QSize(rect.Width(), rect.Height()));
}

QRect TAccessibleGrid::ScreenRect() const {
    return OnScreen(TRect{0, 0, control_.Width(), control_.Height()});
}

QRect TAccessibleGrid::CellScreenRect(int column, int row) const {
    return OnScreen(source_.CellBounds(column, row));
}

bool TAccessibleGrid::Visible() const {
    return control_.Visible();
}

bool TAccessibleGrid::Focusable() const {
    return anchor_.focusPolicy() != Qt::NoFocus;
}

bool TAccessibleGrid::Focused() const {
    return anchor_.hasFocus();
}

// The order fixes the index used in Refresh: row * columns + column.
std::vector<std::string> TAccessibleGrid::States() const {
    std::vector<std::string> states;
    for (int row = 0; row < source_.GridRows(); ++row) {
        for (int column = 0; column < source_.GridColumns(); ++column) {
            states.push_back(source_.CellState(column, row));
        }
    }
    return states;
}

// Several repaints before the event loop runs again lead to a single Refresh.
void TAccessibleGrid::ContentChanged() {
    if (refreshQueued_) {
        return;
    }
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        context_.get(), [this] { Refresh(); }, Qt::QueuedConnection);
}

void TAccessibleGrid::Refresh() {
    // Cleared before the work, so a change arriving while events are sent queues another Refresh.
    refreshQueued_ = false;
    std::vector<std::string> now = States();
    std::vector<int> changed;
    for (std::size_t index = 0; index < now.size(); ++index) {
        // An index beyond the old list counts as changed, which covers a grid that has grown.
        if (index >= reported_.size() || now[index] != reported_[index]) {
            changed.push_back(static_cast<int>(index));
        }
    }
    // The baseline moves on even when no screen reader is active, so old changes aren't announced
    // in a burst once one starts.
    reported_ = std::move(now);
    const int columns = source_.GridColumns();
    const bool focused = Focused() && control_.Visible();
    const TGridCell current = source_.CurrentCell();
    // Gaining the focus counts as a move even if the current cell is the same as before.
    const bool focusMoved = focused && (!reportedFocus_ || current != reportedCurrent_);
    // Looks for the current cell's index among the changed: with 9 columns, column 2 of row 1 is 1
    // * 9 + 2 = 11. A cell the focus has just reached is left out, as the focus event below covers
    // it.
    const bool currentChanged = focused && !focusMoved &&
                                std::find(changed.begin(), changed.end(),
                                          current.Row * columns + current.Column) != changed.end();
    reportedFocus_ = focused;
    reportedCurrent_ = current;
    // Once the focus has gone elsewhere, since screen readers follow the focused object.
    const bool focusLeftChangedCell = renewWhenLeft_ && !(focused && current == *renewWhenLeft_);
    if ((changed.empty() && !focusMoved && !focusLeftChangedCell) || !QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Anchor());
    auto* grid = dynamic_cast<TGridAccessible*>(table);
    if (grid == nullptr) {
        return;
    }
    if (currentChanged) {
        if (QAccessibleInterface* cell = grid->Cell(current.Column, current.Row)) {
            AnnounceFocusedChange(
                *cell, QString::fromStdString(source_.CellText(current.Column, current.Row)));
        }
    }
    for (const int index : changed) {
        // Reverses the index: 11 with 9 columns gives column 11 % 9 = 2 and row 11 / 9 = 1.
        if (QAccessibleInterface* cell = grid->Cell(index % columns, index / columns)) {
            // The state is the cell's description: this is what makes a screen reader say it.
            QAccessibleEvent event(cell, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (focusMoved) {
        if (QAccessibleInterface* cell = grid->Cell(current.Column, current.Row)) {
            QAccessibleEvent event(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
    // Must come before the assignment below, which would overwrite the cell still waiting to be
    // renewed.
    if (focusLeftChangedCell) {
        grid->Renew(renewWhenLeft_->Column, renewWhenLeft_->Row);
        renewWhenLeft_.reset();
    }
    if (currentChanged) {
        renewWhenLeft_ = current;
    }
}

// Returns before any handler has run; a cell outside the grid is ignored.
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
    // A form that is itself the active modal window still takes the click.
    if (!control_.Visible() || (modal != nullptr && modal != &control_.Owner().Surface())) {
        return;
    }
    const TRect cell = source_.CellBounds(column, row);
    // In the control's own coordinates, halves rounded down: Left 10 and width 25 give 10 + 12 =
    // 22.
    const int x = cell.Left + cell.Width() / 2;
    const int y = cell.Top + cell.Height() / 2;
    // Each handler is copied before it runs: it may replace itself while running.
    if (const TMouseEvent press = control_.OnMouseDown) {
        RunHandler([&] { press(&control_, mbLeft, TShiftState(ssLeft), x, y); });
    }
    // Read after the press handler has run, so a release handler installed by it is the one
    // called.
    if (const TMouseEvent release = control_.OnMouseUp) {
        RunHandler([&] { release(&control_, mbLeft, TShiftState(), x, y); });
    }
}

/*
 * Compares the cells' marks and the focus with what the previous look saw, and makes the present
 * state the new baseline. Each look therefore reports a difference once, and a caller that drops
 * the result won't get it again.
 */
#include "platform/GridChanges.h"

TGridChanges::TGridChanges(const TGridContent& content) : content_(content), told_(Marks()) {}

std::vector<int> TGridChanges::Marks() const {
    std::vector<int> marks;
    for (int row = 0; row < content_.GridRows(); ++row) {
        for (int column = 0; column < content_.GridColumns(); ++column) {
            marks.push_back(content_.CellMark(column, row));
        }
    }
    return marks;
}

TGridNews TGridChanges::Look(bool focused) {
    TGridNews news;
    std::vector<int> now = Marks();
    const int columns = content_.GridColumns();
    const TGridCell current = content_.CurrentCell();
    bool currentChanged = false;
    for (std::size_t index = 0; index < now.size(); ++index) {
        if (index >= told_.size() || now[index] != told_[index]) {
            // Undoes the row-by-row order of Marks(): with 4 columns, index 6 is column 2, row 1.
            const TGridCell cell{static_cast<int>(index) % columns,
                                 static_cast<int>(index) / columns};
            news.Changed.push_back(cell);
            currentChanged = currentChanged || cell == current;
        }
    }
    told_ = std::move(now);
    // Must be worked out before toldFocus_ and toldCurrent_ are overwritten below. When the focus
    // has just arrived, a changed mark counts as a move, not as FocusedCellChanged.
    news.FocusMoved = focused && (!toldFocus_ || current != toldCurrent_);
    news.FocusedCellChanged = focused && !news.FocusMoved && currentChanged;
    toldFocus_ = focused;
    toldCurrent_ = current;
    // Screen readers follow the focused object: the cell is news again once the focus has gone.
    if (changedUnderFocus_ && !(focused && current == *changedUnderFocus_)) {
        news.LeftAfterChange = changedUnderFocus_;
        changedUnderFocus_.reset();
    }
    // Kept across looks until the focus is off this cell; several changes before then still give
    // one LeftAfterChange.
    if (news.FocusedCellChanged) {
        changedUnderFocus_ = current;
    }
    return news;
}

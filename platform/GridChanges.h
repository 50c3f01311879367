#pragma once

#include "platform/GridContent.h"

#include <optional>
#include <vector>

// What screen readers are to be told after a look at a grid's cells.
struct TGridNews {
    // The cells whose marks changed, row by row.
    std::vector<TGridCell> Changed;
    // The focus arrived on the grid, or moved to another cell while it had it: it is on the
    // current cell now.
    bool FocusMoved = false;
    // The mark of the focused cell changed while the focus stayed on it.
    bool FocusedCellChanged = false;
    // A cell whose mark changed under the focus, which the focus has left since.
    std::optional<TGridCell> LeftAfterChange;

    bool Empty() const { return Changed.empty() && !FocusMoved && !LeftAfterChange; }
};

// Finds what changed in a grid since the last look, from its cells' marks, where the keyboard
// is and whether the grid has the focus. A repaint that changed no mark is no news.
class TGridChanges {
public:
    // The cells as they are now count as told.
    explicit TGridChanges(const TGridContent& content);

    // `focused`: the grid has the keyboard focus and can be seen.
    TGridNews Look(bool focused);

private:
    std::vector<int> Marks() const; // row by row

    const TGridContent& content_;
    std::vector<int> told_;
    bool toldFocus_ = false;
    TGridCell toldCurrent_{};
    std::optional<TGridCell> changedUnderFocus_;
};

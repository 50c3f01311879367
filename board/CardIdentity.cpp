/*
 * Casts range-checked board indices straight to enumerators, so the order of TRank and TSuit must
 * match the columns and rows.
 */
#include "board/CardIdentity.h"

#include "board/CardBoard.h"
#include "raster/Exception.h"

#include <string>

namespace {

void CheckIndex(const char* what, int value, int count) {
    if (value < 0 || value >= count) {
        throw Exception(std::string("no card ") + what + " " + std::to_string(value) +
                        " on the board (0 to " + std::to_string(count - 1) + ")");
    }
}

} // namespace

TRank RankAt(int column) {
    CheckIndex("column", column, BoardColumns);
    return static_cast<TRank>(column);
}

TSuit SuitAt(int row) {
    CheckIndex("row", row, BoardRows);
    return static_cast<TSuit>(row);
}

TCard CardAt(int column, int row) {
    // Braces evaluate left to right: with both indices bad, the column is the one reported.
    return TCard{RankAt(column), SuitAt(row)};
}

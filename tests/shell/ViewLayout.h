#pragma once

#include <QPoint>

// Where the program lays out its board in its two views, in client coordinates, as the user
// measures it on screen. Every shell test that aims at a card or checks the window's size
// takes its numbers from here.
namespace Layout {

inline constexpr int Columns = 13;
inline constexpr int Rows = 4;
inline constexpr int BoardLeft = 70;
inline constexpr int BoardTop = 1;
inline constexpr int CardWidth = 36;
inline constexpr int BoardWidth = Columns * CardWidth;
inline constexpr int FullCardHeight = 49;
inline constexpr int CompactCardHeight = 20;

// The client area at start-up; the first view switch widens it for good.
inline constexpr int StartClientWidth = 548;
inline constexpr int SwitchedClientWidth = 558;
inline constexpr int FullClientHeight = 198;
inline constexpr int CompactClientHeight = 84;

// The top left pixel and the centre of card (column, row) in a view whose cards are
// `cardHeight` high.
constexpr QPoint CardOrigin(int column, int row, int cardHeight = FullCardHeight) {
    return QPoint(BoardLeft + column * CardWidth, BoardTop + row * cardHeight);
}
constexpr QPoint CardCentre(int column, int row, int cardHeight = FullCardHeight) {
    return CardOrigin(column, row, cardHeight) + QPoint(CardWidth / 2, cardHeight / 2);
}

} // namespace Layout

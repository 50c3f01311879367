#pragma once

#include "raster/Rect.h"

#include <string>

class TBitmap;
class TCanvas;

// The five buttons in the order of the stack they form down the window's left edge.
enum class TBoardButton { Invert, Turn, Show, Expand, Again };
inline constexpr TBoardButton BoardButtons[] = {TBoardButton::Invert, TBoardButton::Turn,
                                                TBoardButton::Show, TBoardButton::Expand,
                                                TBoardButton::Again};

// What the view switch needs of the window around the board: its images, the controls it
// lays out, the frame and the client area. The window implements it; the board never sees
// the toolkit.
class TBoardWindow {
public:
    virtual ~TBoardWindow() = default;

    virtual TCanvas& BoardCanvas() = 0;       // what the user sees and clicks
    virtual TCanvas& WorkingCanvas() = 0;     // the sheet at the current cell height
    virtual const TBitmap& MasterSheet() = 0; // the card sheet as stored, never drawn on

    virtual void SetExpandCaption(const std::string& caption) = 0;
    // Where the board image lies in the client area, and how much of it shows.
    virtual TRect BoardBounds() const = 0;
    virtual void SetBoardHeight(int height) = 0;
    virtual void SetWorkingSheetHeight(int height) = 0;
    virtual void SetButtonHeight(TBoardButton button, int height) = 0;
    virtual void SetButtonTop(TBoardButton button, int top) = 0;

    // A sizeable frame with a caption bar, or no frame at all.
    virtual void SetSizeableFrame(bool sizeable) = 0;
    virtual int ClientWidth() const = 0;
    virtual void SetClientWidth(int width) = 0;
    virtual int ClientHeight() const = 0;
    virtual void SetClientHeight(int height) = 0;
    virtual void SetBackdropWidth(int width) = 0;
    virtual void SetBackdropHeight(int height) = 0;
};

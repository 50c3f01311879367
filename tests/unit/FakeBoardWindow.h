/*
 * Lets a view switch run without a real window. The setters append a line to the log, and some
 * also store the value so that a later getter returns it; the getters log nothing. Painting goes
 * straight to the caller's bitmaps, so a test can check the order of the window changes and the
 * resulting pixels separately.
 */
#pragma once

#include "board/ViewWindow.h"
#include "raster/Bitmap.h"

#include <string>
#include <vector>

// A window that keeps what the view switch sets and logs every call in order, around the
// three images of the board: the master sheet, the working sheet and the board image.
class FakeBoardWindow : public TBoardWindow {
public:
    // Keeps references, so the three bitmaps must outlive the window.
    FakeBoardWindow(const TBitmap& master, TBitmap& working, TBitmap& board)
        : master_(master), working_(working), board_(board) {}

    TCanvas& BoardCanvas() override { return board_.Canvas(); }
    TCanvas& WorkingCanvas() override { return working_.Canvas(); }
    const TBitmap& MasterSheet() override { return master_; }

    void SetExpandCaption(const std::string& caption) override {
        Caption = caption;
        Log.push_back("caption " + caption);
    }
    // Position and width are fixed, while the bottom follows the last board height: 196 gives 197
    // and 80 gives 81.
    TRect BoardBounds() const override { return TRect{70, 1, 70 + 468, 1 + BoardHeight}; }
    void SetBoardHeight(int height) override {
        BoardHeight = height;
        Log.push_back("board height " + std::to_string(height));
    }
    // The height is logged but the working bitmap keeps its size, so a test can still read the
    // rows below it.
    void SetWorkingSheetHeight(int height) override {
        Log.push_back("sheet height " + std::to_string(height));
    }
    void SetButtonHeight(TBoardButton button, int height) override {
        Log.push_back("button " + std::to_string(static_cast<int>(button)) + " height " +
                      std::to_string(height));
    }
    void SetButtonTop(TBoardButton button, int top) override {
        Log.push_back("button " + std::to_string(static_cast<int>(button)) + " top " +
                      std::to_string(top));
    }
    void SetSizeableFrame(bool sizeable) override {
        Sizeable = sizeable;
        Log.push_back(sizeable ? "frame sizeable" : "frame none");
    }
    int ClientWidth() const override { return Width; }
    void SetClientWidth(int width) override {
        Width = width;
        Log.push_back("client width " + std::to_string(width));
    }
    int ClientHeight() const override { return Height; }
    // Stored as given, so code that sizes something from the client height read back sees exactly
    // this value.
    void SetClientHeight(int height) override {
        Height = height;
        Log.push_back("client height " + std::to_string(height));
    }
    void SetBackdropWidth(int width) override {
        Log.push_back("backdrop width " + std::to_string(width));
    }
    void SetBackdropHeight(int height) override {
        Log.push_back("backdrop height " + std::to_string(height));
    }

    std::vector<std::string> Log;
    std::string Caption = "Colaps";
    int BoardHeight = 196;
    bool Sizeable = true;
    int Width = 548;
    int Height = 198;

private:
    const TBitmap& master_;
    TBitmap& working_;
    TBitmap& board_;
};

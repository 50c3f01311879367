/*
 * Adapts the main form to the TBoardWindow interface, so that the code switching views needs no
 * knowledge of TForm1 or its controls.
 */
#pragma once

#include "board/ViewWindow.h"

// Declarations are enough here, as both classes are used only by reference; the .cpp file includes
// the full form.
class TForm1;
class TButton;

// The main window as the view switch sees it: its board images, buttons, backdrop and frame.
class TMainBoardWindow final : public TBoardWindow {
public:
    // The form is borrowed, not owned, and must outlive this object; ButtonExpandClick makes one
    // for a single switch.
    explicit TMainBoardWindow(TForm1& form) : form_(form) {}

    TCanvas& BoardCanvas() override;
    TCanvas& WorkingCanvas() override;
    const TBitmap& MasterSheet() override;

    void SetExpandCaption(const std::string& caption) override;
    TRect BoardBounds() const override;
    void SetBoardHeight(int height) override;
    void SetWorkingSheetHeight(int height) override;
    void SetButtonHeight(TBoardButton button, int height) override;
    void SetButtonTop(TBoardButton button, int top) override;

    void SetSizeableFrame(bool sizeable) override;
    int ClientWidth() const override;
    void SetClientWidth(int width) override;
    int ClientHeight() const override;
    void SetClientHeight(int height) override;
    void SetBackdropWidth(int width) override;
    void SetBackdropHeight(int height) override;

private:
    TButton& Button(TBoardButton button) const;

    TForm1& form_;
};

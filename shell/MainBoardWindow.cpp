/*
 * Carries out the view switch's requests on the controls of the main form.
 * TForm1::ButtonExpandClick hands such an object to Board.SwitchView, and each call goes straight
 * through to a control or to the form itself. No size or position is kept here, so a getter reads
 * what the form holds at that moment.
 */
#include "shell/MainBoardWindow.h"

#include "raster/Bitmap.h"
#include "shell/Unit1.h"

TCanvas& TMainBoardWindow::BoardCanvas() {
    return form_.Image3->Canvas();
}

TCanvas& TMainBoardWindow::WorkingCanvas() {
    return form_.ImageCartas->Canvas();
}

const TBitmap& TMainBoardWindow::MasterSheet() {
    return form_.ImageOrig->Picture().Bitmap();
}

void TMainBoardWindow::SetExpandCaption(const std::string& caption) {
    form_.ButtonExpand->SetCaption(caption);
}

TRect TMainBoardWindow::BoardBounds() const {
    return form_.Image3->BoundsRect();
}

void TMainBoardWindow::SetBoardHeight(int height) {
    form_.Image3->SetHeight(height);
}

void TMainBoardWindow::SetWorkingSheetHeight(int height) {
    form_.ImageCartas->SetHeight(height);
}

// Being const fixes only the reference to the form, so the button returned can still be changed by
// the setters below.
TButton& TMainBoardWindow::Button(TBoardButton button) const {
    switch (button) {
    // Invert belongs to ButtonGreen, whose click handler selects mkInvert.
    case TBoardButton::Invert:
        return *form_.ButtonGreen;
    case TBoardButton::Turn:
        return *form_.ButtonTurn;
    case TBoardButton::Show:
        return *form_.ButtonShow;
    case TBoardButton::Expand:
        return *form_.ButtonExpand;
    // Again leaves the switch for the return below it, which gives every path a button to refer
    // to, even a value outside the enumeration.
    case TBoardButton::Again:
        break;
    }
    return *form_.ButtonAgain;
}

void TMainBoardWindow::SetButtonHeight(TBoardButton button, int height) {
    Button(button).SetHeight(height);
}

void TMainBoardWindow::SetButtonTop(TBoardButton button, int top) {
    Button(button).SetTop(top);
}

void TMainBoardWindow::SetSizeableFrame(bool sizeable) {
    form_.SetBorderStyle(sizeable ? bsSizeable : bsNone);
}

int TMainBoardWindow::ClientWidth() const {
    return form_.ClientWidth();
}

void TMainBoardWindow::SetClientWidth(int width) {
    form_.SetClientWidth(width);
}

int TMainBoardWindow::ClientHeight() const {
    return form_.ClientHeight();
}

void TMainBoardWindow::SetClientHeight(int height) {
    form_.SetClientHeight(height);
}

void TMainBoardWindow::SetBackdropWidth(int width) {
    form_.Shape1->SetWidth(width);
}

void TMainBoardWindow::SetBackdropHeight(int height) {
    form_.Shape1->SetHeight(height);
}

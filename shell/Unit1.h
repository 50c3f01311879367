#pragma once

#include "board/CardBoard.h"
#include "platform/Button.h"
#include "platform/Form.h"
#include "platform/HandlerTable.h"
#include "platform/Image.h"
#include "platform/Shape.h"
#include "shell/CardGrid.h"

#include <span>

// The main window: the board of 52 cards, the five buttons and the backdrop. Its behaviour is
// in the handlers below, which the form definition binds to the controls' events by name.
class TForm1 : public TForm {
public:
    // The controls of the form definition, found once the base has read it.
    TImage* ImageOrig = Component<TImage>("ImageOrig");
    TImage* Image3 = Component<TImage>("Image3");
    TButton* ButtonGreen = Component<TButton>("ButtonGreen");
    TButton* ButtonTurn = Component<TButton>("ButtonTurn");
    TButton* ButtonShow = Component<TButton>("ButtonShow");
    TButton* ButtonAgain = Component<TButton>("ButtonAgain");
    TButton* ButtonExpand = Component<TButton>("ButtonExpand");
    TImage* ImageCartas = Component<TImage>("ImageCartas");
    TShape* Shape1 = Component<TShape>("Shape1");
    TCardBoard Board;
    // The card the keyboard is on while the board image has the focus.
    TCurrentCard CurrentCard;
    // What screen readers hear of the board image.
    TCardGrid CardGrid{Board, CurrentCard};

    TForm1();
    ~TForm1() override;

    void FormCreate(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Shape1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image3MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ButtonGreenClick(TObject* Sender);
    void ButtonTurnClick(TObject* Sender);
    void ButtonShowClick(TObject* Sender);
    void ButtonAgainClick(TObject* Sender);
    void ButtonExpandClick(TObject* Sender);
    void Image3KeyDown(TObject* Sender, TVirtualKey& Key, TShiftState Shift);

    // The handlers the form definition may name.
    static std::span<const THandler<TForm1>> Handlers();

private:
    // The focus mark follows the current card, in the view now shown.
    void ShowCurrentCard();
};

extern TForm1* Form1;

#include "shell/Unit1.h"

#include "raster/Bitmap.h"
#include "shell/MainBoardWindow.h"

#include <QtGlobal>

TForm1* Form1 = nullptr;

// The form definition and the card sheet live in the program's resources. They are linked in
// from a static library, so their registration is asked for by name (outside any namespace,
// as Qt requires).
static const THandlerLookup& RegisteredResources(const THandlerLookup& handlers) {
    Q_INIT_RESOURCE(velmora);
    return handlers;
}

std::span<const THandler<TForm1>> TForm1::Handlers() {
    static const THandler<TForm1> table[] = {
        {"FormCreate", &TForm1::FormCreate},
        {"FormResize", &TForm1::FormResize},
        {"FormMouseDown", &TForm1::FormMouseDown},
        {"FormMouseMove", &TForm1::FormMouseMove},
        {"FormMouseUp", &TForm1::FormMouseUp},
        {"Shape1MouseDown", &TForm1::Shape1MouseDown},
        {"Shape1MouseMove", &TForm1::Shape1MouseMove},
        {"Shape1MouseUp", &TForm1::Shape1MouseUp},
        {"Image3MouseUp", &TForm1::Image3MouseUp},
        {"ButtonGreenClick", &TForm1::ButtonGreenClick},
        {"ButtonTurnClick", &TForm1::ButtonTurnClick},
        {"ButtonShowClick", &TForm1::ButtonShowClick},
        {"ButtonAgainClick", &TForm1::ButtonAgainClick},
        {"ButtonExpandClick", &TForm1::ButtonExpandClick},
    };
    return table;
}

// The base reads the form definition; then the controls above are looked up, and only then
// does the board get its defaults, before the create event runs.
TForm1::TForm1() : TForm("TForm1", RegisteredResources(BindHandlers(this, Handlers()))) {
    Board.SetDefaults();
    Image3->SetAccessibleGrid(&CardGrid);
    // The board takes the keyboard focus after the buttons.
    Image3->OnKeyDown = [this](TObject* sender, TVirtualKey& key, TShiftState shift) {
        Image3KeyDown(sender, key, shift);
    };
    Image3->SetTabStop(true);
    ShowCurrentCard();
}

// The board image outlives the board it reads from, which goes with this part of the form.
TForm1::~TForm1() {
    Image3->SetAccessibleGrid(nullptr);
}

// The first drawing and the layout, before the window is first shown.
void TForm1::FormCreate(TObject* /*Sender*/) {
    const TBitmap& masterSheet = ImageOrig->Picture().Bitmap();
    TCanvas& workingCanvas = ImageCartas->Canvas(); // creates the 468 x 245 working sheet
    workingCanvas.Draw(0, 0, masterSheet);
    const TBitmap& workingSheet = ImageCartas->Picture().Bitmap();
    TCanvas& boardCanvas = Image3->Canvas(); // creates the 468 x 196 board image
    boardCanvas.Draw(0, 0, workingSheet);    // the extras row falls outside and is clipped

    Form1->SetClientHeight(Image3->Top() + Image3->Height() + 1);
    Form1->SetClientWidth(Image3->Left() + Image3->Width() + 10);

    Shape1->SetLeft(0);
    Shape1->SetTop(0);
    Shape1->SetWidth(Form1->ClientWidth());
    Shape1->SetHeight(Form1->ClientHeight());

    // Down the screen: "Invert", "Turn", "Show", "Colaps", "Again".
    const int h = Board.CellHeight;
    ButtonGreen->SetTop(0);
    ButtonTurn->SetTop(h - 5);
    ButtonShow->SetTop(2 * h - 10);
    ButtonExpand->SetTop(3 * h - 15);
    ButtonAgain->SetTop(4 * h - 20);

    ButtonGreen->SetHeight(20);
    ButtonTurn->SetHeight(20);
    ButtonShow->SetHeight(20);
    ButtonExpand->SetHeight(20);
    ButtonAgain->SetHeight(20);
}

// The backdrop fills the client area whatever changed its size: the view switch, the create
// event, or the user dragging the frame.
void TForm1::FormResize(TObject* /*Sender*/) {
    Shape1->SetWidth(Form1->ClientWidth());
    Shape1->SetHeight(Form1->ClientHeight());
}

// The backdrop and the form are the window's handle: a left press anchors a drag, every move
// then shifts the window by the pointer's distance from the anchor, so the pressed point stays
// under the pointer; any button's release ends it.
void TForm1::FormMouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int X,
                           int Y) {
    if (Button == mbLeft) {
        // Where the window system keeps the placing of windows to itself (Wayland), it moves
        // the window with the pointer, the pressed point staying under it; the program's part
        // of the drag ends here.
        if (Form1->HandDragToWindowSystem()) {
            return;
        }
        Board.DragAnchorX = X;
        Board.DragAnchorY = Y;
        Board.Dragging = 1;
    }
}

void TForm1::FormMouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int X, int Y) {
    if (Board.Dragging == 1) {
        Form1->SetLeft(Form1->Left() + (X - Board.DragAnchorX));
        Form1->SetTop(Form1->Top() + (Y - Board.DragAnchorY));
    }
}

void TForm1::FormMouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                         int /*X*/, int /*Y*/) {
    Board.Dragging = 0;
}

void TForm1::Shape1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                             int Y) {
    FormMouseDown(Sender, Button, Shift, X, Y);
}

void TForm1::Shape1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    FormMouseMove(Sender, Shift, X, Y);
}

void TForm1::Shape1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    FormMouseUp(Sender, Button, Shift, X, Y);
}

void TForm1::Image3MouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState Shift, int X,
                           int Y) {
    // A press cut short was never released over a card; (-1, -1) would name card (0, 0).
    if (Shift.Contains(ssCancelled)) {
        return;
    }
    Board.ClickBoard(Image3->Canvas(), ImageCartas->Canvas(), X, Y);
}

void TForm1::ButtonGreenClick(TObject* /*Sender*/) {
    Board.SelectMarkMode(mkInvert);
}

void TForm1::ButtonTurnClick(TObject* /*Sender*/) {
    Board.SelectMarkMode(mkTurn);
}

void TForm1::ButtonShowClick(TObject* /*Sender*/) {
    Board.SelectMarkMode(mkShow);
}

void TForm1::ButtonAgainClick(TObject* /*Sender*/) {
    Board.ShowAllFaces(Image3->Canvas(), ImageCartas->Picture().Bitmap());
}

void TForm1::ButtonExpandClick(TObject* /*Sender*/) {
    TMainBoardWindow window(*this);
    Board.SwitchView(window);
    ShowCurrentCard();
}

// The keys of the board while it has the focus. Enter is left to the form, which clicks the
// default button with it.
void TForm1::Image3KeyDown(TObject* /*Sender*/, TVirtualKey& Key, TShiftState Shift) {
    if (Shift.Contains(ssAlt)) {
        return;
    }
    const bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case vkLeft:
        CurrentCard.Step(TCardStep::Left);
        break;
    case vkRight:
        CurrentCard.Step(TCardStep::Right);
        break;
    case vkUp:
        CurrentCard.Step(TCardStep::Up);
        break;
    case vkDown:
        CurrentCard.Step(TCardStep::Down);
        break;
    case vkHome:
        CurrentCard.Step(ctrl ? TCardStep::BoardStart : TCardStep::RowStart);
        break;
    case vkEnd:
        CurrentCard.Step(ctrl ? TCardStep::BoardEnd : TCardStep::RowEnd);
        break;
    case vkSpace:
        // As a release over the card would.
        Board.MarkCard(Image3->Canvas(), ImageCartas->Canvas(), CurrentCard.Column(),
                       CurrentCard.Row());
        break;
    default:
        return;
    }
    Key = vkNone;
    ShowCurrentCard();
}

void TForm1::ShowCurrentCard() {
    Image3->SetFocusRect(Board.CellRect(CurrentCard.Column(), CurrentCard.Row()));
}

#pragma once

#include "ViewLayout.h"
#include "platform/Application.h"
#include "raster/Bitmap.h"
#include "raster/Exception.h"
#include "shell/Unit1.h"

#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class QWindow;

// What the exception box showed, read while it was open.
struct TBoxSeen {
    bool Shown = false;
    QString Title;
    QString Text;
    bool Critical = false;
    QStringList Buttons;
    bool ApplicationModal = false;
};

// Watches for the exception box while the test goes on, records it and closes it with its
// OK button, as a user would.
class TBoxCloser {
public:
    TBoxCloser();
    ~TBoxCloser();
    const std::vector<TBoxSeen>& Seen() const { return seen_; }

private:
    struct TState;
    std::unique_ptr<TState> state_;
    std::vector<TBoxSeen> seen_;
};

// Starts the program's window as start-up does (Initialize, Title, CreateForm) and closes it
// after the test.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QWindow* Window() const;
    QWidget* Widget() const { return Form1->Handle(); }

    // Input through the window system, in client coordinates of the main window.
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void Move(QPoint at);
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void DoubleClick(QPoint at);
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Waits until the window stands where the program last put it.
    void WaitForPlacement() const;
    // The centre of a button, of a card of the board in the full view.
    static QPoint CentreOf(const TControl& control);
    static QPoint CardCentre(int column, int row);

    // Runs every queued event, repaints included, and what they queue in turn, until none is
    // left.
    static void Settle();
    // What the window shows now, rendered through its paint code.
    QImage Screen() const;

    std::unique_ptr<TApplication> application_;
};

// Tells `seen` of every click on a button of the tab chain, before that button's own handler
// runs.
void SpyOnClicks(const std::function<void(const TButton&)>& seen);

// Collects what a widget repaints.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~PaintRecorder() override { widget_->removeEventFilter(this); }
    QRegion Painted;
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(event)->region();
            ++Paints;
        }
        return false;
    }

private:
    QWidget* widget_;
};

// What marking the card at `card` (in the window) repaints: the card, and on a screen of
// fractional scale the ring of board pixels around it too, whose device pixels along the card's
// edges show them mixed with the card's.
QRegion CardRepaint(const QWidget& window, const QRect& card);

// The pixel at (x, y) of the window, in the window's own coordinates whatever the screen's
// scale; BlendedPixel where the device pixels that show it differ.
inline constexpr TPixel BlendedPixel = 0xFF000000;
TPixel ScreenPixel(const QImage& image, int x, int y);
// Whether the screen shows the sheet's rectangle `from` (inverted, if asked) at `at`.
::testing::AssertionResult SameRect(const QImage& screen, QPoint at, const TBitmap& sheet,
                                    const TRect& from, bool inverted = false);

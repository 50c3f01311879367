// The window's own properties as the handlers use them: client size and frame changes raise
// OnResize inside the setter, Left and Top are the outer corner, and the frame switch keeps it.
#include "ShellFixture.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class FormWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Form1->OnResize = [this](TObject*) {
            resizes_.emplace_back(Form1->ClientWidth(), Form1->ClientHeight());
        };
        Widget()->installEventFilter(&hides_);
    }

    struct THideCounter : QObject {
        int Hides = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            Hides += event->type() == QEvent::Hide ? 1 : 0;
            return false;
        }
    };

    std::vector<QSize> resizes_;
    THideCounter hides_;
};

TEST_F(FormWindowTest, SettingTheClientSizeRaisesOnResizeInsideTheSetter) {
    Form1->SetClientWidth(600);
    ASSERT_EQ(resizes_, std::vector<QSize>{QSize(600, 198)}) << "not raised inside the setter";
    Form1->SetClientHeight(250);
    EXPECT_EQ(resizes_, (std::vector<QSize>{QSize(600, 198), QSize(600, 250)}));
    Form1->SetClientHeight(250);
    EXPECT_EQ(resizes_.size(), 2u) << "the same size again is no change";
    Settle();
    EXPECT_EQ(Widget()->size(), QSize(600, 250));
    EXPECT_EQ(Form1->Left(), 185);
    EXPECT_EQ(Widget()->frameGeometry().topLeft(), QPoint(185, 105));
}

TEST_F(FormWindowTest, AResizeByTheWindowSystemIsAdoptedAndRaisesOnResize) {
    Widget()->resize(500, 150); // as when the user drags the frame
    EXPECT_EQ(Form1->ClientWidth(), 500);
    EXPECT_EQ(Form1->ClientHeight(), 150);
    EXPECT_EQ(resizes_, std::vector<QSize>{QSize(500, 150)});
}

TEST_F(FormWindowTest, LeftAndTopPlaceTheOuterCorner) {
    Form1->SetLeft(300);
    Form1->SetTop(-20);
    EXPECT_EQ(Form1->Left(), 300);
    EXPECT_EQ(Form1->Top(), -20);
    Settle();
    EXPECT_EQ(Widget()->frameGeometry().topLeft(), QPoint(300, -20));
    EXPECT_TRUE(resizes_.empty());
}

TEST_F(FormWindowTest, TheFrameSwitchKeepsTheOuterRectangleWithoutHidingTheWindow) {
    const QSize outer(Form1->Width(), Form1->Height());
    const QSize client(Form1->ClientWidth(), Form1->ClientHeight());
    ASSERT_NE(outer, client) << "the window should have a frame to switch";

    Form1->SetBorderStyle(bsNone);
    EXPECT_EQ(Form1->BorderStyle(), bsNone);
    EXPECT_EQ(QSize(Form1->ClientWidth(), Form1->ClientHeight()), outer);
    EXPECT_EQ(resizes_, std::vector<QSize>{outer});
    Settle();
    EXPECT_TRUE(Widget()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Widget()->frameGeometry(), QRect(QPoint(185, 105), outer));
    EXPECT_EQ(Form1->ButtonAgain->Handle()->geometry(), QRect(10, 176, 50, 20));

    Form1->SetBorderStyle(bsSizeable);
    EXPECT_EQ(QSize(Form1->ClientWidth(), Form1->ClientHeight()), client);
    Settle();
    EXPECT_FALSE(Widget()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Widget()->frameGeometry().topLeft(), QPoint(185, 105));
    EXPECT_EQ(Widget()->size(), client);
    EXPECT_EQ(hides_.Hides, 0) << "the window was unmapped";
    EXPECT_TRUE(Widget()->isVisible());
}

TEST_F(FormWindowTest, ClosingTheMainWindowEndsTheEventLoop) {
    QTimer::singleShot(0, [] { Form1->Close(); });
    // A safety net, not the test. It dies with the test: left running, it would end some later
    // test's event loop, such as the one of an exception box.
    QTimer safetyNet;
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    safetyNet.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(Widget()->isVisible());
}

} // namespace

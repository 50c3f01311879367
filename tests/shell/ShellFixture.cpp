#include "ShellFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <limits>
#include <utility>

struct TBoxCloser::TState {
    QTimer Timer;
};

TBoxCloser::TBoxCloser() : state_(std::make_unique<TState>()) {
    state_->Timer.setInterval(10);
    QObject::connect(&state_->Timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        TBoxSeen seen;
        seen.Shown = true;
        seen.Title = box->windowTitle();
        seen.Text = box->text();
        seen.Critical = box->icon() == QMessageBox::Critical;
        for (QAbstractButton* button : box->buttons()) {
            seen.Buttons << button->text().remove(QLatin1Char('&'));
        }
        seen.ApplicationModal = box->windowModality() == Qt::ApplicationModal;
        seen_.push_back(seen);
        box->button(QMessageBox::Ok)->click();
    });
    state_->Timer.start();
}

TBoxCloser::~TBoxCloser() = default;

void ShellTest::SetUp() {
    static char name[] = "velmora";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<TApplication>(1, argv);
    application_->Initialize();
    application_->SetTitle("Velmora");
    application_->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Widget()));
    Settle();
}

void ShellTest::TearDown() {
    application_.reset();
    EXPECT_EQ(Form1, nullptr) << "the global outlived its window";
}

QWindow* ShellTest::Window() const {
    return Widget()->windowHandle();
}

void ShellTest::Click(QPoint at, Qt::MouseButton button) {
    WaitForPlacement();
    QTest::mouseClick(Window(), button, Qt::NoModifier, at);
}

void ShellTest::Press(QPoint at, Qt::MouseButton button) {
    WaitForPlacement();
    QTest::mousePress(Window(), button, Qt::NoModifier, at);
}

void ShellTest::Move(QPoint at) {
    WaitForPlacement();
    QTest::mouseMove(Window(), at);
}

void ShellTest::Release(QPoint at, Qt::MouseButton button) {
    WaitForPlacement();
    QTest::mouseRelease(Window(), button, Qt::NoModifier, at);
}

void ShellTest::DoubleClick(QPoint at) {
    WaitForPlacement();
    QTest::mouseDClick(Window(), Qt::LeftButton, Qt::NoModifier, at);
}

void ShellTest::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(Window(), key, modifiers);
}

// QTest finds the screen position of a client point from where Qt believes the window is,
// whereas the window system would measure it from where the window really is. Once the window
// system has carried out the program's last move the two agree.
void ShellTest::WaitForPlacement() const {
    const auto placed = [this] {
        return Window()->framePosition() == QPoint(Form1->Left(), Form1->Top());
    };
    if (!QTest::qWaitFor(placed)) {
        ADD_FAILURE() << "the window stands at (" << Window()->framePosition().x() << ", "
                      << Window()->framePosition().y() << "), the program put it at ("
                      << Form1->Left() << ", " << Form1->Top() << ")";
    }
}

QPoint ShellTest::CentreOf(const TControl& control) {
    return QPoint(control.Left() + control.Width() / 2, control.Top() + control.Height() / 2);
}

QPoint ShellTest::CardCentre(int column, int row) {
    return Layout::CardCentre(column, row);
}

namespace {

// Counts every event delivered in the application while it lives, except its own marker and
// timer ticks, which come by the clock and not because anything is left to do.
class TEventCounter : public QObject {
public:
    TEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~TEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Delivered = 0;
    bool MarkerSeen = false;

    static constexpr QEvent::Type Marker = QEvent::User;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == this && event->type() == Marker) {
            MarkerSeen = true;
            return true;
        }
        if (event->type() != QEvent::Timer) {
            ++Delivered;
        }
        return false;
    }
};

} // namespace

// Posted events run in order of priority, then of posting; a marker posted at the lowest priority
// therefore arrives only after everything queued before it, low-priority repaints included. A
// round in which nothing but the marker arrived leaves the queue empty.
void ShellTest::Settle() {
    constexpr int maxRounds = 1000;
    for (int round = 0; round < maxRounds; ++round) {
        TEventCounter counter;
        QCoreApplication::postEvent(&counter, new QEvent(TEventCounter::Marker),
                                    std::numeric_limits<int>::min());
        while (!counter.MarkerSeen) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (counter.Delivered == 0) {
            return;
        }
    }
    ADD_FAILURE() << "events kept coming for " << maxRounds << " rounds";
}

QImage ShellTest::Screen() const {
    return Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void SpyOnClicks(const std::function<void(const TButton&)>& seen) {
    for (TButton* button : Form1->TabOrderList()) {
        button->OnClick = [seen, button, original = button->OnClick](TObject* sender) {
            seen(*button);
            if (original) {
                original(sender);
            }
        };
    }
}

QRegion CardRepaint(const QWidget& window, const QRect& card) {
    const qreal scale = window.devicePixelRatio();
    if (scale == qFloor(scale)) {
        return card;
    }
    TImage& board = *Form1->Image3;
    const TBitmap& picture = board.Picture().Bitmap();
    const QRect shown(board.Left(), board.Top(), std::min(board.Width(), picture.Width()),
                      std::min(board.Height(), picture.Height()));
    return card.adjusted(-1, -1, 1, 1) & shown;
}

// On a scaled screen one pixel of ours covers scale x scale device pixels. Those wholly inside it
// must all agree, whatever the edges show: the board's pixels are never blended inside. At a
// scale where a pixel holds no whole device pixel (some do at 1.25) there is nothing to read.
TPixel ScreenPixel(const QImage& image, int x, int y) {
    const qreal scale = image.devicePixelRatio();
    const auto inside = [scale](int logical) {
        // Rounded first: 3 * 1.5 must not come out a hair above 4.5.
        constexpr qreal slack = 1e-9;
        return std::pair{qCeil(logical * scale - slack), qFloor((logical + 1) * scale + slack)};
    };
    const auto [left, right] = inside(x);
    const auto [top, bottom] = inside(y);
    if (left >= right || top >= bottom) {
        return BlendedPixel;
    }
    const TPixel pixel = image.pixel(left, top) & 0x00FFFFFF;
    for (int deviceY = top; deviceY < bottom; ++deviceY) {
        for (int deviceX = left; deviceX < right; ++deviceX) {
            if ((image.pixel(deviceX, deviceY) & 0x00FFFFFF) != pixel) {
                return BlendedPixel;
            }
        }
    }
    return pixel;
}

::testing::AssertionResult SameRect(const QImage& screen, QPoint at, const TBitmap& sheet,
                                    const TRect& from, bool inverted) {
    for (int y = 0; y < from.Height(); ++y) {
        for (int x = 0; x < from.Width(); ++x) {
            TPixel want = sheet.Pixel(from.Left + x, from.Top + y);
            if (inverted) {
                want = ~want & 0x00FFFFFF;
            }
            const TPixel got = ScreenPixel(screen, at.x() + x, at.y() + y);
            if (got != want) {
                return ::testing::AssertionFailure()
                       << "screen (" << at.x() + x << ", " << at.y() + y << ") is " << std::hex
                       << got << ", expected " << want << std::dec << " from sheet ("
                       << from.Left + x << ", " << from.Top + y << ")"
                       << (inverted ? " inverted" : "");
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The yardstick for the program's start-up: a bare Qt Widgets window with the same visible
// controls at the same places (five push buttons and the 468 x 196 board picture) and none of the
// program's own layers. It starts where the program starts and shows the same board pixels, so a
// watcher can time both to their first complete paint in the same way.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>
#include <array>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));

    const QImage sheet(":/cards.bmp");
    if (sheet.isNull()) {
        std::fputs("startup_baseline: the embedded card sheet did not load\n", stderr);
        return 1;
    }

    QWidget window;
    window.setWindowTitle("Velmora baseline");
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    auto* board = new QLabel(&window);
    board->setPixmap(QPixmap::fromImage(sheet.copy(0, 0, 468, 196)));
    board->setGeometry(70, 1, 468, 196);

    const std::array captions{"Invert", "Turn", "Show", "Colaps", "Again"};
    for (int k = 0; k < static_cast<int>(captions.size()); ++k) {
        auto* button = new QPushButton(captions[k], &window);
        button->setGeometry(10, k * 44, 50, 20);
    }

    window.resize(548, 198);
    window.move(185, 105);
    window.show();
    return QApplication::exec();
}

#pragma once

#include <QWidget>

class TForm;

// The form's top-level window. It is also the client surface: it paints the form's colour and
// its graphic controls and hands mouse, key and window events to the form. The buttons are its
// child widgets, above everything it paints.
class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm& form);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TForm& form_;
};

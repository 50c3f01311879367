#pragma once

#include <QWidget>

class TClientSurface;

// What the form's window hands on to the form: the window system's input and news about the
// window itself.
class TWindowEvents {
public:
    virtual void MouseEvent(QMouseEvent& event) = 0;
    // Returns whether the form took the key; the window passes on the others.
    virtual bool KeyPressed(const QKeyEvent& event) = 0;
    // The window's client area now has this size.
    virtual void WindowResized(int width, int height) = 0;
    // A modal window now holds the input, and has let it go.
    virtual void WindowBlocked() = 0;
    virtual void WindowUnblocked() = 0;
    // Qt has put the window on another screen.
    virtual void WindowScreenChanged() = 0;
    virtual void WindowClosed() = 0;

protected:
    ~TWindowEvents() = default;
};

// The form's top-level window. It shows the client surface - the form's colour and its drawn
// controls - and hands mouse, key and window events to the form. The buttons are its child
// widgets, above everything it paints.
class TFormWindow : public QWidget {
public:
    TFormWindow(TWindowEvents& events, const TClientSurface& client);

    const TClientSurface& Client() const { return client_; }
    // Lets the native window go, hidden; the next show() creates a new one, and with it a new
    // QWindow.
    void DestroyNativeWindow() { destroy(); }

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
    TWindowEvents& events_;
    const TClientSurface& client_;
};

#include "platform/windowsystem/X11WindowSystem.h"
#include "platform/windowsystem/XcbConnection.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The actions and the source of a _NET_WM_MOVERESIZE request, as EWMH numbers them.
constexpr std::uint32_t MoveAction = 8;
constexpr std::uint32_t LeftButton = 1;
constexpr std::uint32_t FromApplication = 1;

// XWayland from 23.1 on says what it is by an extension of its own.
bool HasXWaylandExtension(xcb_connection_t& connection) {
    const char name[] = "XWAYLAND";
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(&connection, sizeof name - 1, name);
    const TXcbReply<xcb_query_extension_reply_t> reply(
        xcb_query_extension_reply(&connection, cookie, nullptr), &std::free);
    return reply && reply->present != 0;
}

// Older ones say it only by the names of their screens' outputs (XWAYLAND0, ...), which Qt
// reads from the server.
bool HasXWaylandOutput() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
        return screen->name().startsWith(QLatin1String("XWAYLAND"));
    });
}

} // namespace

bool X11ServerIsXWayland() {
    xcb_connection_t* connection = XcbConnection();
    return connection != nullptr && (HasXWaylandExtension(*connection) || HasXWaylandOutput());
}

bool X11WindowManagerMove(QWindow& window, QPoint from) {
    xcb_connection_t* connection = XcbConnection();
    if (connection == nullptr) {
        return false;
    }
    const xcb_window_t root = XcbRootWindow(*connection);
    const xcb_atom_t moveResize = XcbAtom(*connection, "_NET_WM_MOVERESIZE", false);
    if (root == XCB_WINDOW_NONE || moveResize == XCB_ATOM_NONE) {
        return false;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = moveResize;
    message.data.data32[0] = static_cast<std::uint32_t>(from.x());
    message.data.data32[1] = static_cast<std::uint32_t>(from.y());
    message.data.data32[2] = MoveAction;
    message.data.data32[3] = LeftButton;
    message.data.data32[4] = FromApplication;
    // The press grabbed the pointer for the program; the window manager needs it now.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

std::optional<QPoint> X11PointerPosition() {
    xcb_connection_t* connection = XcbConnection();
    if (connection == nullptr) {
        return std::nullopt;
    }
    const xcb_window_t root = XcbRootWindow(*connection);
    if (root == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    const TXcbReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr),
        &std::free);
    if (!reply || reply->same_screen == 0) {
        return std::nullopt;
    }
    return QPoint(reply->root_x, reply->root_y);
}

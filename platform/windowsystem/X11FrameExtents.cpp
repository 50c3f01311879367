/*
 * Asks the X server what the window manager says about frames: whether it reports them at all,
 * from a list on the root window, and what margins one window has, from a property on that window.
 * Both questions borrow Qt's connection and wait for the server's reply. Nothing is cached, so a
 * later call sees a window manager that has since changed.
 */
#include "platform/windowsystem/X11WindowSystem.h"
#include "platform/windowsystem/XcbConnection.h"

#include <QWindow>
#include <cstdint>

namespace {

// Whether the window manager lists _NET_FRAME_EXTENTS among what it supports: it then says
// what frame it puts around each window, and so which frame it has, whenever it changes.
bool WindowManagerReportsFrames(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t supported = XcbAtom(*connection, "_NET_SUPPORTED", true);
    const xcb_atom_t extents = XcbAtom(*connection, "_NET_FRAME_EXTENTS", true);
    // An atom nobody has interned cannot name a property or stand in the list, so there is nothing
    // to read.
    if (supported == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) {
        return false;
    }
    // Far more atoms than any window manager lists.
    constexpr std::uint32_t maxAtoms = 4096;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, maxAtoms);
    const TXcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == extents) {
            return true;
        }
    }
    return false;
}

} // namespace

bool X11FramesOnlyWhenMapped() {
    xcb_connection_t* connection = XcbConnection();
    if (connection == nullptr) {
        return false;
    }
    const xcb_window_t root = XcbRootWindow(*connection);
    // Without a root window the answer is false, but an unreadable list counts as no reports and
    // gives true.
    return root != XCB_WINDOW_NONE && !WindowManagerReportsFrames(connection, root);
}

std::optional<QMargins> X11FrameExtents(const QWindow& window) {
    xcb_connection_t* connection = XcbConnection();
    if (connection == nullptr) {
        return std::nullopt;
    }
    const xcb_atom_t extents = XcbAtom(*connection, "_NET_FRAME_EXTENTS", true);
    if (extents == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, static_cast<xcb_window_t>(window.winId()), extents, XCB_ATOM_CARDINAL, 0, 4);
    const TXcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A property that is not set comes back with another type. Exactly 16 bytes, four values of 32
    // bits, make the reads up to values[3] valid.
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    // QMargins takes top before right, so 1, 2, 30, 4 becomes QMargins(1, 30, 2, 4).
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]),
                    static_cast<int>(values[1]), static_cast<int>(values[3]));
}

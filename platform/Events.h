#pragma once

#include <cstdint>
#include <functional>

// The root of everything that can send an event: the form and its components.
class TObject {
public:
    virtual ~TObject() = default;
};

enum TMouseButton : std::int32_t { mbLeft, mbRight, mbMiddle };

// The modifier keys and mouse buttons held when an event happened.
enum TShiftStateFlag : std::uint32_t {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
    // Not a key or button: the release ends a press that was cut short (a modal box opened,
    // the pointer was taken away) and was never really let go where it says.
    ssCancelled = 1u << 7,
};

class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr explicit TShiftState(std::uint32_t flags) : flags_(flags) {}
    constexpr bool Contains(TShiftStateFlag flag) const { return (flags_ & flag) != 0; }
    constexpr std::uint32_t Flags() const { return flags_; }
    constexpr bool operator==(const TShiftState&) const = default;

private:
    std::uint32_t flags_ = 0;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

// The keys a drawn control with the focus is told of; any other key passes it by.
enum TVirtualKey : std::uint16_t {
    vkNone = 0, // a handler sets the key to this once it has dealt with it
    vkReturn = 0x0D,
    vkSpace = 0x20,
    vkEnd = 0x23,
    vkHome = 0x24,
    vkLeft = 0x25,
    vkUp = 0x26,
    vkRight = 0x27,
    vkDown = 0x28,
};

// A key pressed while the control has the focus. A handler that deals with the key sets it to
// vkNone; a key left as it was goes on to the form (Enter then clicks the default button).
using TKeyEvent = std::function<void(TObject* sender, TVirtualKey& key, TShiftState shift)>;

// The mouse events of whatever the mouse can reach: the form itself and its drawn controls.
struct TMouseHandlers {
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
};

#pragma once

#include <optional>
#include <span>
#include <string_view>

// What a form definition may say: the component classes, the properties of each, the kind of
// value each property takes and, for the kinds that take names, which names. Standard C++
// only, so that the definition can be read and checked without any window system.

enum class TClassId { Form, Image, Shape, Button };

enum class TValueKind {
    Integer, // -11
    Boolean, // True, False
    String,  // "Velmora"
    Choice,  // one name out of Choices: bsNone, clOlive
    Set,     // [biSystemMenu, biMinimize], [] - names out of Choices
    Handler, // the name of a handler of the form class: FormCreate
    File,    // file "assets/cards.picture", relative to the definition's folder
};

// The signatures an event handler can have.
enum class TEventKind { None, Notify, Mouse, MouseMove };

enum class TPropertyId {
    Left,
    Top,
    Width,
    Height,
    ClientWidth,
    ClientHeight,
    Visible,
    Caption,
    Color,
    BorderIcons,
    BorderStyle,
    FontCharset,
    FontColor,
    FontHeight,
    FontName,
    FontStyle,
    OldCreateOrder,
    PixelsPerInch,
    TextHeight,
    OnCreate,
    OnResize,
    OnMouseDown,
    OnMouseMove,
    OnMouseUp,
    OnClick,
    AutoSize,
    PictureData,
    BrushColor,
    PenColor,
    Default,
    TabOrder,
};

struct TPropertySchema {
    std::string_view Name;
    TPropertyId Id;
    TValueKind Kind;
    std::span<const std::string_view> Choices; // Choice and Set
    TEventKind Event = TEventKind::None;       // Handler
};

// The class of a control, by its name in the definition (TImage, TShape, TButton).
std::optional<TClassId> FindControlClass(std::string_view className);
std::string_view ClassDisplayName(TClassId id);
// nullptr when the class has no such property.
const TPropertySchema* FindProperty(TClassId id, std::string_view name);

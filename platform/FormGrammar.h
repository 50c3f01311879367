#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What a form definition may say: the control classes and, one entry each, the properties:
// which classes take it, the kind of value and the names or range it allows. Only words and
// numbers: how a property is set on a window is the builder's (FormAppliers.h), so that the
// reader needs nothing of Qt.

// The classes a control may be of, one row each: ROW(Image) stands for the class TImage, named
// so in the definition and in the program. The class's id, its lookup by name, the list that
// an unknown class's message gives and the builder's creation of it all come from this list;
// a new class needs its row here, its creation (FormBuilder.cpp) and its appliers.
#define VELMORA_CONTROL_CLASSES(ROW)                                                               \
    ROW(Image)                                                                                     \
    ROW(Shape)                                                                                     \
    ROW(Button)

#define VELMORA_CLASS_ID(name) name,
enum class TClassId : std::uint8_t { Form, VELMORA_CONTROL_CLASSES(VELMORA_CLASS_ID) };
#undef VELMORA_CLASS_ID

struct TControlClass {
    TClassId Id;
    std::string_view Name; // as the definition names it: TImage
};

#define VELMORA_CLASS_ROW(name) TControlClass{TClassId::name, "T" #name},
inline constexpr TControlClass ControlClasses[] = {VELMORA_CONTROL_CLASSES(VELMORA_CLASS_ROW)};
#undef VELMORA_CLASS_ROW

enum class TValueKind {
    Integer, // -11
    Boolean, // True, False
    String,  // "Velmora"
    Choice,  // one name out of Choices: bsNone, clOlive
    Set,     // [biSystemMenu, biMinimize], [] - names out of Choices
    Handler, // the name of a handler of the form class: FormCreate
    File,    // file "assets/cards.picture", relative to the definition's folder
};

// The values an Integer or Boolean (False 0, True 1) property accepts, and what to say about
// one outside them; "{}" in Refusal stands for the value.
struct TValueRange {
    std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    std::string_view Refusal;
};

struct TPropertySchema {
    std::string_view Name;
    unsigned Classes; // bits of ClassBit
    TValueKind Kind;
    std::span<const std::string_view> Choices = {}; // Choice and Set
    std::optional<TValueRange> Range = {};          // Integer and Boolean
};

constexpr unsigned ClassBit(TClassId id) {
    return 1u << static_cast<unsigned>(id);
}

// The class of a control, by its name in the definition (TImage, TShape, TButton).
std::optional<TClassId> FindControlClass(std::string_view className);
// The control classes' names for a message: "TImage, TShape and TButton".
std::string ControlClassList();
// nullptr when the class has no such property.
const TPropertySchema* FindProperty(TClassId id, std::string_view name);
// Every property the definition knows, in the order of the table.
std::span<const TPropertySchema> FormProperties();

#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

// What a form definition may say: the component classes and, one entry each, the properties:
// which classes take it, the kind of value, the names or range it allows and how it is applied.

class TComponent;
class TFormBuilder;
struct TPropertyDefinition;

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

// The values an Integer or Boolean (False 0, True 1) property accepts, and what to say about
// one outside them; "{}" in Refusal stands for the value.
struct TValueRange {
    std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    std::string_view Refusal;
};

// Sets the property on a component of one of its classes; the builder supplies handlers and files.
using TApplyProperty = void (*)(TComponent& target, const TPropertyDefinition& property,
                                const TFormBuilder& builder);

struct TPropertySchema {
    std::string_view Name;
    unsigned Classes; // bits of ClassBit
    TValueKind Kind;
    std::span<const std::string_view> Choices = {}; // Choice and Set
    std::optional<TValueRange> Range = {};          // Integer and Boolean
    TApplyProperty Apply = nullptr;                 // nullptr: checked, nothing to set
};

constexpr unsigned ClassBit(TClassId id) {
    return 1u << static_cast<unsigned>(id);
}

// The class of a control, by its name in the definition (TImage, TShape, TButton).
std::optional<TClassId> FindControlClass(std::string_view className);
// nullptr when the class has no such property.
const TPropertySchema* FindProperty(TClassId id, std::string_view name);

/*
 * Holds the vocabulary of form definitions as one constant table, and answers lookups in it. A
 * property entry carries a bit mask of the classes that take it, so one row can serve several
 * classes and a lookup needs both the class and the name. The reader uses the kind and the choices
 * to parse a value; the range is only stored here and is enforced when the form is built. The
 * table lives as long as the program, so pointers to its entries can be kept in a definition.
 */
#include "platform/FormGrammar.h"

#include "platform/Color.h"

#include <array>

namespace {

using K = TValueKind;

// Each mask has one bit, placed by the class's position in TClassId: Form is 1, Image 2, Shape 4
// and Button 8. Masks are joined with |, so OnGraphic is 6.
constexpr unsigned OnForm = ClassBit(TClassId::Form);
constexpr unsigned OnImage = ClassBit(TClassId::Image);
constexpr unsigned OnShape = ClassBit(TClassId::Shape);
constexpr unsigned OnButton = ClassBit(TClassId::Button);
constexpr unsigned OnGraphic = OnImage | OnShape;

// Starts from the form's bit because ControlClasses lists controls only. Looping over that list
// means a class added to it takes the common properties, such as Left and Visible, with no change
// here. With the present three controls the result is 1 + 2 + 4 + 8 = 15.
constexpr unsigned OnAnyClass() {
    unsigned classes = OnForm;
    for (const TControlClass& control : ControlClasses) {
        classes |= ClassBit(control.Id);
    }
    return classes;
}
constexpr unsigned OnAny = OnAnyClass();

// The table keeps only spans of these name lists, so they must have static storage, as they do at
// namespace scope. Names are matched exactly, including case.
constexpr std::array<std::string_view, 3> BorderIcons = {"biSystemMenu", "biMinimize",
                                                         "biMaximize"};
constexpr std::array<std::string_view, 2> BorderStyles = {"bsNone", "bsSizeable"};
constexpr std::array<std::string_view, 2> Charsets = {"DEFAULT_CHARSET", "ANSI_CHARSET"};
constexpr std::array<std::string_view, 4> FontStyles = {"fsBold", "fsItalic", "fsUnderline",
                                                        "fsStrikeOut"};

// One entry a property; a name may have one entry for each set of classes.
constexpr TPropertySchema Properties[] = {
    {.Name = "Left", .Classes = OnAny, .Kind = K::Integer},
    {.Name = "Top", .Classes = OnAny, .Kind = K::Integer},
    {.Name = "Width", .Classes = OnAny, .Kind = K::Integer},
    {.Name = "Height", .Classes = OnAny, .Kind = K::Integer},
    {.Name = "Visible", .Classes = OnAny, .Kind = K::Boolean},
    {.Name = "ClientWidth", .Classes = OnForm, .Kind = K::Integer},
    {.Name = "ClientHeight", .Classes = OnForm, .Kind = K::Integer},
    {.Name = "Caption", .Classes = OnForm | OnButton, .Kind = K::String},
    {.Name = "Color", .Classes = OnForm, .Kind = K::Choice, .Choices = ColorNames},
    {.Name = "BorderIcons", .Classes = OnForm, .Kind = K::Set, .Choices = BorderIcons},
    {.Name = "BorderStyle", .Classes = OnForm, .Kind = K::Choice, .Choices = BorderStyles},
    {.Name = "Font.Color", .Classes = OnForm, .Kind = K::Choice, .Choices = ColorNames},
    {.Name = "Font.Height",
     .Classes = OnForm,
     .Kind = K::Integer,
     .Range = TValueRange{.Max = 0,
                          .Refusal = "a positive height ({}) is not supported; give the "
                                     "character height as a negative number of pixels"}},
    {.Name = "Font.Name", .Classes = OnForm, .Kind = K::String},
    {.Name = "Font.Style", .Classes = OnForm, .Kind = K::Set, .Choices = FontStyles},
    // The next four are written into every form definition, so they must be read; each is
    // only checked against what the program does anyway.
    // Qt draws every caption in Unicode: the character set has nothing left to choose.
    {.Name = "Font.Charset", .Classes = OnForm, .Kind = K::Choice, .Choices = Charsets},
    {.Name = "OldCreateOrder",
     .Classes = OnForm,
     .Kind = K::Boolean,
     .Range = TValueRange{.Max = 0,
                          .Refusal = "True is not supported: the create event always runs once "
                                     "the whole form has been constructed"}},
    // Qt's logical pixels are 96 to the inch, so a 96-inch layout needs no scaling.
    {.Name = "PixelsPerInch",
     .Classes = OnForm,
     .Kind = K::Integer,
     .Range = TValueRange{.Min = 96,
                          .Max = 96,
                          .Refusal = "{} is not supported; layouts are made at 96 pixels per "
                                     "inch"}},
    {.Name = "TextHeight",
     .Classes = OnForm,
     .Kind = K::Integer,
     .Range = TValueRange{.Min = 0, .Refusal = "a negative text height is meaningless"}},
    {.Name = "OnCreate", .Classes = OnForm, .Kind = K::Handler},
    {.Name = "OnResize", .Classes = OnForm, .Kind = K::Handler},
    {.Name = "OnMouseDown", .Classes = OnForm | OnGraphic, .Kind = K::Handler},
    {.Name = "OnMouseMove", .Classes = OnForm | OnGraphic, .Kind = K::Handler},
    {.Name = "OnMouseUp", .Classes = OnForm | OnGraphic, .Kind = K::Handler},
    {.Name = "AutoSize", .Classes = OnImage, .Kind = K::Boolean},
    {.Name = "Picture.Data", .Classes = OnImage, .Kind = K::File},
    {.Name = "Brush.Color", .Classes = OnShape, .Kind = K::Choice, .Choices = ColorNames},
    {.Name = "Pen.Color", .Classes = OnShape, .Kind = K::Choice, .Choices = ColorNames},
    {.Name = "Default", .Classes = OnButton, .Kind = K::Boolean},
    {.Name = "TabOrder", .Classes = OnButton, .Kind = K::Integer},
    {.Name = "OnClick", .Classes = OnButton, .Kind = K::Handler},
};

} // namespace

// The name is compared with its leading T, so "TImage" is found and "Image" is not. The form's own
// class is not in the list and gives nullopt.
std::optional<TClassId> FindControlClass(std::string_view className) {
    for (const TControlClass& control : ControlClasses) {
        if (control.Name == className) {
            return control.Id;
        }
    }
    return std::nullopt;
}

std::string ControlClassList() {
    std::string list;
    for (std::size_t i = 0; i < std::size(ControlClasses); ++i) {
        if (i > 0) {
            // The last name is joined by "and", the ones between by commas: with three classes, i
            // = 1 adds ", " and i = 2 adds " and ". A single class would get no separator.
            list += i + 1 == std::size(ControlClasses) ? " and " : ", ";
        }
        list += ControlClasses[i].Name;
    }
    return list;
}

// Returns the address of the table entry itself, not of a copy. The reader relies on this when it
// compares addresses to find a property that is set twice.
const TPropertySchema* FindProperty(TClassId id, std::string_view name) {
    for (const TPropertySchema& entry : Properties) {
        // Both tests are needed: "Caption" exists for the form and buttons, with mask 1 | 8 = 9,
        // so for an image 9 & 2 is 0 and the search goes on. The first entry that fits wins, so
        // entries of the same name should not share a class.
        if (entry.Name == name && (entry.Classes & ClassBit(id)) != 0) {
            return &entry;
        }
    }
    return nullptr;
}

// The span views the table itself, so its entries have the same addresses that FindProperty
// returns.
std::span<const TPropertySchema> FormProperties() {
    return Properties;
}

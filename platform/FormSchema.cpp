/*
 * Holds the table of properties a form definition may set, and the lookups into it.
 * FindControlClass turns a control's class name into a TClassId, and FindProperty picks the entry
 * for that class and property name. The entry tells which values are allowed and carries an Apply
 * that casts the component and calls its setter. Apply takes the value as already checked against
 * Kind, Choices and Range, and repeats none of those checks.
 */
#include "platform/FormSchema.h"

#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/CustomForm.h"
#include "platform/FormBuilder.h"
#include "platform/Image.h"
#include "platform/Shape.h"
#include "raster/Bitmap.h"

#include <algorithm>
#include <array>

namespace {

using K = TValueKind;
using D = const TPropertyDefinition&;
using B = const TFormBuilder&;

// Each class has a bit of its own, by its place in TClassId, so that one number can hold several:
// Form is 1, Image 2, Shape 4 and Button 8.
constexpr unsigned OnForm = ClassBit(TClassId::Form);
constexpr unsigned OnImage = ClassBit(TClassId::Image);
constexpr unsigned OnShape = ClassBit(TClassId::Shape);
constexpr unsigned OnButton = ClassBit(TClassId::Button);
// OnGraphic comes to 2 | 4 = 6 and OnAny to 1 | 6 | 8 = 15. A class added to TClassId gets none of
// the shared properties until its bit is joined in here.
constexpr unsigned OnGraphic = OnImage | OnShape;
constexpr unsigned OnAny = OnForm | OnGraphic | OnButton;

// The order matters: a name's place is its bit in Flags, so biSystemMenu is 1, biMinimize 2 and
// biMaximize 4. Moving a name changes the number that SetBorderIcons receives.
constexpr std::array<std::string_view, 3> BorderIcons = {"biSystemMenu", "biMinimize",
                                                         "biMaximize"};
constexpr std::array<std::string_view, 2> BorderStyles = {"bsNone", "bsSizeable"};
constexpr std::array<std::string_view, 2> Charsets = {"DEFAULT_CHARSET", "ANSI_CHARSET"};
// Read as bits too: fsBold 1, fsItalic 2, fsUnderline 4 and fsStrikeOut 8, joined in the font's
// Style.
constexpr std::array<std::string_view, 4> FontStyles = {"fsBold", "fsItalic", "fsUnderline",
                                                        "fsStrikeOut"};

// The cast is checked at run time, so an entry whose Classes admit a component that its Apply
// cannot handle ends in an exception, not in a call on the wrong type.
template <class TTarget> TTarget& As(TComponent& component) {
    auto* target = dynamic_cast<TTarget*>(&component);
    if (target == nullptr) {
        throw Exception("the property does not apply to this component");
    }
    return *target;
}

// Runs `set` on the form, or on the component as a TOther when it is a control.
template <class TOther, class TSet> void OnFormOr(TComponent& component, TSet set) {
    // `set` is a generic lambda, compiled once for TCustomForm and once for TOther, so both need
    // the member it uses under the same name. Whatever is not a form must be a TOther, or As
    // throws.
    if (auto* form = dynamic_cast<TCustomForm*>(&component)) {
        set(*form);
    } else {
        set(As<TOther>(component));
    }
}

// Changes one part of the form's font and keeps the rest, by reading the whole font, editing it
// and writing it back. The Font entries can therefore come in any order, each building on what the
// earlier ones set.
template <class TEdit> void EditFont(TComponent& component, TEdit edit) {
    TCustomForm& form = As<TCustomForm>(component);
    // This is a copy: the form sees the edit only once SetFont is called.
    TFont font = form.Font();
    edit(font);
    form.SetFont(font);
}

// The bit of each chosen name, by its place among the property's choices.
std::uint32_t Flags(D property) {
    // The names come from the property's own schema entry, so the same code serves BorderIcons and
    // Font.Style; Schema must point to an entry.
    const std::span<const std::string_view> names = property.Schema->Choices;
    std::uint32_t flags = 0;
    for (const std::string& item : property.Value.Items) {
        // The index of the match becomes the bit number, which relies on each item being one of
        // the choices.
        const auto found = std::find(names.begin(), names.end(), item);
        // [biSystemMenu, biMaximize] gives 1 | 4 = 5. A name given twice sets the same bit again,
        // and [] leaves 0.
        flags |= 1u << (found - names.begin());
    }
    return flags;
}

// One entry a property; a name may have one entry for each set of classes.
constexpr TPropertySchema Properties[] = {
    {.Name = "Left",
     .Classes = OnAny,
     .Kind = K::Integer,
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TControl>(c, [&](auto& t) { t.SetLeft(p.Value.Integer); }); }},
    {.Name = "Top",
     .Classes = OnAny,
     .Kind = K::Integer,
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TControl>(c, [&](auto& t) { t.SetTop(p.Value.Integer); }); }},
    {.Name = "Width",
     .Classes = OnAny,
     .Kind = K::Integer,
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TControl>(c, [&](auto& t) { t.SetWidth(p.Value.Integer); }); }},
    {.Name = "Height",
     .Classes = OnAny,
     .Kind = K::Integer,
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TControl>(c, [&](auto& t) { t.SetHeight(p.Value.Integer); }); }},
    {.Name = "Visible",
     .Classes = OnAny,
     .Kind = K::Boolean,
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TControl>(c, [&](auto& t) { t.SetVisible(p.Value.Boolean); }); }},
    {.Name = "ClientWidth",
     .Classes = OnForm,
     .Kind = K::Integer,
     .Apply = [](TComponent& c, D p, B) { As<TCustomForm>(c).SetClientWidth(p.Value.Integer); }},
    {.Name = "ClientHeight",
     .Classes = OnForm,
     .Kind = K::Integer,
     .Apply = [](TComponent& c, D p, B) { As<TCustomForm>(c).SetClientHeight(p.Value.Integer); }},
    {.Name = "Caption",
     .Classes = OnForm | OnButton,
     .Kind = K::String,
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TButton>(c, [&](auto& t) { t.SetCaption(p.Value.Text); }); }},
    {.Name = "Color",
     .Classes = OnForm,
     .Kind = K::Choice,
     .Choices = ColorNames,
     .Apply = [](TComponent& c, D p,
                 B) { As<TCustomForm>(c).SetColor(ColorByName(p.Value.Text)); }},
    {.Name = "BorderIcons",
     .Classes = OnForm,
     .Kind = K::Set,
     .Choices = BorderIcons,
     .Apply = [](TComponent& c, D p, B) { As<TCustomForm>(c).SetBorderIcons(Flags(p)); }},
    {.Name = "BorderStyle",
     .Classes = OnForm,
     .Kind = K::Choice,
     .Choices = BorderStyles,
     .Apply =
         [](TComponent& c, D p, B) {
             // One comparison is enough while BorderStyles holds two names; a third added there
             // would be applied as bsSizeable until it is told apart here.
             As<TCustomForm>(c).SetBorderStyle(p.Value.Text == "bsNone" ? bsNone : bsSizeable);
         }},
    {.Name = "Font.Color",
     .Classes = OnForm,
     .Kind = K::Choice,
     .Choices = ColorNames,
     .Apply = [](TComponent& c, D p,
                 B) { EditFont(c, [&](TFont& font) { font.Color = ColorByName(p.Value.Text); }); }},
    {.Name = "Font.Height",
     .Classes = OnForm,
     .Kind = K::Integer,
     .Range = TValueRange{.Max = 0,
                          .Refusal = "a positive height ({}) is not supported; give the "
                                     "character height as a negative number of pixels"},
     .Apply = [](TComponent& c, D p,
                 B) { EditFont(c, [&](TFont& font) { font.Height = p.Value.Integer; }); }},
    {.Name = "Font.Name",
     .Classes = OnForm,
     .Kind = K::String,
     .Apply = [](TComponent& c, D p,
                 B) { EditFont(c, [&](TFont& font) { font.Name = p.Value.Text; }); }},
    {.Name = "Font.Style",
     .Classes = OnForm,
     .Kind = K::Set,
     .Choices = FontStyles,
     .Apply = [](TComponent& c, D p,
                 B) { EditFont(c, [&](TFont& font) { font.Style = Flags(p); }); }},
    // The next four are written into every form definition, so they must be read; each is
    // only checked against what the program does anyway, and has nothing to set.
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
    {.Name = "OnCreate",
     .Classes = OnForm,
     .Kind = K::Handler,
     .Apply = [](TComponent& c, D p,
                 B b) { As<TCustomForm>(c).OnCreate = b.Handler<TNotifyEvent>(p); }},
    {.Name = "OnResize",
     .Classes = OnForm,
     .Kind = K::Handler,
     .Apply = [](TComponent& c, D p,
                 B b) { As<TCustomForm>(c).OnResize = b.Handler<TNotifyEvent>(p); }},
    {.Name = "OnMouseDown",
     .Classes = OnForm | OnGraphic,
     .Kind = K::Handler,
     .Apply =
         [](TComponent& c, D p, B b) {
             // Classes leave buttons out, so a component that is not the form is an image or a
             // shape here, and one cast to TGraphicControl covers both.
             OnFormOr<TGraphicControl>(
                 c, [&](auto& t) { t.OnMouseDown = b.template Handler<TMouseEvent>(p); });
         }},
    {.Name = "OnMouseMove",
     .Classes = OnForm | OnGraphic,
     .Kind = K::Handler,
     .Apply =
         [](TComponent& c, D p, B b) {
             // The type asked of Handler has to fit the field it is assigned to: moves use
             // TMouseMoveEvent, while press and release share TMouseEvent.
             OnFormOr<TGraphicControl>(
                 c, [&](auto& t) { t.OnMouseMove = b.template Handler<TMouseMoveEvent>(p); });
         }},
    {.Name = "OnMouseUp",
     .Classes = OnForm | OnGraphic,
     .Kind = K::Handler,
     .Apply =
         [](TComponent& c, D p, B b) {
             OnFormOr<TGraphicControl>(
                 c, [&](auto& t) { t.OnMouseUp = b.template Handler<TMouseEvent>(p); });
         }},
    {.Name = "AutoSize",
     .Classes = OnImage,
     .Kind = K::Boolean,
     .Apply = [](TComponent& c, D p, B) { As<TImage>(c).SetAutoSize(p.Value.Boolean); }},
    {.Name = "Picture.Data",
     .Classes = OnImage,
     .Kind = K::File,
     .Apply = [](TComponent& c, D p,
                 B b) { As<TImage>(c).Picture().SetBitmap(b.Picture(p.Value.Text)); }},
    {.Name = "Brush.Color",
     .Classes = OnShape,
     .Kind = K::Choice,
     .Choices = ColorNames,
     .Apply = [](TComponent& c, D p,
                 B) { As<TShape>(c).SetBrushColor(ColorByName(p.Value.Text)); }},
    {.Name = "Pen.Color",
     .Classes = OnShape,
     .Kind = K::Choice,
     .Choices = ColorNames,
     .Apply = [](TComponent& c, D p, B) { As<TShape>(c).SetPenColor(ColorByName(p.Value.Text)); }},
    {.Name = "Default",
     .Classes = OnButton,
     .Kind = K::Boolean,
     .Apply = [](TComponent& c, D p, B) { As<TButton>(c).SetDefault(p.Value.Boolean); }},
    {.Name = "TabOrder",
     .Classes = OnButton,
     .Kind = K::Integer,
     .Apply = [](TComponent& c, D p, B) { As<TButton>(c).SetTabOrder(p.Value.Integer); }},
    {.Name = "OnClick",
     .Classes = OnButton,
     .Kind = K::Handler,
     .Apply = [](TComponent& c, D p, B b) { As<TButton>(c).OnClick = b.Handler<TNotifyEvent>(p); }},
};

} // namespace

// Matches exactly, upper and lower case included; any other name gives nullopt. The form is not
// among them, since its class is the program's own, such as TForm1, and has no fixed name to
// compare with. A new kind of control needs a branch here besides its TClassId.
std::optional<TClassId> FindControlClass(std::string_view className) {
    if (className == "TImage") {
        return TClassId::Image;
    }
    if (className == "TShape") {
        return TClassId::Shape;
    }
    if (className == "TButton") {
        return TClassId::Button;
    }
    return std::nullopt;
}

// Searches in table order and returns the first entry that fits. The entry lives in a constant
// table, so the pointer stays valid for the whole run and can be kept.
const TPropertySchema* FindProperty(TClassId id, std::string_view name) {
    for (const TPropertySchema& entry : Properties) {
        // A name found for another class does not end the search, because a later entry may hold
        // the same name for this one. "Caption" asked for an image meets Classes 9 (form and
        // button), 9 & 2 is 0, and the loop runs on to nullptr.
        if (entry.Name == name && (entry.Classes & ClassBit(id)) != 0) {
            return &entry;
        }
    }
    return nullptr;
}

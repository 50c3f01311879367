#include "platform/FormAppliers.h"

#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/CustomForm.h"
#include "platform/FormBindings.h"
#include "platform/Image.h"
#include "platform/Shape.h"
#include "raster/Bitmap.h"

#include <algorithm>

namespace {

using D = const TPropertyDefinition&;
using B = const TFormBindings&;

template <class TTarget> TTarget& As(TComponent& component) {
    auto* target = dynamic_cast<TTarget*>(&component);
    if (target == nullptr) {
        throw Exception("the property does not apply to this component");
    }
    return *target;
}

// Runs `set` on the form, or on the component as a TOther when it is a control.
template <class TOther, class TSet> void OnFormOr(TComponent& component, TSet set) {
    if (auto* form = dynamic_cast<TCustomForm*>(&component)) {
        set(*form);
    } else {
        set(As<TOther>(component));
    }
}

template <class TEdit> void EditFont(TComponent& component, TEdit edit) {
    TCustomForm& form = As<TCustomForm>(component);
    TFont font = form.Font();
    edit(font);
    form.SetFont(font);
}

// The bit of each chosen name, by its place among the property's choices.
std::uint32_t Flags(D property) {
    const std::span<const std::string_view> names = property.Schema->Choices;
    std::uint32_t flags = 0;
    for (const std::string& item : property.Value.Items) {
        const auto found = std::find(names.begin(), names.end(), item);
        flags |= 1u << (found - names.begin());
    }
    return flags;
}

// One entry a property name of the grammar (FormGrammar.cpp); a name the grammar gives to
// several sets of classes has one entry that serves them all.
constexpr TPropertyApplier Appliers[] = {
    {.Name = "Left",
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TControl>(c, [&](auto& t) { t.SetLeft(p.Value.Integer); }); }},
    {.Name = "Top",
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TControl>(c, [&](auto& t) { t.SetTop(p.Value.Integer); }); }},
    {.Name = "Width",
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TControl>(c, [&](auto& t) { t.SetWidth(p.Value.Integer); }); }},
    {.Name = "Height",
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TControl>(c, [&](auto& t) { t.SetHeight(p.Value.Integer); }); }},
    {.Name = "Visible",
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TControl>(c, [&](auto& t) { t.SetVisible(p.Value.Boolean); }); }},
    {.Name = "ClientWidth",
     .Apply = [](TComponent& c, D p, B) { As<TCustomForm>(c).SetClientWidth(p.Value.Integer); }},
    {.Name = "ClientHeight",
     .Apply = [](TComponent& c, D p, B) { As<TCustomForm>(c).SetClientHeight(p.Value.Integer); }},
    {.Name = "Caption",
     .Apply = [](TComponent& c, D p,
                 B) { OnFormOr<TButton>(c, [&](auto& t) { t.SetCaption(p.Value.Text); }); }},
    {.Name = "Color",
     .Apply = [](TComponent& c, D p,
                 B) { As<TCustomForm>(c).SetColor(ColorByName(p.Value.Text)); }},
    {.Name = "BorderIcons",
     .Apply = [](TComponent& c, D p, B) { As<TCustomForm>(c).SetBorderIcons(Flags(p)); }},
    {.Name = "BorderStyle",
     .Apply =
         [](TComponent& c, D p, B) {
             As<TCustomForm>(c).SetBorderStyle(p.Value.Text == "bsNone" ? bsNone : bsSizeable);
         }},
    {.Name = "Font.Color",
     .Apply = [](TComponent& c, D p,
                 B) { EditFont(c, [&](TFont& font) { font.Color = ColorByName(p.Value.Text); }); }},
    {.Name = "Font.Height",
     .Apply = [](TComponent& c, D p,
                 B) { EditFont(c, [&](TFont& font) { font.Height = p.Value.Integer; }); }},
    {.Name = "Font.Name",
     .Apply = [](TComponent& c, D p,
                 B) { EditFont(c, [&](TFont& font) { font.Name = p.Value.Text; }); }},
    {.Name = "Font.Style",
     .Apply = [](TComponent& c, D p,
                 B) { EditFont(c, [&](TFont& font) { font.Style = Flags(p); }); }},
    // Only checked against what the program does anyway, by the grammar's range or choices:
    // these have nothing to set.
    // Qt draws every caption in Unicode: the character set has nothing left to choose.
    {.Name = "Font.Charset", .Apply = nullptr},
    // The create event always runs once the whole form has been constructed.
    {.Name = "OldCreateOrder", .Apply = nullptr},
    // Qt's logical pixels are 96 to the inch, so a 96-inch layout needs no scaling.
    {.Name = "PixelsPerInch", .Apply = nullptr},
    // Text is measured from the font: the stored text height is not used.
    {.Name = "TextHeight", .Apply = nullptr},
    {.Name = "OnCreate",
     .Apply = [](TComponent& c, D p,
                 B b) { As<TCustomForm>(c).OnCreate = b.Handler<TNotifyEvent>(p); }},
    {.Name = "OnResize",
     .Apply = [](TComponent& c, D p,
                 B b) { As<TCustomForm>(c).OnResize = b.Handler<TNotifyEvent>(p); }},
    {.Name = "OnMouseDown",
     .Apply =
         [](TComponent& c, D p, B b) {
             OnFormOr<TGraphicControl>(
                 c, [&](auto& t) { t.OnMouseDown = b.template Handler<TMouseEvent>(p); });
         }},
    {.Name = "OnMouseMove",
     .Apply =
         [](TComponent& c, D p, B b) {
             OnFormOr<TGraphicControl>(
                 c, [&](auto& t) { t.OnMouseMove = b.template Handler<TMouseMoveEvent>(p); });
         }},
    {.Name = "OnMouseUp",
     .Apply =
         [](TComponent& c, D p, B b) {
             OnFormOr<TGraphicControl>(
                 c, [&](auto& t) { t.OnMouseUp = b.template Handler<TMouseEvent>(p); });
         }},
    {.Name = "AutoSize",
     .Apply = [](TComponent& c, D p, B) { As<TImage>(c).SetAutoSize(p.Value.Boolean); }},
    {.Name = "Picture.Data",
     .Apply = [](TComponent& c, D p,
                 B b) { As<TImage>(c).Picture().SetBitmap(b.Picture(p.Value.Text)); }},
    {.Name = "Brush.Color",
     .Apply = [](TComponent& c, D p,
                 B) { As<TShape>(c).SetBrushColor(ColorByName(p.Value.Text)); }},
    {.Name = "Pen.Color",
     .Apply = [](TComponent& c, D p, B) { As<TShape>(c).SetPenColor(ColorByName(p.Value.Text)); }},
    {.Name = "Default",
     .Apply = [](TComponent& c, D p, B) { As<TButton>(c).SetDefault(p.Value.Boolean); }},
    {.Name = "TabOrder",
     .Apply = [](TComponent& c, D p, B) { As<TButton>(c).SetTabOrder(p.Value.Integer); }},
    {.Name = "OnClick",
     .Apply = [](TComponent& c, D p, B b) { As<TButton>(c).OnClick = b.Handler<TNotifyEvent>(p); }},
};

} // namespace

const TPropertyApplier* FindApplier(std::string_view propertyName) {
    for (const TPropertyApplier& entry : Appliers) {
        if (entry.Name == propertyName) {
            return &entry;
        }
    }
    return nullptr;
}

std::span<const TPropertyApplier> PropertyAppliers() {
    return Appliers;
}

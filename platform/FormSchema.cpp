#include "platform/FormSchema.h"

#include "platform/Color.h"

#include <array>

namespace {

using K = TValueKind;
using P = TPropertyId;
using E = TEventKind;

constexpr std::array<std::string_view, 3> BorderIcons = {"biSystemMenu", "biMinimize",
                                                         "biMaximize"};
constexpr std::array<std::string_view, 2> BorderStyles = {"bsNone", "bsSizeable"};
constexpr std::array<std::string_view, 2> Charsets = {"DEFAULT_CHARSET", "ANSI_CHARSET"};
constexpr std::array<std::string_view, 4> FontStyles = {"fsBold", "fsItalic", "fsUnderline",
                                                        "fsStrikeOut"};

constexpr TPropertySchema Bounds[] = {
    {"Left", P::Left, K::Integer, {}},       {"Top", P::Top, K::Integer, {}},
    {"Width", P::Width, K::Integer, {}},     {"Height", P::Height, K::Integer, {}},
    {"Visible", P::Visible, K::Boolean, {}},
};

constexpr TPropertySchema MouseEvents[] = {
    {"OnMouseDown", P::OnMouseDown, K::Handler, {}, E::Mouse},
    {"OnMouseMove", P::OnMouseMove, K::Handler, {}, E::MouseMove},
    {"OnMouseUp", P::OnMouseUp, K::Handler, {}, E::Mouse},
};

constexpr TPropertySchema FormOnly[] = {
    {"ClientWidth", P::ClientWidth, K::Integer, {}},
    {"ClientHeight", P::ClientHeight, K::Integer, {}},
    {"Caption", P::Caption, K::String, {}},
    {"Color", P::Color, K::Choice, ColorNames},
    {"BorderIcons", P::BorderIcons, K::Set, BorderIcons},
    {"BorderStyle", P::BorderStyle, K::Choice, BorderStyles},
    {"Font.Charset", P::FontCharset, K::Choice, Charsets},
    {"Font.Color", P::FontColor, K::Choice, ColorNames},
    {"Font.Height", P::FontHeight, K::Integer, {}},
    {"Font.Name", P::FontName, K::String, {}},
    {"Font.Style", P::FontStyle, K::Set, FontStyles},
    {"OldCreateOrder", P::OldCreateOrder, K::Boolean, {}},
    {"PixelsPerInch", P::PixelsPerInch, K::Integer, {}},
    {"TextHeight", P::TextHeight, K::Integer, {}},
    {"OnCreate", P::OnCreate, K::Handler, {}, E::Notify},
    {"OnResize", P::OnResize, K::Handler, {}, E::Notify},
};

constexpr TPropertySchema ImageOnly[] = {
    {"AutoSize", P::AutoSize, K::Boolean, {}},
    {"Picture.Data", P::PictureData, K::File, {}},
};

constexpr TPropertySchema ShapeOnly[] = {
    {"Brush.Color", P::BrushColor, K::Choice, ColorNames},
    {"Pen.Color", P::PenColor, K::Choice, ColorNames},
};

constexpr TPropertySchema ButtonOnly[] = {
    {"Caption", P::Caption, K::String, {}},
    {"Default", P::Default, K::Boolean, {}},
    {"TabOrder", P::TabOrder, K::Integer, {}},
    {"OnClick", P::OnClick, K::Handler, {}, E::Notify},
};

const TPropertySchema* FindIn(std::span<const TPropertySchema> table, std::string_view name) {
    for (const TPropertySchema& entry : table) {
        if (entry.Name == name) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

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

std::string_view ClassDisplayName(TClassId id) {
    switch (id) {
    case TClassId::Form:
        return "form";
    case TClassId::Image:
        return "TImage";
    case TClassId::Shape:
        return "TShape";
    case TClassId::Button:
        return "TButton";
    }
    return "?";
}

const TPropertySchema* FindProperty(TClassId id, std::string_view name) {
    if (const TPropertySchema* common = FindIn(Bounds, name)) {
        return common;
    }
    switch (id) {
    case TClassId::Form:
        if (const TPropertySchema* found = FindIn(FormOnly, name)) {
            return found;
        }
        return FindIn(MouseEvents, name);
    case TClassId::Image:
        if (const TPropertySchema* found = FindIn(ImageOnly, name)) {
            return found;
        }
        return FindIn(MouseEvents, name);
    case TClassId::Shape:
        if (const TPropertySchema* found = FindIn(ShapeOnly, name)) {
            return found;
        }
        return FindIn(MouseEvents, name);
    case TClassId::Button:
        return FindIn(ButtonOnly, name);
    }
    return nullptr;
}

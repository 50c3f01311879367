#include "platform/FormLoader.h"

#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/FileRead.h"
#include "platform/Form.h"
#include "platform/FormReader.h"
#include "platform/FormResources.h"
#include "platform/Image.h"
#include "platform/PictureData.h"
#include "platform/Shape.h"
#include "raster/Bitmap.h"
#include "raster/Exception.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace {

// Far beyond the program's own files, and small enough to read whole.
constexpr qint64 MaxDefinitionBytes = 1024 * 1024;
constexpr qint64 MaxPictureFileBytes = 32 * 1024 * 1024;

class TFormBuilder {
public:
    TFormBuilder(TForm& form, const THandlerLookup& handlers, const QDir& folder,
                 const std::string& source)
        : form_(form), handlers_(handlers), folder_(folder), source_(source) {}

    void Build(const TFormDefinition& definition, std::string_view className) {
        if (definition.Form.ClassName != className) {
            Fail(definition.Form.Line, "the form is of class \"" + definition.Form.ClassName +
                                           "\", but \"" + std::string(className) +
                                           "\" is being created");
        }
        form_.SetName(definition.Form.Name);
        ApplyAll(form_, definition.Form);
        for (const TComponentDefinition& control : definition.Controls) {
            ApplyAll(Create(control), control);
        }
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw Exception(source_ + ", line " + std::to_string(line) + ": " + what);
    }

    TComponent& Create(const TComponentDefinition& control) {
        switch (control.Class) {
        case TClassId::Image:
            return form_.AddControl<TImage>(control.Name);
        case TClassId::Shape:
            return form_.AddControl<TShape>(control.Name);
        case TClassId::Button:
            return form_.AddControl<TButton>(control.Name);
        case TClassId::Form:
            break;
        }
        Fail(control.Line, "a form cannot be a control of a form");
    }

    void ApplyAll(TComponent& component, const TComponentDefinition& definition) {
        for (const TPropertyDefinition& property : definition.Properties) {
            try {
                Apply(component, property);
            } catch (const Exception& error) {
                Fail(property.Line, definition.Name + "." + std::string(property.Schema->Name) +
                                        ": " + error.what());
            }
        }
    }

    template <class TTarget> static TTarget& As(TComponent& component) {
        auto* target = dynamic_cast<TTarget*>(&component);
        if (target == nullptr) {
            throw Exception("the property does not apply to this component");
        }
        return *target;
    }

    static std::uint32_t Flags(const std::vector<std::string>& items,
                               std::span<const std::string_view> names) {
        std::uint32_t flags = 0;
        for (const std::string& item : items) {
            const auto found = std::find(names.begin(), names.end(), item);
            flags |= 1u << (found - names.begin());
        }
        return flags;
    }

    template <class TEvent> TEvent Handler(const TPropertyDefinition& property) const {
        const std::string& name = property.Value.Text;
        const std::optional<TBoundHandler> bound = handlers_(name);
        if (!bound) {
            throw Exception("unknown handler \"" + name + "\"");
        }
        if (const auto* event = std::get_if<TEvent>(&*bound)) {
            return *event;
        }
        throw Exception("the handler \"" + name + "\" does not take the arguments of " +
                        std::string(property.Schema->Name));
    }

    std::unique_ptr<TBitmap> Picture(const std::string& relativePath) const {
        const QString path = folder_.filePath(QString::fromStdString(relativePath));
        const QByteArray bytes =
            ReadCappedFile(path, MaxPictureFileBytes, "the picture \"" + relativePath + "\"");
        return ReadPictureData(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())));
    }

    void Apply(TComponent& component, const TPropertyDefinition& property) {
        const TPropertyValue& value = property.Value;
        auto* form = dynamic_cast<TForm*>(&component);
        switch (property.Schema->Id) {
        case TPropertyId::Left:
            form ? form->SetLeft(value.Integer) : As<TControl>(component).SetLeft(value.Integer);
            break;
        case TPropertyId::Top:
            form ? form->SetTop(value.Integer) : As<TControl>(component).SetTop(value.Integer);
            break;
        case TPropertyId::Width:
            form ? form->SetWidth(value.Integer) : As<TControl>(component).SetWidth(value.Integer);
            break;
        case TPropertyId::Height:
            form ? form->SetHeight(value.Integer)
                 : As<TControl>(component).SetHeight(value.Integer);
            break;
        case TPropertyId::ClientWidth:
            As<TForm>(component).SetClientWidth(value.Integer);
            break;
        case TPropertyId::ClientHeight:
            As<TForm>(component).SetClientHeight(value.Integer);
            break;
        case TPropertyId::Visible:
            form ? form->SetVisible(value.Boolean)
                 : As<TControl>(component).SetVisible(value.Boolean);
            break;
        case TPropertyId::Caption:
            form ? form->SetCaption(value.Text) : As<TButton>(component).SetCaption(value.Text);
            break;
        case TPropertyId::Color:
            As<TForm>(component).SetColor(ColorByName(value.Text));
            break;
        case TPropertyId::BorderIcons:
            As<TForm>(component).SetBorderIcons(Flags(value.Items, property.Schema->Choices));
            break;
        case TPropertyId::BorderStyle:
            As<TForm>(component).SetBorderStyle(value.Text == "bsNone" ? bsNone : bsSizeable);
            break;
        case TPropertyId::FontCharset:
            // Qt draws every caption in Unicode; the character set has nothing left to choose.
            As<TForm>(component);
            break;
        case TPropertyId::FontColor: {
            TForm& target = As<TForm>(component);
            TFont font = target.Font();
            font.Color = ColorByName(value.Text);
            target.SetFont(font);
            break;
        }
        case TPropertyId::FontHeight: {
            if (value.Integer > 0) {
                throw Exception("a positive height (" + std::to_string(value.Integer) +
                                ") is not supported; give the character height as a negative "
                                "number of pixels");
            }
            TForm& target = As<TForm>(component);
            TFont font = target.Font();
            font.Height = value.Integer;
            target.SetFont(font);
            break;
        }
        case TPropertyId::FontName: {
            TForm& target = As<TForm>(component);
            TFont font = target.Font();
            font.Name = value.Text;
            target.SetFont(font);
            break;
        }
        case TPropertyId::FontStyle: {
            TForm& target = As<TForm>(component);
            TFont font = target.Font();
            font.Style = Flags(value.Items, property.Schema->Choices);
            target.SetFont(font);
            break;
        }
        case TPropertyId::OldCreateOrder:
            As<TForm>(component);
            if (value.Boolean) {
                throw Exception("True is not supported: the create event always runs once the "
                                "whole form has been constructed");
            }
            break;
        case TPropertyId::PixelsPerInch:
            As<TForm>(component);
            // Qt's logical pixels are 96 to the inch, so a 96-inch layout needs no scaling.
            if (value.Integer != 96) {
                throw Exception(std::to_string(value.Integer) +
                                " is not supported; layouts are made at 96 pixels per inch");
            }
            break;
        case TPropertyId::TextHeight:
            As<TForm>(component);
            if (value.Integer < 0) {
                throw Exception("a negative text height is meaningless");
            }
            break;
        case TPropertyId::OnCreate:
            As<TForm>(component).OnCreate = Handler<TNotifyEvent>(property);
            break;
        case TPropertyId::OnResize:
            As<TForm>(component).OnResize = Handler<TNotifyEvent>(property);
            break;
        case TPropertyId::OnMouseDown:
            (form ? form->OnMouseDown : As<TGraphicControl>(component).OnMouseDown) =
                Handler<TMouseEvent>(property);
            break;
        case TPropertyId::OnMouseMove:
            (form ? form->OnMouseMove : As<TGraphicControl>(component).OnMouseMove) =
                Handler<TMouseMoveEvent>(property);
            break;
        case TPropertyId::OnMouseUp:
            (form ? form->OnMouseUp : As<TGraphicControl>(component).OnMouseUp) =
                Handler<TMouseEvent>(property);
            break;
        case TPropertyId::OnClick:
            As<TButton>(component).OnClick = Handler<TNotifyEvent>(property);
            break;
        case TPropertyId::AutoSize:
            As<TImage>(component).SetAutoSize(value.Boolean);
            break;
        case TPropertyId::PictureData:
            As<TImage>(component).Picture().SetBitmap(Picture(value.Text));
            break;
        case TPropertyId::BrushColor:
            As<TShape>(component).SetBrushColor(ColorByName(value.Text));
            break;
        case TPropertyId::PenColor:
            As<TShape>(component).SetPenColor(ColorByName(value.Text));
            break;
        case TPropertyId::Default:
            As<TButton>(component).SetDefault(value.Boolean);
            break;
        case TPropertyId::TabOrder:
            As<TButton>(component).SetTabOrder(value.Integer);
            break;
        }
    }

    TForm& form_;
    const THandlerLookup& handlers_;
    QDir folder_;
    const std::string& source_;
};

} // namespace

void BuildForm(TForm& form, const TFormDefinition& definition, std::string_view className,
               const THandlerLookup& handlers, const QDir& folder, const std::string& source) {
    TFormBuilder(form, handlers, folder, source).Build(definition, className);
}

void LoadFormDefinition(TForm& form, std::string_view className, const THandlerLookup& handlers) {
    const QString path = FormDefinitionPath(className);
    const std::string source = "Form definition of " + std::string(className);
    const QByteArray text = ReadCappedFile(path, MaxDefinitionBytes, source);
    const TFormDefinition definition =
        ReadFormDefinition(std::string_view(text.constData(), text.size()), source);
    BuildForm(form, definition, className, handlers, QFileInfo(path).dir(), source);
}

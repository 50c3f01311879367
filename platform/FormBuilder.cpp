#include "platform/FormBuilder.h"

#include "platform/Button.h"
#include "platform/CustomForm.h"
#include "platform/FileRead.h"
#include "platform/Image.h"
#include "platform/PictureData.h"
#include "platform/Shape.h"
#include "raster/Bitmap.h"

namespace {

// Far beyond the program's own pictures, and small enough to read whole.
constexpr qint64 MaxPictureFileBytes = 32 * 1024 * 1024;

void CheckRange(const TPropertySchema& schema, const TPropertyValue& value) {
    const std::int32_t number = schema.Kind == TValueKind::Boolean ? value.Boolean : value.Integer;
    if (number >= schema.Range->Min && number <= schema.Range->Max) {
        return;
    }
    std::string refusal(schema.Range->Refusal);
    if (const std::size_t at = refusal.find("{}"); at != std::string::npos) {
        refusal.replace(at, 2, std::to_string(number));
    }
    throw Exception(refusal);
}

} // namespace

void TFormBuilder::Build(const TFormDefinition& definition, std::string_view className) {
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

std::unique_ptr<TBitmap> TFormBuilder::Picture(const std::string& relativePath) const {
    const QString path = folder_.filePath(QString::fromStdString(relativePath));
    const QByteArray bytes =
        ReadCappedFile(path, MaxPictureFileBytes, "the picture \"" + relativePath + "\"");
    return ReadPictureData(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())));
}

void TFormBuilder::Fail(int line, const std::string& what) const {
    throw Exception(source_ + ", line " + std::to_string(line) + ": " + what);
}

TComponent& TFormBuilder::Create(const TComponentDefinition& control) {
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

void TFormBuilder::ApplyAll(TComponent& component, const TComponentDefinition& definition) {
    for (const TPropertyDefinition& property : definition.Properties) {
        const TPropertySchema& schema = *property.Schema;
        try {
            if (schema.Range) {
                CheckRange(schema, property.Value);
            }
            if (schema.Apply != nullptr) {
                schema.Apply(component, property, *this);
            }
        } catch (const Exception& error) {
            Fail(property.Line,
                 definition.Name + "." + std::string(schema.Name) + ": " + error.what());
        }
    }
}

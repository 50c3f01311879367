// Feeds arbitrary text to the form definition reader alone: no Qt, no window. Refusing the text
// with our Exception is the only allowed failure; a definition that is accepted describes a
// form whose every control is of a known class, and whose every property belongs to its
// component's class and carries a value of the property's kind, out of its allowed names.
#include "platform/FormReader.h"
#include "raster/Exception.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool IsChoice(const TPropertySchema& schema, std::string_view name) {
    return std::find(schema.Choices.begin(), schema.Choices.end(), name) != schema.Choices.end();
}

void CheckComponent(const TComponentDefinition& component, int lineCount) {
    Check(!component.Name.empty() && !component.ClassName.empty());
    Check(component.Line >= 1 && component.Line <= lineCount);
    for (const TPropertyDefinition& property : component.Properties) {
        Check(property.Schema != nullptr);
        const TPropertySchema& schema = *property.Schema;
        Check(FindProperty(component.Class, schema.Name) == &schema);
        Check(property.Value.Kind == schema.Kind);
        Check(property.Line > component.Line && property.Line <= lineCount);
        if (schema.Kind == TValueKind::Choice) {
            Check(IsChoice(schema, property.Value.Text));
        }
        for (const std::string& item : property.Value.Items) {
            Check(schema.Kind == TValueKind::Set && IsChoice(schema, item));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const TFormDefinition definition = ReadFormDefinition(text, "fuzz.form");
        const int lineCount = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        Check(definition.Form.Class == TClassId::Form);
        CheckComponent(definition.Form, lineCount);
        for (const TComponentDefinition& control : definition.Controls) {
            Check(control.Class != TClassId::Form);
            Check(FindControlClass(control.ClassName) == control.Class);
            CheckComponent(control, lineCount);
        }
    } catch (const Exception&) {
    }
    return 0;
}

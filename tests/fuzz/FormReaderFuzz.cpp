// Feeds arbitrary text to the form definition reader. Refusing it with our Exception is the
// only allowed failure; a definition that is accepted describes a form whose every property
// belongs to its component's class and carries a value of the property's kind.
#include "platform/FormReader.h"
#include "raster/Exception.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void CheckComponent(const TComponentDefinition& component, int lineCount) {
    Check(!component.Name.empty() && !component.ClassName.empty());
    Check(component.Line >= 1 && component.Line <= lineCount);
    for (const TPropertyDefinition& property : component.Properties) {
        Check(property.Schema != nullptr);
        Check(FindProperty(component.Class, property.Schema->Name) == property.Schema);
        Check(property.Value.Kind == property.Schema->Kind);
        Check(property.Line > component.Line && property.Line <= lineCount);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const TFormDefinition definition = ReadFormDefinition(text, "fuzz.form");
        int lineCount = 1;
        for (char c : text) {
            lineCount += c == '\n' ? 1 : 0;
        }
        Check(definition.Form.Class == TClassId::Form);
        CheckComponent(definition.Form, lineCount);
        for (const TComponentDefinition& control : definition.Controls) {
            Check(control.Class != TClassId::Form);
            CheckComponent(control, lineCount);
        }
    } catch (const Exception&) {
    }
    return 0;
}

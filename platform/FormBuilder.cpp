/*
 * Carries a checked definition over to a live form. Build sets up the form itself first, then
 * creates each control and applies its properties before going on to the next. Failures below
 * ApplyAll carry only a reason; ApplyAll catches them and adds the source, line, component and
 * property.
 */
#include "platform/FormBuilder.h"

#include "platform/Button.h"
#include "platform/CustomForm.h"
#include "platform/FormAppliers.h"
#include "platform/Image.h"
#include "platform/Shape.h"
#include "raster/Exception.h"

namespace {

// Needs schema.Range to be set. A Boolean is compared as 0 or 1, so a range with Max 0 accepts
// False only.
void CheckRange(const TPropertySchema& schema, const TPropertyValue& value) {
    const std::int32_t number = schema.Kind == TValueKind::Boolean ? value.Boolean : value.Integer;
    if (number >= schema.Range->Min && number <= schema.Range->Max) {
        return;
    }
    std::string refusal(schema.Range->Refusal);
    // Only the first "{}" is filled in, and a refusal without one is used as it stands: 120 for
    // PixelsPerInch gives "120 is not supported; ...".
    if (const std::size_t at = refusal.find("{}"); at != std::string::npos) {
        refusal.replace(at, 2, std::to_string(number));
    }
    throw Exception(refusal);
}

} // namespace

void TFormBuilder::Build(const TFormDefinition& definition, std::string_view className) {
    // Compared before anything is set, so a definition of the wrong class leaves the form
    // untouched.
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

void TFormBuilder::Fail(int line, const std::string& what) const {
    throw Exception(source_ + ", line " + std::to_string(line) + ": " + what);
}

TComponent& TFormBuilder::Create(const TComponentDefinition& control) {
// One case a class of the grammar's list of control classes: the class of its name.
#define VELMORA_CREATE_CONTROL(name)                                                               \
    case TClassId::name:                                                                           \
        return form_.AddControl<T##name>(control.Name);
    switch (control.Class) {
        VELMORA_CONTROL_CLASSES(VELMORA_CREATE_CONTROL)
    case TClassId::Form:
        break;
    }
#undef VELMORA_CREATE_CONTROL
    // Reached for a control whose Class is still the default, Form; the reader itself takes
    // control classes only from the grammar's list.
    Fail(control.Line, "a form cannot be a control of a form");
}

void TFormBuilder::ApplyAll(TComponent& component, const TComponentDefinition& definition) {
    for (const TPropertyDefinition& property : definition.Properties) {
        const TPropertySchema& schema = *property.Schema;
        try {
            // The range is checked before the applier runs, so a refused value never reaches the
            // component.
            if (schema.Range) {
                CheckRange(schema, property.Value);
            }
            const TPropertyApplier* applier = FindApplier(schema.Name);
            if (applier == nullptr) {
                throw Exception("the program has no way to set this property");
            }
            // An applier without a function marks a property that is accepted and checked but sets
            // nothing.
            if (applier->Apply != nullptr) {
                applier->Apply(component, property, bindings_);
            }
        } catch (const Exception& error) {
            Fail(property.Line,
                 definition.Name + "." + std::string(schema.Name) + ": " + error.what());
        }
    }
}

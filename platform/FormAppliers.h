#pragma once

#include <span>
#include <string_view>

class TComponent;
class TFormBindings;
struct TPropertyDefinition;

// How each property of the grammar (FormGrammar.h) is set on a component of one of its
// classes, handlers and files coming from the bindings.
using TApplyProperty = void (*)(TComponent& target, const TPropertyDefinition& property,
                                const TFormBindings& bindings);

struct TPropertyApplier {
    std::string_view Name;
    TApplyProperty Apply; // nullptr: only checked, nothing to set
};

// nullptr when no applier is written for the property.
const TPropertyApplier* FindApplier(std::string_view propertyName);
// Every applier, in the order of the table.
std::span<const TPropertyApplier> PropertyAppliers();

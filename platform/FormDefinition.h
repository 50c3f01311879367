#pragma once

#include "platform/FormGrammar.h"

#include <cstdint>
#include <string>
#include <vector>

// A form definition as read from its text, checked against the grammar but not yet turned
// into any window: the form, then its controls in stored order, each property with the line
// it came from so that a later failure can still point at it.

struct TPropertyValue {
    TValueKind Kind = TValueKind::Integer;
    std::int32_t Integer = 0;
    bool Boolean = false;
    std::string Text;               // String, Choice, Handler, File
    std::vector<std::string> Items; // Set
};

struct TPropertyDefinition {
    const TPropertySchema* Schema = nullptr;
    TPropertyValue Value;
    int Line = 0;
};

struct TComponentDefinition {
    std::string Name;
    std::string ClassName;
    TClassId Class = TClassId::Form;
    int Line = 0;
    std::vector<TPropertyDefinition> Properties;
};

struct TFormDefinition {
    TComponentDefinition Form;
    std::vector<TComponentDefinition> Controls;
};

#pragma once

#include "platform/FormBindings.h"
#include "platform/FormDefinition.h"
#include "platform/HandlerTable.h"

#include <QDir>
#include <string>
#include <string_view>

class TComponent;
class TCustomForm;

// Turns a definition already read into the form's controls and settings: creates each control
// of its class, and sets each property through its applier (FormAppliers.h).
class TFormBuilder {
public:
    TFormBuilder(TCustomForm& form, const THandlerLookup& handlers, const QDir& folder,
                 const std::string& source)
        : form_(form), bindings_(handlers, folder), source_(source) {}

    void Build(const TFormDefinition& definition, std::string_view className);

private:
    [[noreturn]] void Fail(int line, const std::string& what) const;
    TComponent& Create(const TComponentDefinition& control);
    void ApplyAll(TComponent& component, const TComponentDefinition& definition);

    TCustomForm& form_;
    TFormBindings bindings_;
    const std::string& source_;
};

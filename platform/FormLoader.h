#pragma once

#include "platform/FormDefinition.h"
#include "platform/HandlerTable.h"

#include <QDir>
#include <string>
#include <string_view>

class TCustomForm;

// Reads the definition registered for `className` (FormResources.h) and builds `form` from it.
void LoadFormDefinition(TCustomForm& form, std::string_view className,
                        const THandlerLookup& handlers);

// Builds `form` from a definition already read: the form's own properties, then each control
// in stored order with its properties, in the order they are written. Handlers are bound
// through `handlers`, files read from `folder`. Throws Exception naming `source` and the line.
void BuildForm(TCustomForm& form, const TFormDefinition& definition, std::string_view className,
               const THandlerLookup& handlers, const QDir& folder, const std::string& source);

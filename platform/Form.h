#pragma once

#include "platform/CustomForm.h"
#include "platform/HandlerTable.h"

#include <string_view>

// A form built from the form definition registered for its class (FormResources.h) while it is
// constructed.
class TForm : public TCustomForm {
public:
    // Reads the definition of `className`, creating the controls in stored order, setting
    // their properties and binding the handlers through `handlers`. Throws Exception, naming
    // the line at fault, when the definition cannot be read.
    TForm(std::string_view className, const THandlerLookup& handlers);
};

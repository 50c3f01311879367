/*
 * Loads the definition first, then calls Built on the filled form.
 */
#include "platform/Form.h"

#include "platform/FormLoader.h"

TForm::TForm(std::string_view className, const THandlerLookup& handlers) {
    LoadFormDefinition(*this, className, handlers);
    Built();
}

/*
 * Finds the definition file of a form class, reads it under a size cap, parses it and builds the
 * form. Parsing is complete before the form is touched, so a syntax error leaves it as it was,
 * while an error during building can leave it partly set.
 */
#include "platform/FormLoader.h"

#include "platform/FileRead.h"
#include "platform/FormBuilder.h"
#include "platform/FormReader.h"
#include "platform/FormResources.h"

#include <QFileInfo>

namespace {

// Far beyond the program's own files, and small enough to read whole.
constexpr qint64 MaxDefinitionBytes = 1024 * 1024;

} // namespace

void BuildForm(TCustomForm& form, const TFormDefinition& definition, std::string_view className,
               const THandlerLookup& handlers, const QDir& folder, const std::string& source) {
    // The builder keeps references to the form, handlers and source, so it lives for this one call
    // only.
    TFormBuilder(form, handlers, folder, source).Build(definition, className);
}

void LoadFormDefinition(TCustomForm& form, std::string_view className,
                        const THandlerLookup& handlers) {
    const QString path = FormDefinitionPath(className);
    const std::string source = "Form definition of " + std::string(className);
    const QByteArray text = ReadCappedFile(path, MaxDefinitionBytes, source);
    const TFormDefinition definition =
        ReadFormDefinition(std::string_view(text.constData(), text.size()), source);
    // Pictures are looked up from the folder that holds the definition file.
    BuildForm(form, definition, className, handlers, QFileInfo(path).dir(), source);
}

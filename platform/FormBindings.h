#pragma once

#include "platform/FormDefinition.h"
#include "platform/HandlerTable.h"
#include "raster/Exception.h"

#include <QDir>
#include <memory>
#include <string>

class TBitmap;

// What a definition names outside itself, found for the form being built: its handlers, bound
// to the form by name, and the pictures in files beside the definition.
class TFormBindings {
public:
    TFormBindings(const THandlerLookup& handlers, const QDir& folder)
        : handlers_(handlers), folder_(folder) {}

    // The form's handler the property names, if it has the arguments of TEvent.
    template <class TEvent> TEvent Handler(const TPropertyDefinition& property) const {
        const std::string& name = property.Value.Text;
        const std::optional<TBoundHandler> bound = handlers_(name);
        if (!bound) {
            throw Exception("unknown handler \"" + name + "\"");
        }
        if (const auto* event = std::get_if<TEvent>(&*bound)) {
            return *event;
        }
        throw Exception("the handler \"" + name + "\" does not take the arguments of " +
                        std::string(property.Schema->Name));
    }

    // The picture in the file at `relativePath` from the definition's folder.
    std::unique_ptr<TBitmap> Picture(const std::string& relativePath) const;

private:
    const THandlerLookup& handlers_;
    QDir folder_;
};

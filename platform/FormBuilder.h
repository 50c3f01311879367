#pragma once

#include "platform/FormDefinition.h"
#include "platform/HandlerTable.h"
#include "raster/Exception.h"

#include <QDir>
#include <memory>
#include <string>
#include <string_view>

class TBitmap;
class TCustomForm;

// Turns a definition already read into the form's controls and settings; each property's
// table entry applies it, reaching handlers and files through this builder.
class TFormBuilder {
public:
    TFormBuilder(TCustomForm& form, const THandlerLookup& handlers, const QDir& folder,
                 const std::string& source)
        : form_(form), handlers_(handlers), folder_(folder), source_(source) {}

    void Build(const TFormDefinition& definition, std::string_view className);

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
    [[noreturn]] void Fail(int line, const std::string& what) const;
    TComponent& Create(const TComponentDefinition& control);
    void ApplyAll(TComponent& component, const TComponentDefinition& definition);

    TCustomForm& form_;
    const THandlerLookup& handlers_;
    QDir folder_;
    const std::string& source_;
};

#pragma once

#include "platform/Events.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

// An event handler, bound to its form, of one of the three signatures.
using TBoundHandler = std::variant<TNotifyEvent, TMouseEvent, TMouseMoveEvent>;

// Finds a handler of the form by name; nullopt when the form has none of that name.
using THandlerLookup = std::function<std::optional<TBoundHandler>(std::string_view name)>;

// One entry of the handler table a form class gives the form definition: a name and a method.
template <class TFormClass> struct THandler {
    using TNotifyMethod = void (TFormClass::*)(TObject*);
    using TMouseMethod = void (TFormClass::*)(TObject*, TMouseButton, TShiftState, int, int);
    using TMouseMoveMethod = void (TFormClass::*)(TObject*, TShiftState, int, int);

    std::string_view Name;
    std::variant<TNotifyMethod, TMouseMethod, TMouseMoveMethod> Method;
};

// The lookup for one form object. It only keeps the object's address: the methods are called
// once the object is fully constructed, never while its base reads the definition.
template <class TFormClass>
THandlerLookup BindHandlers(TFormClass* form, std::span<const THandler<TFormClass>> table) {
    return [form, table](std::string_view name) -> std::optional<TBoundHandler> {
        for (const THandler<TFormClass>& entry : table) {
            if (entry.Name != name) {
                continue;
            }
            using H = THandler<TFormClass>;
            if (const auto* notify = std::get_if<typename H::TNotifyMethod>(&entry.Method)) {
                return TBoundHandler{TNotifyEvent(
                    [form, method = *notify](TObject* sender) { (form->*method)(sender); })};
            }
            if (const auto* mouse = std::get_if<typename H::TMouseMethod>(&entry.Method)) {
                return TBoundHandler{
                    TMouseEvent([form, method = *mouse](TObject* sender, TMouseButton button,
                                                        TShiftState shift, int x, int y) {
                        (form->*method)(sender, button, shift, x, y);
                    })};
            }
            const auto move = std::get<typename H::TMouseMoveMethod>(entry.Method);
            return TBoundHandler{TMouseMoveEvent(
                [form, method = move](TObject* sender, TShiftState shift, int x, int y) {
                    (form->*method)(sender, shift, x, y);
                })};
        }
        return std::nullopt;
    };
}

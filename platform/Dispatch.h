#pragma once

#include <exception>
#include <utility>

// Shows a failure that escaped an event handler in the exception box and returns once the
// user has closed it.
void ReportHandlerFailure(const std::exception& error) noexcept;

// Runs one event handler. Our Exception, or any std::exception, that escapes it is shown in
// the exception box and the caller - the event loop, in the end - goes on with the next event:
// nothing may unwind through Qt. Anything else is a fault of the program and ends it.
template <class THandlerCall> void RunHandler(THandlerCall&& call) noexcept {
    try {
        std::forward<THandlerCall>(call)();
    } catch (const std::exception& error) {
        ReportHandlerFailure(error);
    }
}

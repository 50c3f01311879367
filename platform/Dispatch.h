#pragma once

#include <exception>
#include <utility>

// Where a failure that escaped an event handler goes: the application shows it in its exception
// box and returns once the user has closed it.
class TFailureSink {
public:
    virtual void HandlerFailed(const std::exception& error) noexcept = 0;

protected:
    ~TFailureSink() = default;
};

// Sends handler failures to `sink` from now on; null sends them to standard error.
void SetFailureSink(TFailureSink* sink) noexcept;
// Hands a failure to the sink, or writes it to standard error while there is none.
void ReportHandlerFailure(const std::exception& error) noexcept;

// Runs one event handler. Our Exception, or any std::exception, that escapes it is reported
// and the caller - the event loop, in the end - goes on with the next event: nothing may unwind
// through Qt. Anything else is a fault of the program and ends it.
template <class THandlerCall> void RunHandler(THandlerCall&& call) noexcept {
    try {
        std::forward<THandlerCall>(call)();
    } catch (const std::exception& error) {
        ReportHandlerFailure(error);
    }
}

/*
 * Passes a failure that escaped an event handler to one sink shared by the whole program, which is
 * not owned here, or to standard error.
 */
#include "platform/Dispatch.h"

#include <cstdio>

namespace {

TFailureSink* Sink = nullptr;

} // namespace

void SetFailureSink(TFailureSink* sink) noexcept {
    Sink = sink;
}

void ReportHandlerFailure(const std::exception& error) noexcept {
    if (Sink != nullptr) {
        Sink->HandlerFailed(error);
    } else {
        std::fprintf(stderr, "%s\n", error.what());
    }
}

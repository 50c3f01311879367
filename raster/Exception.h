#pragma once

#include <stdexcept>
#include <string>

// The one exception type of the program. The widget layer catches it around every
// event handler and at start-up and shows its message in the exception box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

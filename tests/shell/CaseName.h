#pragma once

#include <cctype>
#include <string>

// A table case's name as gtest takes it in a test's name: letters and digits, the rest '_'.
inline std::string CaseName(std::string name) {
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// The name generator of a table whose cases have a Name.
struct TNamedCase {
    template <class TInfo> std::string operator()(const TInfo& info) const {
        return CaseName(info.param.Name);
    }
};

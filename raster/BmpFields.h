#pragma once

#include "raster/Exception.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The bytes of a bitmap file with little-endian reads, and the wording of its errors: every
// message names a field by the offset where it stands, counted from `base`, the offset of the
// file in whatever the caller read it from.
class TBmpBytes {
public:
    TBmpBytes(std::span<const std::uint8_t> file, std::size_t base) : file_(file), base_(base) {}

    std::size_t Size() const { return file_.size(); }
    const std::uint8_t* Data() const { return file_.data(); }
    std::uint8_t U8(std::size_t at) const { return file_[at]; }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(file_[at] | file_[at + 1] << 8);
    }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(file_[at]) |
               static_cast<std::uint32_t>(file_[at + 1]) << 8 |
               static_cast<std::uint32_t>(file_[at + 2]) << 16 |
               static_cast<std::uint32_t>(file_[at + 3]) << 24;
    }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }

    // " at offset N", N counted from the caller's start.
    std::string At(std::size_t at) const { return " at offset " + std::to_string(base_ + at); }

    [[noreturn]] static void Fail(const std::string& what) { throw Exception(what); }

private:
    std::span<const std::uint8_t> file_;
    std::size_t base_;
};

// The one way to read bytes that came from outside.
#pragma once

#include "qe_common/conversions.h"

#include <algorithm>

// Reads big-endian values. Bytes past the end read as 0; ask Has where that must not pass for data.
class ByteView {
public:
    constexpr ByteView() noexcept = default;
    constexpr ByteView(std::span<const std::uint8_t> bytes) noexcept : bytes_(bytes) {}
    ByteView(const Bytes& bytes) noexcept : bytes_(bytes) {}

    constexpr std::size_t Size() const noexcept { return bytes_.size(); }
    constexpr std::span<const std::uint8_t> Span() const noexcept { return bytes_; }

    constexpr bool Has(std::size_t offset, std::size_t count = 1) const noexcept
    {
        return offset <= Size() && count <= Size() - offset;
    }

    // As much of the range as there is.
    constexpr ByteView Slice(std::size_t offset, std::size_t count = SIZE_MAX) const noexcept
    {
        const auto rest = bytes_.subspan(std::min(offset, Size()));
        return rest.first(std::min(count, rest.size()));
    }

    constexpr std::uint8_t U8(std::size_t offset) const noexcept { return offset < Size() ? bytes_[offset] : 0; }
    constexpr std::uint16_t U16(std::size_t offset) const noexcept
    {
        return MakeWord16(U8(offset), Slice(offset).U8(1));
    }
    constexpr std::uint32_t U32(std::size_t offset) const noexcept
    {
        return std::uint32_t{U16(offset)} << 16 | Slice(offset).U16(2);
    }
    constexpr std::int16_t S16(std::size_t offset) const noexcept { return static_cast<std::int16_t>(U16(offset)); }
    constexpr std::int32_t S32(std::size_t offset) const noexcept { return static_cast<std::int32_t>(U32(offset)); }

private:
    std::span<const std::uint8_t> bytes_;
};

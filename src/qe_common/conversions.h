// Splitting integers into the bytes of a message, and joining them again. The wire is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t LowByte(std::uint64_t value) noexcept { return static_cast<std::uint8_t>(value); }

// The high byte of the low 16 bits.
constexpr std::uint8_t HighByte16(std::uint64_t value) noexcept { return LowByte(value >> 8); }

constexpr std::uint16_t LowWord32(std::uint64_t value) noexcept { return static_cast<std::uint16_t>(value); }

constexpr std::uint16_t HighWord32(std::uint64_t value) noexcept { return LowWord32(value >> 16); }

constexpr std::uint16_t MakeWord16(std::uint8_t high, std::uint8_t low) noexcept
{
    return static_cast<std::uint16_t>(high << 8 | low);
}

// Two bytes for each unit of the text, and no terminator.
inline Bytes WideStringToBigEndian(std::wstring_view text)
{
    Bytes bytes;
    for (const wchar_t unit : text)
        bytes.insert(bytes.end(), {HighByte16(unit), LowByte(unit)});
    return bytes;
}

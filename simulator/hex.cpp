#include "hex.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace Sim {

Bytes FromHex(std::string_view text)
{
    Bytes bytes;
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); at != end;) {
        if (*at == ' ' || *at == '|') {
            ++at;
            continue;
        }
        std::uint8_t byte = 0;
        if (end - at < 2 || std::from_chars(at, at + 2, byte, 16).ptr != at + 2)
            throw std::invalid_argument("not hexadecimal bytes: " + std::string(text));
        at += 2;
        std::size_t count = 1;
        if (at != end && *at == '*')
            at = std::from_chars(at + 1, end, count).ptr;
        bytes.insert(bytes.end(), count, byte);
    }
    return bytes;
}

std::string ToHex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", byte);
        text += digits;
    }
    return text;
}

std::string ToHex(long code)
{
    char text[11];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
    return text;
}

} // namespace Sim

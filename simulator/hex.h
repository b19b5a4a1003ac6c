// Bytes as tests and scripts write them: "3A 05 | 10 01". Spaces and bars only help the reader.
#pragma once

#include "qe_common/conversions.h"

#include <string>

namespace Sim {

// "00*12" stands for twelve zero bytes. Throws std::invalid_argument on anything else.
Bytes FromHex(std::string_view text);

// "3A 05 10 01"
std::string ToHex(std::span<const std::uint8_t> bytes);

// "0x84161801"
std::string ToHex(long code);

} // namespace Sim

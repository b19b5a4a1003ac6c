// The Tolvo frame and the QMX message in it:
//
//   0 media | 1 receiver device | 2 sender device | 3 resource | 4-5 length of the rest, big-endian |
//   6 receiver object | 7 sender object | 8 transaction id | 9 message id | 10... payload
#pragma once

#include <cstddef>
#include <cstdint>

namespace Frame {
inline constexpr std::size_t ResourceAt = 3;
inline constexpr std::size_t LengthAt = 4;
inline constexpr std::size_t SenderObjectAt = 7;
inline constexpr std::size_t TransactionAt = 8;
inline constexpr std::size_t MessageIdAt = 9;
inline constexpr std::size_t PayloadAt = 10;

inline constexpr std::size_t Uncounted = 6; // the bytes that the length field leaves out
inline constexpr std::size_t MaxSize = Uncounted + 0xFFFF;
inline constexpr std::uint8_t PcDevice = 0x10;
} // namespace Frame

// The phone's servers.
namespace Resource {
inline constexpr std::uint8_t Audio = 0x0B;
inline constexpr std::uint8_t DisplayPanel = 0x0E;
inline constexpr std::uint8_t SelfTest = 0x35;
inline constexpr std::uint8_t Light = 0x3A;
inline constexpr std::uint8_t ModemTest = 0x40;
inline constexpr std::uint8_t ApeTest = 0x58;
inline constexpr std::uint8_t Camera = 0x61;
inline constexpr std::uint8_t AudioCommand = 0xF3;
} // namespace Resource

// The message that every server knows. Its first payload byte is one of the sub-message ids.
namespace CommonMessage {
inline constexpr std::uint8_t Id = 0xF0;

inline constexpr std::uint8_t ServiceNotIdentified = 0x01;
inline constexpr std::uint8_t VersionRequest = 0x12;
inline constexpr std::uint8_t VersionResponse = 0x13;
inline constexpr std::uint8_t EntityNotReachable = 0x14;
inline constexpr std::uint8_t ServiceNotAuthenticated = 0x17;
} // namespace CommonMessage

// The messages that configuration exchanges with the camera server and the APE test server.
#pragma once

#include "qe_common/exchange.h"

#include <errors/dynamiccameraconfiguration.h>

namespace Dcc {

inline constexpr StatusTable kOruStatus{DccError::OtherStatus,
                                        {{1, DccError::Status1},
                                         {2, DccError::Status2},
                                         {7, DccError::Status7},
                                         {9, DccError::Status9},
                                         {12, DccError::Status12Or22},
                                         {24, DccError::Status24Or67},
                                         {30, DccError::Status30},
                                         {31, DccError::NoSubBlocks},
                                         {32, DccError::UnexpectedData}}};

inline constexpr StatusTable kApeStatus{DccError::OtherStatus,
                                        {{4, DccError::Status4},
                                         {22, DccError::Status12Or22},
                                         {25, DccError::Status25},
                                         {67, DccError::Status24Or67},
                                         {83, DccError::Status83}}};

// Every reply goes through the same checks, the common "not authenticated" one too.
constexpr Operation Ask(std::uint8_t resource, std::uint8_t requestId, std::uint8_t replyId, const StatusTable* status)
{
    return {.resource = resource,
            .requestId = requestId,
            .checkAuthentication = false,
            .replyId = replyId,
            .wrongReply = DccError::UnexpectedReply,
            .status = status};
}

inline constexpr Operation kOruQuery = Ask(Resource::Camera, 0x0B, 0x0C, &kOruStatus);
inline constexpr Operation kOruUpload = Ask(Resource::Camera, 0x97, 0x98, &kOruStatus);
inline constexpr Operation kApeTest = Ask(Resource::ApeTest, 0x13, 0x14, &kApeStatus);

namespace ApeTestId {
inline constexpr std::uint8_t CameraName = 0x27;
inline constexpr std::uint8_t Upload = 0x28;
inline constexpr std::uint8_t Version = 0x29;
} // namespace ApeTestId

namespace SubBlock {
inline constexpr std::uint8_t OruData = 0x29;
inline constexpr std::uint8_t OruVersion = 0x2A;
inline constexpr std::uint8_t OruCameraName = 0x2B;
inline constexpr std::uint8_t ApeCamera = 0xFA;
inline constexpr std::uint8_t ApeData = 0x04;
inline constexpr std::uint8_t ApeCameraName = 0x7C;
inline constexpr std::uint8_t ApeVersion = 0x7D;
inline constexpr std::uint8_t ApeUploaded = 0xF0;
} // namespace SubBlock

// An APE test reply, past its id and status: 11 sub-block count | 12 id of the first sub-block.
inline void CheckApeSubBlocks(const Reply& reply, std::uint8_t firstSubBlock)
{
    reply.Require(reply.U8(11) != 0, DccError::NoSubBlocks);
    reply.Require(reply.U8(12) == firstSubBlock, DccError::UnexpectedData);
}

} // namespace Dcc

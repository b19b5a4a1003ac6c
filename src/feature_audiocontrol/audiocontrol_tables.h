// What the servers' reasons and statuses mean to audio control, and how it asks.
#pragma once

#include "feature_audioprotocol/audioprotocol.h"

#include <errors/audiocontrol.h>

namespace AudioControlTables {

using namespace AudioControlError;

// The audio server's reasons, of the audio test and layer write failures.
inline constexpr StatusTable kAudioReason{Failed,
                                          {{0, AudioReason0},
                                           {2, AudioReason2},
                                           {3, AudioReason3},
                                           {4, AudioReason4},
                                           {5, AudioReason5},
                                           {6, AudioReason6},
                                           {7, AudioReason7},
                                           {16, AudioReason16},
                                           {17, AudioReason17},
                                           {18, AudioReason18}}};

inline constexpr StatusTable kRegisterInReason{Failed, {{0, RegisterInReason0}, {1, RegisterInReason1}}};
inline constexpr StatusTable kRegisterOutReason{Failed, {{0, Failed}, {2, AudioReason2}}};

inline constexpr StatusTable kRouteStatus{
    Failed, {{0x40, Status40}, {0x43, RouteStatus43}, {0x44, Status44OrBadIndex}, {0x45, RouteStatus45}}};

// Any other status of a layer write response is a success.
inline constexpr StatusTable kLayerWriteStatus{S_OK, {{1, LayerStatus1}, {2, LayerStatus2}}};

inline constexpr StatusTable kApeMicPowerLevelStatus{
    Failed, {{2, Status44OrBadIndex}, {4, ApeStatus4}, {0x40, Status40}, {0x44, PowerLevelStatus44Or5E}}};
inline constexpr StatusTable kModemMicPowerLevelStatus{
    Failed, {{2, Status44OrBadIndex}, {0x40, Status40}, {0x56, ModemStatus56}, {0x5E, PowerLevelStatus44Or5E}}};

// The reply is examined by the caller.
constexpr Operation Ask(std::uint8_t resource, std::uint8_t requestId, bool checkAuthentication = true)
{
    return {.resource = resource,
            .requestId = requestId,
            .checkAuthentication = checkAuthentication,
            .wrongReply = UnexpectedReply};
}

// A reply of one id, with a status byte.
constexpr Operation AskWithStatus(std::uint8_t resource, std::uint8_t requestId, std::uint8_t replyId,
                                  const StatusTable* status, std::size_t statusAt = Frame::PayloadAt)
{
    return {.resource = resource,
            .requestId = requestId,
            .replyId = replyId,
            .wrongReply = UnexpectedReply,
            .status = status,
            .statusAt = statusAt};
}

} // namespace AudioControlTables

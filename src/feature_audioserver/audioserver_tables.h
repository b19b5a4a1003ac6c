// What the servers' reasons and statuses mean to the audio server feature, and how it asks.
#pragma once

#include "feature_audioprotocol/audioprotocol.h"

#include <errors/audioserver.h>

namespace AudioServerTables {

using namespace AudioServerError;

// The audio server's reasons, of the layer write and layer read failures.
inline constexpr StatusTable kLayerReason{UnexpectedReply,
                                          {{0, Reason0},
                                           {1, Reason1},
                                           {2, Reason2},
                                           {3, Reason3OrStatus2},
                                           {4, Reason4OrStatus3},
                                           {5, Reason5},
                                           {6, Reason6},
                                           {7, Reason7}}};

inline constexpr StatusTable kTestReason{
    UnexpectedReply,
    {{0, TestReason0}, {6, Reason6}, {7, TestReason7}, {16, TestReason16}, {17, TestReason17}, {18, TestReason18}}};

inline constexpr StatusTable kRegisterInReason{UnexpectedReply, {{0, Reason0}, {1, Reason1}}};
inline constexpr StatusTable kRegisterOutReason{UnexpectedReply, {{0, UnexpectedReply}, {2, Reason2}}};

inline constexpr StatusTable kRouteStatus{
    UnexpectedReply, {{0x40, Status40Or1}, {0x43, RouteStatus43}, {0x44, OutOfRange}, {0x45, RouteStatus45}}};

inline constexpr StatusTable kAccessoryStatus{
    UnexpectedReply, {{1, Status40Or1}, {2, Reason3OrStatus2}, {3, Reason4OrStatus3}, {4, OutOfRange}}};

// The reply is examined by the caller.
constexpr Operation Ask(std::uint8_t resource, std::uint8_t requestId)
{
    return {.resource = resource, .requestId = requestId, .wrongReply = UnexpectedReply};
}

} // namespace AudioServerTables

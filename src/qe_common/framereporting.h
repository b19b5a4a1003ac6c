// What error reports say about frames.
#pragma once

#include "qe_common/byteview.h"
#include "qe_common/logging.h"

#include <string>

// "00,0a,ff": the first 100 bytes, and "|Truncated|" when there are more.
std::string HexDump(ByteView bytes);

// The name of the server that the frame addresses; empty when it has none.
std::string ResourceName(ByteView frame);

bool IsCommonMessage(ByteView frame, std::uint8_t subMessageId) noexcept;

// S_OK, or the reported error when the phone refused to serve an unauthenticated connection.
HRESULT CheckServiceNotAuthenticated(ByteView response) noexcept;

// Reports a feature code with the three inserts of a failed exchange: server name, request and response.
HRESULT ReportFailedExchange(IDLogInterface& logger, HRESULT hr, ByteView request, ByteView response);

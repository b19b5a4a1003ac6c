#include "qe_common/framereporting.h"

#include "qe_common/errorreporting.h"
#include "qe_common/frame.h"
#include "qe_common/libraries.h"

#include <errors/common.h>

#include <stdexcept>

std::string HexDump(ByteView bytes)
{
    constexpr std::size_t kMaxBytes = 100;
    constexpr std::string_view kDigits = "0123456789abcdef";

    std::string text;
    for (const std::uint8_t byte : bytes.Slice(0, kMaxBytes).Span()) {
        if (!text.empty())
            text += ',';
        text += {kDigits[byte / 16], kDigits[byte % 16]};
    }
    return bytes.Size() > kMaxBytes ? text + "|Truncated|" : text;
}

std::string ResourceName(ByteView frame)
{
    if (!frame.Has(Frame::ResourceAt))
        throw std::out_of_range("the frame has no resource byte");

    char name[256] = "";
    if (const Library names = LoadCodeLibrary(LocateLibrary("qe_utility_lib.dll")))
        LoadStringA(names.get(), frame.U8(Frame::ResourceAt), name, sizeof name);
    return name;
}

bool IsCommonMessage(ByteView frame, std::uint8_t subMessageId) noexcept
{
    return frame.U8(Frame::MessageIdAt) == CommonMessage::Id && frame.U8(Frame::PayloadAt) == subMessageId;
}

HRESULT CheckServiceNotAuthenticated(ByteView response) noexcept
{
    if (!IsCommonMessage(response, CommonMessage::ServiceNotAuthenticated))
        return S_OK;
    return ReportAudioVisualError(NoLog(), CommonError::ServiceNotAuthenticated);
}

HRESULT ReportFailedExchange(IDLogInterface& logger, HRESULT hr, ByteView request, ByteView response)
{
    return ReportAudioVisualError(logger, hr, {ResourceName(request), HexDump(request), HexDump(response)});
}

#include "feature_compositevideoout/compositevideoout.h"

#include <errors/compositevideoout.h>

#include <algorithm>
#include <iterator>
#include <optional>

using namespace Kvo::ServerApi;

namespace {

namespace Err = VideoOutError;

// The TV-out test's statuses on the APE test server. The HDMI test shares them.
constexpr StatusTable kApeTvOutStatus{
    Err::Failed, {{68, Err::ApeStatus68}, {89, Err::BadPattern}, {90, Err::BadFlag}, {91, Err::BadMode}}};

constexpr StatusTable kSelfTestTvOutStatus{Err::Failed,
                                           {{1, Err::SelfTestStatus1},
                                            {2, Err::SelfTestStatus2},
                                            {3, Err::SelfTestStatus3},
                                            {4, Err::SelfTestStatus4},
                                            {5, Err::SelfTestStatus5},
                                            {6, Err::SelfTestStatus6},
                                            {7, Err::SelfTestStatus7}}};

// APE test server: test ids, and the flag as it goes on the wire.
constexpr std::uint8_t kApeTvOutStart = 0x48;
constexpr std::uint8_t kApeTvOutStop = 0x49;
constexpr std::uint8_t kApeFlagSet = 0x58;
constexpr std::uint8_t kApeFlagClear = 0x59;

// Self-test server: the test, and its actions.
constexpr std::uint8_t kSelfTestTvOut = 1;
constexpr std::uint8_t kSelfTestStart = 0;
constexpr std::uint8_t kSelfTestStop = 1;

// The server counts patterns from 0, callers from 1. -1 for a pattern that does not exist.
constexpr LONG TvOutPatternToServerIndex(LONG pattern) { return pattern >= 1 && pattern <= 8 ? pattern - 1 : -1; }

// The self-test server's own numbers for the mode (2 or 7) and the flag (0 or 1).
std::optional<std::uint8_t> SelfTestMode(LONG mode)
{
    if (mode == 2)
        return 0;
    if (mode == 7)
        return 1;
    return std::nullopt;
}

std::optional<std::uint8_t> SelfTestFlag(LONG flag)
{
    if (flag == 0 || flag == 1)
        return LowByte(1 - flag);
    return std::nullopt;
}

// The HDMI test has the TV-out test's layout. Its reply is taken as it comes: "not authenticated" is a wrong reply.
constexpr Operation kHdmiTest{.resource = Resource::ApeTest,
                              .requestId = 0x5E,
                              .checkAuthentication = false,
                              .replyId = 0x5F,
                              .wrongReply = Err::UnexpectedReply};
constexpr std::uint8_t kHdmiTestId = 0x6C;

constexpr auto kStreamFamily = static_cast<HRESULT>(0x84000000);

// The statuses that are HDMI results, by result.
constexpr std::uint8_t kHdmiResults[] = {0x00, 0x44, 0x40};

} // namespace

void CCompositeVideoOut::ReadKvoApiConfiguration()
{
    const MethodTrace trace("CCompositeVideoOut::ReadKvoApiConfiguration", Log());
    serverType_ = ApeTest;
    Attempt([&] {
        const std::wstring value =
            Configuration<IFrameworkView2>().Text(L"/ProductConfiguration/DisplayPatternsConfiguration/ServerType");
        if (value == L"ApeTest")
            serverType_ = ApeTest;
        else if (value == L"SelfTest")
            serverType_ = SelfTest;
    });
}

STDMETHODIMP CCompositeVideoOut::Start(LONG mode, LONG pattern, LONG flag)
{
    return Guarded("CCompositeVideoOut::Start", [&] {
        ReadKvoApiConfiguration();
        if (serverType_ == SelfTest)
            StartSelfTestTv(mode, pattern, flag);
        else
            StartApeTestTv(mode, pattern, flag);
    });
}

STDMETHODIMP CCompositeVideoOut::Stop()
{
    return Guarded("CCompositeVideoOut::Stop", [&] {
        ReadKvoApiConfiguration();
        if (serverType_ == SelfTest)
            StopSelfTestTv();
        else
            StopApeTestTv();
    });
}

// Mode and pattern go as their low bytes, unchecked.
void CCompositeVideoOut::StartApeTestTv(LONG mode, LONG pattern, LONG flag)
{
    const MethodTrace trace("CCompositeVideoOut::StartApeTestTv", Log());
    ApeTestServer::CTsSosTvOutTestReq request;
    ApeTestServer::CTsSosTvOutTestResp response;
    request.SetTestId(kApeTvOutStart);
    request.SetPattern(LowByte(pattern));
    if (flag != 0 && flag != 1)
        FailExchange(Err::BadFlag, request, response);
    request.SetFlag(flag == 1 ? kApeFlagSet : kApeFlagClear);
    request.SetMode(LowByte(mode));
    ExchangeApeTestTv(request, response);
}

void CCompositeVideoOut::StopApeTestTv()
{
    const MethodTrace trace("CCompositeVideoOut::StopApeTestTv", Log());
    ApeTestServer::CTsSosTvOutTestReq request;
    ApeTestServer::CTsSosTvOutTestResp response;
    request.SetTestId(kApeTvOutStop);
    request.SetPattern(0);
    request.SetFlag(0);
    request.SetMode(0);
    ExchangeApeTestTv(request, response);
}

void CCompositeVideoOut::ExchangeApeTestTv(ApeTestServer::CTsSosTvOutTestReq& request,
                                           ApeTestServer::CTsSosTvOutTestResp& response)
{
    Exchange(request, response);
    if (const std::uint8_t status = response.GetStatus(); status != 0)
        FailExchange(kApeTvOutStatus[status], request, response);
}

void CCompositeVideoOut::StartSelfTestTv(LONG mode, LONG pattern, LONG flag)
{
    const MethodTrace trace("CCompositeVideoOut::StartSelfTestTv", Log());
    St::CProductTestReq_027_000 request;
    St::CProductTestResp response;
    St::CSbTvoutPattern_027_000 tvOutPattern;
    request.SetTestId(kSelfTestTvOut);
    request.SetAction(kSelfTestStart);

    const auto serverMode = SelfTestMode(mode);
    if (!serverMode)
        FailExchange(Err::BadMode, request, response);
    tvOutPattern.SetMode(*serverMode);

    const auto serverFlag = SelfTestFlag(flag);
    if (!serverFlag)
        FailExchange(Err::BadFlag, request, response);
    tvOutPattern.SetFlag(*serverFlag);

    const LONG index = TvOutPatternToServerIndex(pattern);
    ThrowIfFalse(index != -1, Err::BadPattern);
    tvOutPattern.SetPattern(static_cast<std::uint32_t>(index));

    request.AddSbTvoutPattern_027_000(tvOutPattern);
    ExchangeSelfTestTv(request, response);
}

void CCompositeVideoOut::StopSelfTestTv()
{
    const MethodTrace trace("CCompositeVideoOut::StopSelfTestTv", Log());
    St::CProductTestReq_027_000 request;
    St::CProductTestResp response;
    request.SetTestId(kSelfTestTvOut);
    request.SetAction(kSelfTestStop);
    ExchangeSelfTestTv(request, response);
}

// A success must answer for the TV-out test.
void CCompositeVideoOut::ExchangeSelfTestTv(St::CProductTestReq_027_000& request, St::CProductTestResp& response)
{
    Exchange(request, response);
    if (const std::uint8_t status = response.GetStatus(); status != 0)
        FailExchange(kSelfTestTvOutStatus[status], request, response);
    if (response.GetTestId() != kSelfTestTvOut)
        FailExchange(Err::WrongTestId, request, response);
}

// A code of the stream's own is described from the stream's table, which the feature's lacks.
HRESULT CCompositeVideoOut::ReportFailedSend(HRESULT hr) const noexcept
{
    return HRESULT_FACILITY(hr) == HRESULT_FACILITY(kStreamFamily) ? ReportStreamError(Log(), hr) : Error(hr);
}

// A failed exchange is reported here, with its code alone.
STDMETHODIMP CCompositeVideoOut::ExecuteHdmiTest(LONG* result)
{
    return Guarded("CCompositeVideoOut::ExecuteHdmiTest", [&]() -> HRESULT {
        if (!result)
            return Error(E_POINTER);
        auto request = NewRequest(kHdmiTest, {kHdmiTestId, 0x00, 0x00, 0x00, 0x00, 0x00});
        Kvo::Communication::CQmxMessage response(Log());
        if (const HRESULT hr = GetDefaultStream()->SendAndWait(request, response); FAILED(hr))
            return ReportFailedSend(hr);

        const Reply reply(request, response);
        reply.Check(kHdmiTest);
        const std::uint8_t status = reply.U8(Frame::PayloadAt);
        const auto found = std::ranges::find(kHdmiResults, status);
        if (found == std::end(kHdmiResults))
            reply.Fail(kApeTvOutStatus[status]);
        *result = static_cast<LONG>(found - std::begin(kHdmiResults));
        return S_OK;
    });
}

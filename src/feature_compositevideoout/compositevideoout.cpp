#include "feature_compositevideoout/compositevideoout.h"

#include <errors/compositevideoout.h>

#include <algorithm>
#include <iterator>

namespace {

namespace Err = VideoOutError;

// The TV-out test's statuses on the APE test server. The HDMI test shares them.
constexpr StatusTable kApeTvOutStatus{
    Err::Failed, {{68, Err::ApeStatus68}, {89, Err::BadPattern}, {90, Err::BadFlag}, {91, Err::BadMode}}};

// The HDMI test has the TV-out test's layout. Its reply is taken as it comes: "not authenticated" is a wrong reply.
constexpr Operation kHdmiTest{.resource = Resource::ApeTest,
                              .requestId = 0x5E,
                              .checkAuthentication = false,
                              .replyId = 0x5F,
                              .wrongReply = Err::UnexpectedReply};
constexpr std::uint8_t kHdmiTestId = 0x6C;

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

void CCompositeVideoOut::StartApeTestTv(LONG, LONG, LONG) { ThrowHr(E_NOTIMPL); }
void CCompositeVideoOut::StopApeTestTv() { ThrowHr(E_NOTIMPL); }
void CCompositeVideoOut::StartSelfTestTv(LONG, LONG, LONG) { ThrowHr(E_NOTIMPL); }
void CCompositeVideoOut::StopSelfTestTv() { ThrowHr(E_NOTIMPL); }

// A failed exchange is reported here, with its code alone.
STDMETHODIMP CCompositeVideoOut::ExecuteHdmiTest(LONG* result)
{
    return Guarded("CCompositeVideoOut::ExecuteHdmiTest", [&]() -> HRESULT {
        if (!result)
            return Error(E_POINTER);
        auto request = NewRequest(kHdmiTest, {kHdmiTestId, 0x00, 0x00, 0x00, 0x00, 0x00});
        Kvo::Communication::CQmxMessage response(Log());
        if (const HRESULT hr = GetDefaultStream()->SendAndWait(request, response); FAILED(hr))
            return Error(hr);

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

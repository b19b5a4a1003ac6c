#include "feature_cameratests/cameratests_internal.h"
#include "feature_takepictureresults/pictureresults.h"
#include "qe_common/childobject.h"
#include "qe_common/framereporting.h"

#include <algorithm>

using namespace Camera;

namespace {

constexpr ULONG kAutoFocusStartTimeoutMs = 60000;

// The camera server's autofocus values, which GetAutoFocusTestResults reads.
constexpr std::uint8_t kAutoFocusValuesBlock = 0x2D;

} // namespace

// The configuration, then the settings; their camera is the one whose results are asked for next, whatever the
// route.
CCameraTests::Capture CCameraTests::ReadCaptureBeforeRoute(ICameraSettings2* settings)
{
    ReadConfigurationQuietly();
    const Capture capture{Read(settings, &ICameraSettings2::get_CameraNumber),
                          LowByte(Read(settings, &ICameraSettings2::get_ImageFormat)),
                          LowByte(Read(settings, &ICameraSettings2::get_Resolution)),
                          LowByte(Read(settings, &ICameraSettings2::get_CaptureParameter))};
    resultsCamera_ = static_cast<std::uint32_t>(capture.camera);
    return capture;
}

STDMETHODIMP CCameraTests::GetPictureResults(IPictureResults** results)
{
    return Guarded([&] {
        if (CurrentRoute() == Route::CameraServer) {
            auto picture = CameraServerGetTestResults();
            ThrowIfFalse(results, CameraError::NoInterface);
            return HandOut(std::move(picture), results);
        }
        ObjectPtr<CPictureResults> picture;
        CheckHr(SosSendAndWaitCameraTest({.testId = SosTestId::Results, .format = 1, .resolution = 2, .parameter = 2},
                                         results ? &picture : nullptr));
        if (results)
            HandOut(std::move(picture), results);
    });
}

void CCameraTests::HandOutFlashWhiteBalanceResults(IFlashWhiteBalanceResults** results)
{
    ReadConfigurationQuietly();
    if (testType_ != static_cast<LONG>(Route::Sos) || !flashWhiteBalanceValid_)
        Fail(CameraError::NotReady);
    auto values = NewChild<CFlashWhiteBalanceResults>(CameraError::CreateFailed);
    values->SetResults(flashWhiteBalanceValue1_, flashWhiteBalanceValue2_);
    ThrowIfFalse(results, CameraError::NoInterface);
    HandOut(std::move(values), results);
}

STDMETHODIMP CCameraTests::GetFlashWhiteBalanceResults(IFlashWhiteBalanceResults** results)
{
    return Guarded([&] { HandOutFlashWhiteBalanceResults(results); });
}

HRESULT CCameraTests::PollFlashWhiteBalance(const SosTest& test, std::initializer_list<HRESULT> busy)
{
    HRESULT hr = S_OK;
    for (int request = 0; request < kPollCount; ++request) {
        hr = SosSendAndWaitCameraTest(test);
        if (std::ranges::find(busy, hr) == busy.end())
            break;
        Sleep(kPollIntervalMs);
    }
    return hr;
}

STDMETHODIMP CCameraTests::StartFlashWhiteBalanceTest(ICameraSettings2* settings)
{
    return Guarded("CCameraTests::StartFlashWhiteBalanceTest", [&] {
        ThrowIfFalse(settings, CameraError::NullPointer);
        const Capture capture = ReadCaptureBeforeRoute(settings);
        flashWhiteBalanceValid_ = false; // the values to come are this test's, on either route
        if (RouteInEffect() == Route::CameraServer)
            return CameraServerSendCameraTest(LowByte(capture.camera), CameraServerTest::FlashWhiteBalance);
        CheckHr(SosSendAndWaitCameraTest({.testId = SosTestId::Picture,
                                          .camera = LowByte(capture.camera),
                                          .format = capture.format,
                                          .resolution = capture.resolution,
                                          .parameter = capture.parameter,
                                          .flashWhiteBalance = true}));
    });
}

STDMETHODIMP CCameraTests::RunFlashWhiteBalanceTest(ICameraSettings2* settings, IFlashWhiteBalanceResults** results)
{
    return Guarded("CCameraTests::RunFlashWhiteBalanceTest", [&] {
        ThrowIfFalse(settings && results, CameraError::NullPointer);
        const Capture capture = ReadCaptureBeforeRoute(settings);
        flashWhiteBalanceValid_ = false;
        if (RouteInEffect() == Route::CameraServer) {
            *results = nullptr; // this route has no values to give
            return CameraServerSendCameraTest(LowByte(capture.camera), CameraServerTest::FlashWhiteBalance);
        }
        SosTest test{.testId = SosTestId::Picture,
                     .camera = LowByte(capture.camera),
                     .format = capture.format,
                     .resolution = capture.resolution,
                     .parameter = capture.parameter,
                     .flashWhiteBalance = true};
        CheckHr(SosSendAndWaitCameraTest(test));
        if (!flashWhiteBalanceValid_) {
            test.testId = SosTestId::Results;
            CheckHr(PollFlashWhiteBalance(test, {CameraError::NotReady}));
        }
        HandOutFlashWhiteBalanceResults(results);
    });
}

STDMETHODIMP CCameraTests::GetFlashWhiteBalanceResultsFromProduct(IFlashWhiteBalanceResults** results)
{
    return Guarded("CCameraTests::GetFlashWhiteBalanceResultsFromProduct", [&] {
        ThrowIfFalse(results, CameraError::NullPointer);
        if (!flashWhiteBalanceValid_)
            CheckHr(PollFlashWhiteBalance(
                {.testId = SosTestId::Results, .format = 1, .resolution = 0, .parameter = 2, .flashWhiteBalance = true},
                {CameraError::NotReady, CameraError::Failed}));
        HandOutFlashWhiteBalanceResults(results);
    });
}

STDMETHODIMP CCameraTests::RunAutoFocusTest(ICameraSettings2* settings)
{
    return Guarded("CCameraTests::RunAutoFocusTest", [&] {
        ThrowIfFalse(settings, CameraError::NullPointer);
        const Capture capture = ReadCaptureBeforeRoute(settings);
        if (RouteInEffect() != Route::Sos)
            Fail(CameraError::NoTestType);
        CheckHr(SosSendAndWaitCameraTest({.testId = SosTestId::Picture,
                                          .camera = LowByte(capture.camera),
                                          .format = capture.format,
                                          .resolution = capture.resolution,
                                          .parameter = capture.parameter,
                                          .autofocus = true}));
    });
}

// Sends without waiting: GetAutoFocusTestResult waits for the outcome. The raised time-out stays on the stream.
STDMETHODIMP CCameraTests::StartAutoFocusTest(LONG camera)
{
    return Guarded("CCameraTests::StartAutoFocusTest", [&] {
        SetReceiveTimeout(kAutoFocusStartTimeoutMs);
        const auto number = LowByte(camera);
        if (CurrentRoute() == Route::CameraServer) {
            const MethodTrace trace("CCameraTests::SendCameraServerAutofocusMessage", Log());
            auto request = NewRequest(kRunTest, {number, CameraServerTest::AutoFocus});
            return Post(request);
        }
        const MethodTrace trace("CCameraTests::SosSendAutofocusTestMessage", Log());
        auto request = NewRequest(kSosCameraTest, {SosTestId::Picture});
        request.BeginSubBlocks();
        request.AddSubBlock(SosBlock::Camera, {number, 0});
        request.AddSubBlock(SosBlock::Capture, {number, 0xFD, 2, 4, 0, 0});
        request.AddSubBlock(SosBlock::TestKind, {TestKind::AutoFocus, kTestKindEnd});
        Post(request);
    });
}

STDMETHODIMP CCameraTests::GetAutoFocusTestResult(LONG timeout)
{
    return Guarded("CCameraTests::GetAutoFocusTestResult", [&] {
        ReadConfigurationQuietly();
        if (testType_ == static_cast<LONG>(Route::Sos))
            return WaitSosAutoFocusTestResult(static_cast<ULONG>(timeout));
        WaitCameraServerAutoFocusTestResult(static_cast<ULONG>(timeout));
    });
}

Reply CCameraTests::AwaitUnrequestedReply(const Operation& operation, ULONG timeoutMs)
{
    auto expected = NewRequest(operation);
    const ScopedReceiveTimeout raised(*this, timeoutMs);
    return AwaitNextReply(expected);
}

void CCameraTests::FailUnrequested(const Reply& reply, HRESULT hr) const
{
    ThrowHr(Error(hr, {ResourceName(reply.Span()), "", HexDump(reply.Span())}));
}

// Reply: 10 status | 11 sub-block count | 12 [55 04 status x]
void CCameraTests::WaitSosAutoFocusTestResult(ULONG timeoutMs)
{
    const MethodTrace trace("CCameraTests::WaitSosAutoFocusTestResult", Log());
    const auto reply = AwaitUnrequestedReply(kSosCameraTest, timeoutMs);
    if (reply.Id() != *kSosCameraTest.replyId)
        FailUnrequested(reply, CameraError::UnexpectedReply);
    if (reply.U8(10) != 0)
        FailUnrequested(reply, CameraError::AutoFocusStatus);
    if (reply.U8(11) == 1 && reply.U8(12) == SosBlock::AutoFocus && reply.U8(13) == 4) {
        if (reply.U8(14) == SosTestStatus::Failed)
            FailUnrequested(reply, CameraError::AutoFocusFailed);
        if (reply.U8(14) == SosTestStatus::Status70)
            FailUnrequested(reply, CameraError::AutoFocusStatus46);
    }
}

// Reply: 10 status | 11 sub-block count | 12 id of the first sub-block
void CCameraTests::WaitCameraServerAutoFocusTestResult(ULONG timeoutMs)
{
    const MethodTrace trace("CCameraTests::WaitCameraServerAutoFocusTestResult", Log());
    const auto reply = AwaitUnrequestedReply(kRunTest, timeoutMs);
    if (reply.Id() != *kRunTest.replyId)
        FailUnrequested(reply, CameraError::UnexpectedReply);
    if (reply.U8(11) > 0 && reply.U8(12) == kAutoFocusValuesBlock)
        FailUnrequested(reply, CameraError::AutoFocusValuesWait);
    if (const HRESULT hr = kCameraServerStatus[reply.U8(10)]; FAILED(hr))
        FailUnrequested(reply, hr);
}

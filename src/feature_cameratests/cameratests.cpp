#include "feature_cameratests/camerasettings.h"
#include "feature_cameratests/cameratests_internal.h"
#include "feature_takepictureresults/pictureresults.h"
#include "qe_common/childobject.h"

#include <cstdio>

using namespace Camera;

namespace {

constexpr std::wstring_view kOperatingSystemPath = L"/ProductConfiguration/CameraConfiguration/OperatingSystem";

// The common version query, answered by [13 major minor].
constexpr Operation VersionQuery(std::uint8_t resource)
{
    return {.resource = resource,
            .requestId = CommonMessage::Id,
            .replyId = CommonMessage::Id,
            .wrongReply = CameraError::UnexpectedReply};
}

// Camera-server results: [id][length counting the whole sub-block][2 bytes][32-bit words].
namespace ResultBlock {
constexpr std::uint8_t Extra = 7;
constexpr std::uint8_t Basic = 11;
constexpr std::uint8_t Detail = 19;
} // namespace ResultBlock

constexpr std::size_t kResultWordsAt = 4;

// The insert of a flash white-balance status that has no code of its own.
std::string StatusText(std::uint8_t status)
{
    char text[40];
    std::snprintf(text, sizeof text,
                  status == SosTestStatus::InvalidCommand ? "(invalid command: 0x%X)" : "(unknown status code: 0x%X)",
                  status);
    return text;
}

} // namespace

void CCameraTests::ProductDetectionEvent2(const ProductDetectionEvent& event)
{
    if (event.ProductChanged()) {
        serverVersionStale_ = true;
        imageSizesStale_ = true;
    }
}

void CCameraTests::ReadKvoApiConfiguration()
{
    const MethodTrace trace("CCameraTests::ReadKvoApiConfiguration", Log());
    const auto system = Configuration<IFrameworkView>().Text(kOperatingSystemPath);
    if (system == L"Sos")
        testType_ = static_cast<LONG>(Route::Sos);
    else if (system == L"Kyr")
        testType_ = static_cast<LONG>(Route::CameraServer);
    else
        Fail(CameraError::NoTestType);
}

void CCameraTests::ReadConfigurationQuietly()
{
    try {
        ReadKvoApiConfiguration();
    } catch (const Kvo::CHrException&) {
        // Already reported, or the host's own failure: the test type in effect stands.
    }
}

CCameraTests::Route CCameraTests::CurrentRoute(HRESULT otherwise)
{
    ReadConfigurationQuietly();
    return RouteInEffect(otherwise);
}

CCameraTests::Route CCameraTests::RouteInEffect(HRESULT otherwise)
{
    if (testType_ == static_cast<LONG>(Route::Sos) || testType_ == static_cast<LONG>(Route::CameraServer))
        return static_cast<Route>(testType_);
    Fail(otherwise ? otherwise : CameraError::NoTestType);
}

STDMETHODIMP CCameraTests::get_TestType(LONG* testType)
{
    return CopyOut("CCameraTests::get_TestType", testType, testType_, CameraError::NullPointer);
}

STDMETHODIMP CCameraTests::put_TestType(LONG testType)
{
    return Guarded([&] {
        if (testType != static_cast<LONG>(Route::Sos) && testType != static_cast<LONG>(Route::CameraServer))
            Fail(CameraError::NoTestType);
        testType_ = testType;
    });
}

STDMETHODIMP CCameraTests::CreateCameraSettings(ICameraSettings** settings)
{
    return Guarded("CCameraTests::CreateCameraSettings", [&] {
        ThrowIfFalse(settings, CameraError::NullPointer);
        HandOut(CreateChildObject<CCameraSettings>(GetSubsystemAccess(), CameraError::CreateFailed), settings);
    });
}

STDMETHODIMP CCameraTests::CreateCameraSettings2(ICameraSettings2** settings)
{
    return Guarded("CCameraTests::CreateCameraSettings2", [&] {
        ThrowIfFalse(settings, CameraError::NullPointer);
        HandOut(CreateChildObject<CCameraSettings2>(GetSubsystemAccess(), CameraError::CreateFailed), settings);
    });
}

STDMETHODIMP CCameraTests::CreateCameraSensorTests(ICameraSensorTests** tests)
{
    return Guarded("CCameraTests::CreateCameraSensorTests", [&] {
        ThrowIfFalse(tests, CameraError::NullPointer);
        HandOut(NewLoggingChild<CCameraSensorTests>(*this, CameraError::CreateFailed), tests);
    });
}

STDMETHODIMP CCameraTests::CreateCameraActivationSettings(ICameraActivationSettings** settings)
{
    return Guarded("CCameraTests::CreateCameraActivationSettings", [&] {
        if (!settings)
            return E_POINTER;
        HandOut(NewChild<CCameraActivationSettings>(CameraError::CreateFailed), settings);
        return S_OK;
    });
}

STDMETHODIMP CCameraTests::put_ResultRecordSet(LONG value)
{
    resultRecordSet_ = static_cast<std::uint32_t>(value);
    return S_OK;
}

STDMETHODIMP CCameraTests::get_ResultRecordSet(LONG* value)
{
    return Guarded([&] { return CopyOut(value, resultRecordSet_, CameraError::NullPointer); });
}

// Request: [test id][sub-block count][sub-blocks]. Reply: 10 status | 11 sub-block count | 12... sub-blocks.
HRESULT CCameraTests::SosSendAndWaitCameraTest(const SosTest& test, ObjectPtr<CPictureResults>* results)
{
    const MethodTrace trace("CCameraTests::SosSendAndWaitCameraTest", Log());
    return Attempt([&] {
        auto request = NewRequest(kSosCameraTest, {test.testId});
        request.BeginSubBlocks();
        if (test.testId == SosTestId::Picture || test.testId == SosTestId::Snapshot) {
            request.AddSubBlock(SosBlock::Camera, {test.camera, 0});
            if (test.firstMode == 1 || test.secondMode == 1)
                request.AddSubBlock(SosBlock::Mode, {0, std::uint8_t(test.secondMode == 1 ? 2 : 1)});
            request.AddSubBlock(SosBlock::Capture, {test.camera, test.format, test.resolution, test.parameter, 0, 0});
        }
        if (test.flashWhiteBalance || test.autofocus)
            request.AddSubBlock(
                SosBlock::TestKind,
                {test.flashWhiteBalance ? TestKind::FlashWhiteBalance : TestKind::AutoFocus, kTestKindEnd});
        const auto reply = Exchange(request);

        HRESULT result = S_OK;
        const auto failWith = [&](HRESULT hr) {
            if (SUCCEEDED(result))
                result = hr;
        };
        ObjectPtr<CPictureResults> picture;
        std::size_t at = 12;
        bool walking = true;
        for (int left = reply.U8(11); left > 0 && walking; --left) {
            const ByteView block = reply.Slice(at);
            switch (block.U8(0)) {
            case SosBlock::Results: {
                // [0D][length][seven values, one byte each]. A record longer than 8 bytes says so.
                if (results) {
                    std::array<LONG, CPictureResults::kBasicCount> values{};
                    for (std::size_t i = 0; i < values.size(); ++i)
                        values[i] = block.U8(2 + i);
                    picture = CreateChildObject<CPictureResults>(GetSubsystemAccess(), CameraError::CreateFailed);
                    picture->Reset();
                    picture->SetBasicResults(values);
                }
                const std::uint8_t length = block.U8(1);
                at += length >= 9 ? length : 8;
                break;
            }
            case SosBlock::AutoFocus:
                if (block.U8(2) == SosTestStatus::Failed)
                    failWith(CameraError::AutoFocusFailed);
                at += 4;
                break;
            case SosBlock::FlashWhiteBalance:
                ReadFlashWhiteBalanceBlock(block);
                at += 8;
                break;
            default: failWith(CameraError::UnexpectedReply); walking = false;
            }
        }
        if (SUCCEEDED(result) && results && !picture)
            result = CameraError::NotReady;
        if (FAILED(result))
            reply.Fail(result);
        if (results)
            *results = std::move(picture);
    });
}

// [56][length][status][x][value 1, 16 bits][value 2, 16 bits]
void CCameraTests::ReadFlashWhiteBalanceBlock(const ByteView& block)
{
    switch (const std::uint8_t status = block.U8(2)) {
    case 0:
        flashWhiteBalanceValue1_ = block.U16(4);
        flashWhiteBalanceValue2_ = block.U16(6);
        flashWhiteBalanceValid_ = true;
        return;
    case SosTestStatus::Failed: Fail(CameraError::FlashStatus64);
    case SosTestStatus::Status70: Fail(CameraError::FlashStatus70);
    default: Fail(CameraError::FlashStatusOther, {StatusText(status)});
    }
}

void CCameraTests::CameraServerSendCameraTest(std::uint8_t camera, std::uint8_t test)
{
    const MethodTrace trace("CCameraTests::CameraServerSendCameraTest", Log());
    Exchange(kRunTest, {camera, test});
}

// Reply: 10 status | 11 sub-block count | 12... sub-blocks.
ObjectPtr<CPictureResults> CCameraTests::CameraServerGetTestResults()
{
    const MethodTrace trace("CCameraTests::CameraServerGetTestResults", Log());
    const auto reply = Exchange(kTestResults, {LowByte(resultsCamera_), 0});
    auto picture = CreateChildObject<CPictureResults>(GetSubsystemAccess(), CameraError::CreateFailed);
    picture->Reset();

    std::size_t at = 12;
    for (int left = reply.U8(11); left > 0; --left) {
        const std::uint8_t length = reply.U8(at + 1);
        const ByteView block = reply.Slice(at, length);
        const auto expect = [&](std::size_t words) {
            reply.Require(length == kResultWordsAt + 4 * words && block.Size() == length, CameraError::BadResultLength);
        };
        const auto word = [&](std::size_t index) -> LONG { return block.S32(kResultWordsAt + 4 * index); };
        switch (reply.U8(at)) {
        case ResultBlock::Extra:
            expect(CPictureResults::kExtraCount);
            picture->SetExtraResults(std::array{word(0), word(1), word(2)});
            break;
        case ResultBlock::Basic:
            expect(CPictureResults::kBasicCount);
            picture->SetBasicResults(std::array{word(0), word(2), word(5), word(6), word(3), word(4), word(1)});
            break;
        case ResultBlock::Detail: {
            expect(CPictureResults::kDetailCount);
            std::array<LONG, CPictureResults::kDetailCount> values{};
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = word(i);
            picture->SetDetailedResults(values);
            break;
        }
        default: break;
        }
        at += length;
    }
    return picture;
}

ObjectPtr<CPictureResults> CCameraTests::CameraServerGetTestResultsRetry(DWORD intervalMs, int count)
{
    for (;;) {
        try {
            return CameraServerGetTestResults();
        } catch (const Kvo::CHrException& busy) {
            if (busy.GetHr() != CameraError::NotReady)
                throw;
            Sleep(intervalMs);
            if (--count <= 0)
                throw;
        }
    }
}

CCameraTests::Version CCameraTests::QueryServerVersion(std::uint8_t resource)
{
    const auto reply = Exchange(VersionQuery(resource), {CommonMessage::VersionRequest, 0});
    reply.Require(reply.U8(Frame::PayloadAt) == CommonMessage::VersionResponse, CameraError::UnexpectedReply);
    return {reply.U8(11), reply.U8(12)};
}

// The flag stays set until the camera server has answered, so that an activation after a failed query, or the first
// one on the camera server's route, asks again.
void CCameraTests::RefreshServerVersion()
{
    if (testType_ != static_cast<LONG>(Route::CameraServer))
        return;
    cameraServerVersion_ = QueryServerVersion(Resource::Camera);
    imageSizes_.clear();
    serverVersionStale_ = false;
}

void CCameraTests::RefreshServerVersionIfStale()
{
    if (serverVersionStale_)
        RefreshServerVersion();
}

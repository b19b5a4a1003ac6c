#include "feature_cameratests/cameratests_internal.h"
#include "feature_takepictureresults/camerasensortestresults.h"
#include "feature_takepictureresults/pictureresults.h"
#include "qe_common/childobject.h"
#include "qe_common/framereporting.h"

#include <algorithm>

using namespace Camera;

namespace {

constexpr ULONG kSensorResultsTimeoutMs = 20000;
constexpr ULONG kReadingTimeoutMs = 60000;
constexpr ULONG kDefaultTimeoutMs = 5000;

// The APE test server whose sensor-test mask has 16 bits and whose results come as nested records.
constexpr std::uint32_t kTestServerWithNestedResults = 7;

// The bits of the sensor-test mask, by test id; other ids add none.
std::uint16_t SensorTestBit(LONG id)
{
    switch (id) {
    case 1: return 0x001;
    case 2: return 0x002;
    case 3: return 0x004;
    case 4: return 0x008;
    case 5: return 0x010;
    case 6: return 0x020;
    case 7:
    case 9: return 0x040;
    case 8:
    case 10: return 0x080;
    case 11: return 0x100;
    default: return 0;
    }
}

// The reply to [2D 00]: 10 status | 11 sub-block count | 12 [0D][L][record]
constexpr std::size_t kRecordAt = 12;
constexpr std::size_t kShortValuesAt = 14;
constexpr std::size_t kShortFormWithMacro = 16;
constexpr std::uint8_t kLongForm = 0x54;
constexpr std::size_t kLongWordsAt = 16;
constexpr std::size_t kNestedCountAt = 15;
constexpr std::size_t kNestedAt = 16;

// The short record's values, one byte each: value 1 at byte 14.
constexpr Sensor kShortValues[] = {
    Sensor::Brightness,         Sensor::ColourDifference, Sensor::LargeBlemishClusters, Sensor::SizeOfLargestCluster,
    Sensor::DeadPixels,         Sensor::MildDeadPixels,   Sensor::CornerDarkening,      Sensor::ShutterBrightness,
    Sensor::NDFilterBrightness, Sensor::MacroBrightness,  Sensor::MacroVignetting};

// AverageBrightnessLow to BWeakPixelCount, in the order of every layout that carries them.
constexpr Sensor kPixelCounts[] = {
    Sensor::AverageBrightnessLow, Sensor::AverageBrightnessHigh, Sensor::MinorCoupletCentre, Sensor::MinorCoupletBorder,
    Sensor::MajorCoupletCentre,   Sensor::MajorCoupletBorder,    Sensor::GrDeadPixelCount,   Sensor::GbDeadPixelCount,
    Sensor::RDeadPixelCount,      Sensor::BDeadPixelCount,       Sensor::GrWeakPixelCount,   Sensor::GbWeakPixelCount,
    Sensor::RWeakPixelCount,      Sensor::BWeakPixelCount};

// The long record's 32-bit words W0 to W21.
constexpr Sensor kLongWords[] = {
    Sensor::CornerDarkening,      Sensor::ExposureTimeOrLowSnr,  Sensor::AnalogGainOrHighSnr,
    Sensor::AverageBrightnessLow, Sensor::AverageBrightnessHigh, Sensor::MinorCoupletCentre,
    Sensor::MinorCoupletBorder,   Sensor::MajorCoupletCentre,    Sensor::MajorCoupletBorder,
    Sensor::GrDeadPixelCount,     Sensor::GbDeadPixelCount,      Sensor::RDeadPixelCount,
    Sensor::BDeadPixelCount,      Sensor::GrWeakPixelCount,      Sensor::GbWeakPixelCount,
    Sensor::RWeakPixelCount,      Sensor::BWeakPixelCount,       Sensor::MacroVignetting,
    Sensor::MacroBrightnessLow,   Sensor::MacroBrightnessHigh,   Sensor::ShutterBrightness,
    Sensor::NDFilterBrightness};

// A nested record: [id][length counting all of it][2 bytes][values from +4].
struct NestedRecord {
    std::uint8_t id;
    std::uint8_t length; // 0: an iris record, 4 + 4n long
    std::uint32_t recordSet;
    int firstVersion;
    bool sixteenBit;
    std::vector<Sensor> values;
};

const std::vector<NestedRecord> kNestedRecords = [] {
    const std::vector<Sensor> pictures{Sensor::TotalPixels, Sensor::Vignetting, Sensor::ExposureTime,
                                       Sensor::AnalogGain};
    std::vector<Sensor> picture = pictures;
    picture.insert(picture.end(), std::begin(kPixelCounts), std::end(kPixelCounts));
    picture.push_back(Sensor::DigitalGain);
    const std::vector<Sensor> filters{Sensor::NDFilterBrightnessLow, Sensor::NDFilterBrightnessHigh,
                                      Sensor::MecShutterBrightnessLow, Sensor::MecShutterBrightnessHigh};
    const std::vector<Sensor> positions{Sensor::InfinityVignetting,     Sensor::InfinityBrightnessLow,
                                        Sensor::InfinityBrightnessHigh, Sensor::MacroVignetting,
                                        Sensor::MacroBrightnessLow,     Sensor::MacroBrightnessHigh};
    const std::vector<Sensor> blemishes{Sensor::BlemishCountLow, Sensor::BlemishCountHigh, Sensor::BlemishThresholdLow,
                                        Sensor::BlemishThresholdHigh};
    std::vector<Sensor> couplets{Sensor::Vignetting};
    couplets.insert(couplets.end(), std::begin(kPixelCounts), std::begin(kPixelCounts) + 6);
    couplets.insert(couplets.end(), {Sensor::DeadPixelCount, Sensor::WeakPixelCount});
    return std::vector<NestedRecord>{
        {0x13, 80, 1, 5, false, picture}, {0x24, 20, 1, 5, false, filters},   {0x25, 28, 1, 5, false, positions},
        {0x26, 0, 1, 5, false, {}},       {0x28, 12, 1, 6, true, blemishes},  {0xD3, 40, 2, 5, false, couplets},
        {0xD4, 20, 2, 5, false, filters}, {0xD5, 28, 2, 5, false, positions},
    };
}();

// The checked getters of the picture results, by value number.
LONG PictureValue(IPictureResults& picture, HRESULT (STDMETHODCALLTYPE IPictureResults::*getter)(LONG*))
{
    LONG value = 0;
    (picture.*getter)(&value);
    return value;
}

} // namespace

ObjectPtr<CCameraSensorTestResults> CCameraTests::NewSensorResults()
{
    auto results = CreateChildObject<CCameraSensorTestResults>(GetSubsystemAccess(), CameraError::CreateFailed);
    results->ResetResults();
    return results;
}

void CCameraTests::HandOutSensorResults(const ObjectPtr<CCameraSensorTestResults>& results, int version, void** out)
{
    ThrowIfFalse(out && results->QueryInterface(CCameraSensorTestResults::VersionIid(version), out) == S_OK,
                 CameraError::NoInterface);
}

std::uint16_t CCameraTests::SensorTestsToMask(ICameraSensorTests& tests)
{
    LONG count = 0;
    tests.get_Count(&count);
    std::uint16_t mask = 0;
    for (LONG index = 0; index < count; ++index) {
        LONG id = 1;
        tests.get_Item(index, &id);
        mask |= SensorTestBit(id);
    }
    return mask;
}

// [26 n][FA 04 c 00][F9 08 c format resolution parameter 00 00][53 04 01 58], and the mask when there is one.
void CCameraTests::SosSendSensorTestMessage(std::uint8_t camera, std::uint16_t mask, std::uint8_t format,
                                            std::uint8_t resolution, std::uint8_t parameter)
{
    const MethodTrace trace("CCameraTests::SosSendSensorTestMessage", Log());
    auto request = NewRequest(kSosCameraTest, {SosTestId::Picture});
    request.BeginSubBlocks();
    request.AddSubBlock(SosBlock::Camera, {camera, 0});
    request.AddSubBlock(SosBlock::Capture, {camera, format, resolution, parameter, 0, 0});
    request.AddSubBlock(SosBlock::TestKind, {TestKind::Sensor, kTestKindEnd});
    if (mask != 0) {
        // Test servers before 7 take one byte of the mask.
        if (testServerVersion_.major < kTestServerWithNestedResults)
            request.AddSubBlock(SosBlock::SensorTests, {1, 1, LowByte(mask), 0, 0, 0});
        else
            request.AddSubBlock(SosBlock::SensorTests, {1, 2, HighByte16(mask), LowByte(mask), 0, 0});
    }
    const auto reply = Exchange(request);
    reply.Require(reply.U8(11) == 0, CameraError::UnexpectedReply);
}

STDMETHODIMP CCameraTests::StartSensorTest(ICameraSettings2* settings, ICameraSensorTests* tests)
{
    return Guarded("CCameraTests::StartSensorTest", [&] {
        ThrowIfFalse(settings, CameraError::NullPointer);
        ReadConfigurationQuietly();
        const LONG camera = Read(settings, &ICameraSettings2::get_CameraNumber);
        resultsCamera_ = static_cast<std::uint32_t>(camera);
        if (RouteInEffect() == Route::CameraServer)
            return CameraServerSendCameraTest(LowByte(camera), CameraServerTest::Picture);
        ThrowIfFalse(tests, CameraError::NullPointer);
        const std::uint16_t mask = SensorTestsToMask(*tests);
        if (mask != 0)
            testServerVersion_ = QueryServerVersion(Resource::ApeTest); // the mask takes the server's form
        const auto format = LowByte(Read(settings, &ICameraSettings2::get_ImageFormat));
        const auto resolution = LowByte(Read(settings, &ICameraSettings2::get_Resolution));
        const auto parameter = LowByte(Read(settings, &ICameraSettings2::get_CaptureParameter));
        SosSendSensorTestMessage(LowByte(camera), mask, format, resolution, parameter);
    });
}

STDMETHODIMP CCameraTests::RunSensorTest(ICameraSettings2* settings, ICameraSensorTests* tests,
                                         ICameraSensorTestResults** results)
{
    return Guarded("CCameraTests::RunSensorTest", [&] {
        ThrowIfFalse(settings && tests && results, CameraError::NullPointer);
        ReadConfigurationQuietly();
        const std::uint16_t mask = SensorTestsToMask(*tests);
        const LONG camera = Read(settings, &ICameraSettings2::get_CameraNumber);
        const auto format = LowByte(Read(settings, &ICameraSettings2::get_ImageFormat));
        const auto resolution = LowByte(Read(settings, &ICameraSettings2::get_Resolution));
        const auto parameter = LowByte(Read(settings, &ICameraSettings2::get_CaptureParameter));
        resultsCamera_ = static_cast<std::uint32_t>(camera);
        void** out = reinterpret_cast<void**>(results);
        if (RouteInEffect() == Route::CameraServer) {
            CameraServerSendCameraTest(LowByte(camera), CameraServerTest::Picture);
            const auto picture = CameraServerGetTestResultsRetry(kPollIntervalMs, kPollCount);
            return CreateSensorTestsFromPictureResults(1, *picture, out);
        }
        // The mask takes the form of the test server as last asked; this method does not ask.
        SosSendSensorTestMessage(LowByte(camera), mask, format, resolution, parameter);
        SetReceiveTimeout(kSensorResultsTimeoutMs);
        CheckHr(WaitSosSensorTestResults(1, out, kPollIntervalMs, kPollCount));
        SetReceiveTimeout(kDefaultTimeoutMs);
    });
}

STDMETHODIMP CCameraTests::GetSensorTestResultsFromProduct(ICameraSensorTestResults** results)
{
    return Guarded("CCameraTests::GetSensorTestResultsFromProduct", [&] {
        ThrowIfFalse(results, CameraError::NullPointer);
        SetReceiveTimeout(kReadingTimeoutMs);
        void** out = reinterpret_cast<void**>(results);
        if (CurrentRoute() == Route::CameraServer) {
            const auto picture = CameraServerGetTestResultsRetry(kPollIntervalMs, kPollCount);
            CreateSensorTestsFromPictureResults(1, *picture, out);
        } else {
            SetReceiveTimeout(kSensorResultsTimeoutMs);
            CheckHr(WaitSosSensorTestResults(1, out, kPollIntervalMs, kPollCount));
        }
        SetReceiveTimeout(kDefaultTimeoutMs);
    });
}

HRESULT CCameraTests::WaitSosSensorTestResults(int version, void** out, DWORD intervalMs, int count)
{
    const MethodTrace trace("CCameraTests::WaitSosSensorTestResults", Log());
    const bool nested = version >= 5;
    for (;;) {
        const HRESULT hr = Attempt([&] {
            auto request = NewRequest(kSosCameraTest, {SosTestId::Results, 0});
            if (nested)
                ThrowIfFalse(out, CameraError::NullPointer);
            const auto reply = Exchange(request);
            // Status 0 without a record: the results are not ready yet.
            reply.Require(reply.U8(11) != 0, CameraError::NotReady);
            reply.Require(reply.U8(kRecordAt) == SosBlock::Results, CameraError::UnexpectedReply);
            DecodeSosSensorRecord(version, reply, out);
        });
        const bool busy = hr == CameraError::NotReady || (nested && hr == CameraError::Status67Or24);
        if (!busy)
            return hr;
        Sleep(intervalMs);
        if (--count <= 0)
            return hr;
    }
}

void CCameraTests::DecodeSosSensorRecord(int version, const Reply& reply, void** out)
{
    const std::uint8_t length = reply.U8(kRecordAt + 1);
    if (version >= 5) {
        const MethodTrace trace(version == 5 ? "CCameraTests::HandleTestResults5" : "CCameraTests::HandleTestResults6",
                                Log());
        const int records = reply.U8(kNestedCountAt);
        if (records == 0)
            Fail(CameraError::NotReady); // no object is made
        const auto results = NewSensorResults();
        std::size_t at = kNestedAt;
        for (int left = records; left > 0; --left) {
            const ByteView record = reply.Slice(at);
            const std::uint8_t id = record.U8(0);
            const std::uint8_t size = record.U8(1);
            const auto known = std::ranges::find_if(
                kNestedRecords, [&](const NestedRecord& r) { return r.id == id && r.firstVersion <= version; });
            if (known == kNestedRecords.end()) {
                at += size < 2 ? 1 : size; // skipped whole
                continue;
            }
            resultRecordSet_ = known->recordSet;
            if (known->length == 0) {
                const std::size_t irisCount = record.U8(2);
                if (size != 4 + 4 * irisCount) {
                    Error(CameraError::BadResultLength); // reported on its own first, then with the frames
                    reply.Fail(CameraError::BadResultLength);
                }
                for (std::size_t i = 0; i < irisCount; ++i)
                    results->AddIrisTestResult(record.S32(4 + 4 * i));
            } else {
                reply.Require(size == known->length, CameraError::BadResultLength);
                for (std::size_t i = 0; i < known->values.size(); ++i)
                    results->Set(known->values[i],
                                 known->sixteenBit ? LONG{record.U16(4 + 2 * i)} : LONG{record.S32(4 + 4 * i)});
            }
            at += size;
        }
        return HandOutSensorResults(results, version, out);
    }

    const auto results = NewSensorResults();
    if (version >= 3 && length >= kLongForm) {
        for (std::size_t word = 0; word < std::size(kLongWords); ++word)
            results->Set(kLongWords[word], reply.S32(kLongWordsAt + 4 * word));
    } else {
        const std::size_t values = version == 1 ? 9 : 11;
        const bool macro = length == kShortFormWithMacro;
        for (std::size_t value = 0; value < values; ++value)
            results->Set(kShortValues[value], value < 9 || macro ? LONG{reply.U8(kShortValuesAt + value)} : 0);
    }
    HandOutSensorResults(results, version, out);
}

void CCameraTests::CreateSensorTestsFromPictureResults(int version, IPictureResults& picture, void** out)
{
    const MethodTrace trace("CCameraTests::CreateSensorTestsFromPictureResults", Log());
    ThrowIfFalse(out, CameraError::NullPointer);
    const auto results = NewSensorResults();
    using P = IPictureResults;
    const std::pair<Sensor, HRESULT (STDMETHODCALLTYPE P::*)(LONG*)> basic[] = {
        {Sensor::Brightness, &P::get_Brightness},
        {Sensor::ColourDifference, &P::get_ColourDifference},
        {Sensor::LargeBlemishClusters, &P::get_LargeBlemishClusters},
        {Sensor::SizeOfLargestCluster, &P::get_SizeOfLargestCluster},
        {Sensor::DeadPixels, &P::get_DeadPixels},
        {Sensor::MildDeadPixels, &P::get_MildDeadPixels},
        {Sensor::CornerDarkening, &P::get_CornerDarkening}};
    HRESULT(STDMETHODCALLTYPE P::*const details[])
    (LONG*) = {&P::get_DetailValue5,  &P::get_DetailValue6,  &P::get_DetailValue7,  &P::get_DetailValue8,
               &P::get_DetailValue9,  &P::get_DetailValue10, &P::get_DetailValue11, &P::get_DetailValue12,
               &P::get_DetailValue13, &P::get_DetailValue14, &P::get_DetailValue15, &P::get_DetailValue16,
               &P::get_DetailValue17, &P::get_DetailValue18};

    if (version <= 4) {
        for (const auto& [property, getter] : basic)
            results->Set(property, PictureValue(picture, getter));
    }
    if (version <= 3) {
        results->Set(Sensor::ShutterBrightness, 0);
        results->Set(Sensor::NDFilterBrightness, 0);
    } else {
        for (std::size_t i = 0; i < std::size(details); ++i)
            results->Set(kPixelCounts[i], PictureValue(picture, details[i]));
    }
    if (version == 4) {
        results->Set(Sensor::TotalNumberOfPixels, PictureValue(picture, &P::get_DetailValue1));
        results->Set(Sensor::MacroVignetting, PictureValue(picture, &P::get_DetailValue2));
        results->Set(Sensor::ExposureTimeOrLowSnr, PictureValue(picture, &P::get_DetailValue3));
        results->Set(Sensor::AnalogGainOrHighSnr, PictureValue(picture, &P::get_DetailValue4));
    } else if (version >= 5) {
        results->Set(Sensor::TotalPixels, PictureValue(picture, &P::get_DetailValue1));
        results->Set(Sensor::Vignetting, PictureValue(picture, &P::get_DetailValue2));
        results->Set(Sensor::BlemishCount, PictureValue(picture, &P::get_SizeOfLargestCluster));
    }
    HandOutSensorResults(results, version, out);
}

HRESULT CCameraTests::ReadSensorTestResults(int version, void** out)
{
    // The receive time-out goes back to 5000 ms on every way out, also where an earlier call raised it and this one
    // refuses its pointer. A stream made later starts with it.
    struct DefaultTimeout {
        CCameraTests& feature;
        ~DefaultTimeout()
        {
            if (const auto stream = feature.ExistingDefaultStream())
                stream->SetTimeout(Kvo::Communication::CStream::ReceiveTimeout, kDefaultTimeoutMs);
        }
    };
    static constexpr const char* kNames[] = {
        "CCameraTests::ReadSensorTestResults2", "CCameraTests::ReadSensorTestResults3",
        "CCameraTests::ReadSensorTestResults4", "CCameraTests::ReadSensorTestResults5",
        "CCameraTests::ReadSensorTestResults6"};
    return Guarded(kNames[version - 2], [&] {
        const DefaultTimeout guard{*this};
        if (version >= 5)
            resultRecordSet_ = 0;
        ThrowIfFalse(out, CameraError::NullPointer);
        SetReceiveTimeout(kReadingTimeoutMs);
        if (CurrentRoute() == Route::CameraServer) {
            const auto picture = CameraServerGetTestResultsRetry(kPollIntervalMs, kPollCount);
            return CreateSensorTestsFromPictureResults(version, *picture, out);
        }
        if (version == 4 && testServerVersion_.major >= kTestServerWithNestedResults)
            Fail(CameraError::TestServerTooNew);
        if (version >= 5 && testServerVersion_.major < kTestServerWithNestedResults)
            Fail(CameraError::TestServerTooOld);
        SetReceiveTimeout(kSensorResultsTimeoutMs);
        CheckHr(WaitSosSensorTestResults(version, out, kPollIntervalMs, kPollCount));
    });
}

STDMETHODIMP CCameraTests::ReadSensorTestResults2(ICameraSensorTestResults2** results)
{
    return ReadSensorTestResults(2, reinterpret_cast<void**>(results));
}

STDMETHODIMP CCameraTests::ReadSensorTestResults3(ICameraSensorTestResults3** results)
{
    return ReadSensorTestResults(3, reinterpret_cast<void**>(results));
}

STDMETHODIMP CCameraTests::ReadSensorTestResults4(ICameraSensorTestResults4** results)
{
    return ReadSensorTestResults(4, reinterpret_cast<void**>(results));
}

STDMETHODIMP CCameraTests::ReadSensorTestResults5(ICameraSensorTestResults5** results)
{
    return ReadSensorTestResults(5, reinterpret_cast<void**>(results));
}

STDMETHODIMP CCameraTests::ReadSensorTestResults6(ICameraSensorTestResults6** results)
{
    return ReadSensorTestResults(6, reinterpret_cast<void**>(results));
}

// The host's record of the camera server's version; 65535.65535 where the host has none.
CCameraTests::Version CCameraTests::HostServerVersionOrUnknown()
{
    constexpr std::uint32_t kUnknown = 0xFFFF;
    CComPtr<IUnknown> information;
    CheckHr(GetSubsystemAccess().GetSubsystem(__uuidof(IProductInformationSubsystem), information.Put()));
    const auto servers = Query<IProductServerInformation>(information);
    CComPtr<IServerVersionList> list;
    CComPtr<IServerVersion> version;
    if (!servers || FAILED(servers->GetServerVersions(list.Put())) || !list ||
        FAILED(list->GetServerVersion(Resource::Camera, version.Put())) || !version)
        return {kUnknown, kUnknown};
    LONG major = kUnknown;
    LONG minor = kUnknown;
    version->get_Major(&major);
    version->get_Minor(&minor);
    return {static_cast<std::uint32_t>(major), static_cast<std::uint32_t>(minor)};
}

// Waits for the camera server's reply to the autofocus test: 10 status | 11 sub-block count | 12 [2D ...] |
// 16-43 seven 32-bit values.
STDMETHODIMP CCameraTests::GetAutoFocusTestResults(LONG timeout, IAutoFocusTestResults** results)
{
    constexpr std::uint8_t kAutoFocusValues = 0x2D;
    constexpr std::size_t kValuesAt = 16;
    return Guarded("CCameraTests::GetAutoFocusTestResults", [&] {
        const auto reply = AwaitUnrequestedReply(kRunTest, static_cast<ULONG>(timeout));
        if (reply.Id() != *kRunTest.replyId)
            FailUnrequested(reply, CameraError::UnexpectedReply);
        if (const HRESULT hr = kCameraServerStatus[reply.U8(10)]; FAILED(hr))
            FailUnrequested(reply, hr);
        const Version server = HostServerVersionOrUnknown();
        const bool newEnough =
            server.major > 11 || (server.major == 11 && server.minor >= 1) || (server.major == 10 && server.minor == 1);
        if (!newEnough)
            FailUnrequested(reply, CameraError::ServerTooOld);
        if (reply.U8(11) == 0 || reply.U8(12) != kAutoFocusValues)
            FailUnrequested(reply, CameraError::NoAutoFocusValues);

        std::array<LONG, 7> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = reply.S32(kValuesAt + 4 * i);
        auto object = CreateChildObject<CAutoFocusTestResults>(GetSubsystemAccess(), CameraError::CreateFailed);
        object->SetResults(values);
        ThrowIfFalse(results, CameraError::NoInterface); // the reply is taken all the same
        HandOut(std::move(object), results);
    });
}

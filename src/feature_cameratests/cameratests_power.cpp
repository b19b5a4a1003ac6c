#include "feature_cameratests/cameratests_internal.h"

using namespace Camera;

namespace {

namespace PowerCommand {
constexpr std::uint8_t On = 0x58;
constexpr std::uint8_t Off = 0x59;
} // namespace PowerCommand

} // namespace

// [57][count][4E 08 command p value-high value-low 00 00][FA 04 camera 00], and [F7 04 00 mode] for a mode.
void CCameraTests::SosCameraPowerCtrl(std::uint8_t camera, std::uint8_t mode, std::uint8_t command, bool flag,
                                      std::uint16_t value)
{
    const MethodTrace trace("CCameraTests::SosCameraPowerCtrl", Log());
    auto request = NewRequest(kSosCameraTest, {SosTestId::Power});
    request.BeginSubBlocks();
    request.AddSubBlock(SosBlock::PowerControl, {command, flag ? PowerCommand::On : PowerCommand::Off,
                                                 HighByte16(value), LowByte(value), 0, 0});
    request.AddSubBlock(SosBlock::Camera, {camera, 0});
    if (mode != 0)
        request.AddSubBlock(SosBlock::Mode, {0, mode});
    Exchange(request);
}

// [camera][00][word][00][sub-block count][sub-blocks], by the camera server's major version.
void CCameraTests::SendActivation(std::uint8_t camera, bool on, std::uint8_t secondMode, std::uint8_t mode)
{
    constexpr std::uint8_t kModeBlock = 0x27;
    auto request = NewRequest(kActivate, {camera, 0});
    const std::uint32_t major = cameraServerVersion_.major;
    request.AppendU16(major < 8 && on ? 0x0040 : 0x0000);
    request.AppendZero();
    request.BeginSubBlocks();
    if (major >= 11)
        request.AddSubBlock(kModeBlock, on ? std::initializer_list<std::uint8_t>{1, secondMode}
                                           : std::initializer_list<std::uint8_t>{0, 0});
    else if (major >= 8 && on)
        request.AddSubBlock(kModeBlock, {0, mode});
    Exchange(request);
}

void CCameraTests::SendDeactivation(std::uint8_t camera) { Exchange(kDeactivate, {camera, 0}); }

STDMETHODIMP CCameraTests::Activate(ICameraSettings* settings)
{
    return Guarded("CCameraTests::Activate", [&] {
        ThrowIfFalse(settings, CameraError::NullPointer);
        const Route route = CurrentRoute();
        RefreshServerVersionIfStale();
        const auto camera = LowByte(Read(settings, &ICameraSettings::get_CameraNumber));
        const bool on = Read(settings, &ICameraSettings::get_FirstMode) == 1;
        if (route == Route::CameraServer)
            return SendActivation(camera, on, Read(settings, &ICameraSettings::get_SecondMode) == 1 ? 1 : 0, 1);
        SosCameraPowerCtrl(camera, on ? 1 : 0, PowerCommand::On, false, 0);
    });
}

STDMETHODIMP CCameraTests::Activate(LONG camera, LONG mode)
{
    return Guarded("CCameraTests::Activate", [&] {
        const Route route = CurrentRoute();
        RefreshServerVersionIfStale();
        if (route == Route::CameraServer)
            return SendActivation(LowByte(camera), mode == 1, 0, 1);
        SosCameraPowerCtrl(LowByte(camera), mode == 1 ? 1 : 0, PowerCommand::On, false, 0);
    });
}

STDMETHODIMP CCameraTests::Start(ICameraActivationSettings* settings)
{
    return Guarded("CCameraTests::Start", [&] {
        ThrowIfFalse(settings, CameraError::NullPointer);
        const Route route = CurrentRoute();
        RefreshServerVersionIfStale();
        const auto camera = LowByte(Read(settings, &ICameraActivationSettings::get_CameraNumber));
        const LONG mode = Read(settings, &ICameraActivationSettings::get_ActivationMode);
        if (route == Route::CameraServer)
            return SendActivation(camera, mode != 0, mode == 2 ? 1 : 0, LowByte(mode));
        activationMode_ = static_cast<std::uint32_t>(mode);
        const LONG parameter = Read(settings, &ICameraActivationSettings::get_PowerParameter);
        const LONG value = Read(settings, &ICameraActivationSettings::get_PowerValue);
        SosCameraPowerCtrl(camera, LowByte(mode), PowerCommand::On, parameter != 0, LowWord32(value));
    });
}

STDMETHODIMP CCameraTests::Deactivate(ICameraSettings* settings)
{
    return Guarded("CCameraTests::Deactivate", [&] {
        ThrowIfFalse(settings, CameraError::NullPointer);
        const Route route = CurrentRoute();
        const auto camera = LowByte(Read(settings, &ICameraSettings::get_CameraNumber));
        Read(settings, &ICameraSettings::get_FirstMode);
        if (route == Route::CameraServer)
            return SendDeactivation(camera);
        SosCameraPowerCtrl(camera, 0, PowerCommand::Off, false, 0);
    });
}

STDMETHODIMP CCameraTests::Deactivate(LONG camera)
{
    return Guarded("CCameraTests::Deactivate", [&] {
        if (CurrentRoute() == Route::CameraServer)
            return SendDeactivation(LowByte(camera));
        SosCameraPowerCtrl(LowByte(camera), 0, PowerCommand::Off, false, 0);
    });
}

STDMETHODIMP CCameraTests::Start(ICameraSettings* settings)
{
    return Guarded("CCameraTests::Start", [&] {
        ThrowIfFalse(settings, CameraError::NullPointer);
        const LONG camera = Peek(settings, &ICameraSettings::get_CameraNumber);
        const SosTest picture{.testId = SosTestId::Picture,
                              .camera = LowByte(camera),
                              .firstMode = Peek(settings, &ICameraSettings::get_FirstMode),
                              .secondMode = Peek(settings, &ICameraSettings::get_SecondMode),
                              .format = LowByte(Peek(settings, &ICameraSettings::get_ImageFormat)),
                              .resolution = LowByte(Peek(settings, &ICameraSettings::get_Resolution)),
                              .parameter = LowByte(Peek(settings, &ICameraSettings::get_CaptureParameter)),
                              .flashWhiteBalance = Peek(settings, &ICameraSettings::get_FlashWhiteBalanceTest) == 1,
                              .autofocus = Peek(settings, &ICameraSettings::get_AutoFocusTest) == 1};
        resultsCamera_ = static_cast<std::uint32_t>(camera); // whatever the route
        const Route route = CurrentRoute();
        if (picture.autofocus && picture.flashWhiteBalance)
            Fail(CameraError::BothTests);
        if (picture.flashWhiteBalance)
            flashWhiteBalanceValid_ = false; // the values to come are this test's, on either route

        if (route == Route::CameraServer) {
            if (picture.autofocus)
                Fail(CameraError::NotSupported);
            return CameraServerSendCameraTest(picture.camera, picture.flashWhiteBalance
                                                                  ? CameraServerTest::FlashWhiteBalance
                                                                  : CameraServerTest::Picture);
        }
        CheckHr(SosSendAndWaitCameraTest(picture));
        // The results of the test just started: [53 04 kind 58] alone.
        SosTest results{.testId = SosTestId::Results,
                        .format = picture.format,
                        .resolution = picture.resolution,
                        .parameter = picture.parameter};
        if (picture.autofocus) {
            results.autofocus = true;
            CheckHr(SosSendAndWaitCameraTest(results));
        } else if (picture.flashWhiteBalance) {
            results.flashWhiteBalance = true;
            CheckHr(SosSendAndWaitCameraTest(results));
        }
    });
}

STDMETHODIMP CCameraTests::Snap(ICameraSettings* settings)
{
    return Guarded("CCameraTests::Snap", [&] {
        ThrowIfFalse(settings, CameraError::NullPointer);
        SendSnap(settings, Peek(settings, &ICameraSettings::get_AutoFocusTest) == 1);
    });
}

STDMETHODIMP CCameraTests::Snap(ICameraSettings2* settings)
{
    return Guarded("CCameraTests::Snap", [&] {
        ThrowIfFalse(settings, CameraError::NullPointer);
        SendSnap(settings, false);
    });
}

template <class Settings>
void CCameraTests::SendSnap(Settings* settings, bool autofocus)
{
    const Route route = CurrentRoute();
    const LONG firstMode = Peek(settings, &Settings::get_FirstMode);
    const LONG camera = Peek(settings, &Settings::get_CameraNumber);
    if (route == Route::CameraServer) {
        if (firstMode != 1)
            Fail(CameraError::BadArgument);
        return CameraServerSendCameraTest(LowByte(camera), CameraServerTest::Snapshot);
    }
    CheckHr(SosSendAndWaitCameraTest({.testId = SosTestId::Snapshot,
                                      .camera = LowByte(camera),
                                      .firstMode = firstMode,
                                      .secondMode = Peek(settings, &Settings::get_SecondMode),
                                      .format = LowByte(Peek(settings, &Settings::get_ImageFormat)),
                                      .resolution = LowByte(Peek(settings, &Settings::get_Resolution)),
                                      .parameter = LowByte(Peek(settings, &Settings::get_CaptureParameter)),
                                      .autofocus = autofocus}));
}

// [10 s 00 00 00 00]: s 1 switches the flash on, 2 off.
STDMETHODIMP CCameraTests::FlashLight(LONG on)
{
    return Guarded("CCameraTests::FlashLight", [&] {
        if (CurrentRoute() == Route::Sos) {
            constexpr std::uint8_t kFlash = 0x10;
            return Exchange(kSosFlashLight, {kFlash, std::uint8_t(on == 1 ? 1 : 2), 0, 0, 0, 0}), void();
        }
        if (on != 1)
            Fail(CameraError::BadArgument);
        CameraServerSendCameraTest(1, CameraServerTest::FlashLight);
    });
}

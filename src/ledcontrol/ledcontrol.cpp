#include "ledcontrol/ledcontrol.h"

#include <errors/ledcontrol.h>

namespace {

constexpr StatusTable kWriteStatus{LedError::Failed,
                                   {{2, LedError::Status2Or14},
                                    {3, LedError::Status3},
                                    {4, LedError::Status4},
                                    {5, LedError::Status5},
                                    {6, LedError::Status6},
                                    {7, LedError::Status7},
                                    {11, LedError::Status11},
                                    {12, LedError::Status12},
                                    {13, LedError::Status13},
                                    {14, LedError::Status2Or14}}};
constexpr StatusTable kReadStatus{LedError::Failed, {{14, LedError::Status2Or14}}};
constexpr StatusTable kPlainStatus{LedError::Failed};

constexpr Operation Ask(std::uint8_t resource, std::uint8_t requestId, std::uint8_t replyId, const StatusTable* status)
{
    return {.resource = resource,
            .requestId = requestId,
            .replyId = replyId,
            .wrongReply = LedError::UnexpectedReply,
            .status = status};
}

constexpr Operation kReadSettings = Ask(Resource::Light, 0x01, 0x02, &kReadStatus);
constexpr Operation kWriteSettings = Ask(Resource::Light, 0x03, 0x04, &kWriteStatus);
constexpr Operation kControl = Ask(Resource::Light, 0x05, 0x06, &kWriteStatus);
constexpr Operation kReadLuminance = Ask(Resource::Light, 0x08, 0x09, nullptr);
constexpr Operation kSwitchDisco = Ask(Resource::Light, 0x11, 0x12, &kPlainStatus);
constexpr Operation kSetDisco = Ask(Resource::Light, 0x13, 0x14, &kPlainStatus);
constexpr Operation kSosControl = Ask(Resource::ApeTest, 0x46, 0x47, &kPlainStatus);

namespace SubBlock {
constexpr std::uint8_t DisplayIntensity = 0x03;
constexpr std::uint8_t KbdIntensity = 0x04;
constexpr std::uint8_t Time = 0x05;
constexpr std::uint8_t FlashlightTime = 0x0C;
constexpr std::uint8_t SensorMode = 0x10;
constexpr std::uint8_t TriggerRepeat = 0x11;
} // namespace SubBlock

// The Light server's targets, named after the sub-blocks that they take.
namespace Target {
constexpr std::uint8_t Display1 = 0x01;
constexpr std::uint8_t Keyboard1 = 0x02;
constexpr std::uint8_t Display2 = 0x04;
constexpr std::uint8_t Keyboard2 = 0x08;
constexpr std::uint8_t Flashlight = 0x10;
constexpr std::uint8_t Triggered = 0x80;
} // namespace Target

constexpr std::uint8_t kTime = 2;
constexpr std::uint32_t kSensorModeSetting = 0x4000;
constexpr std::uint8_t kDisco = 1;
constexpr std::uint8_t kDiscoStart = 1;
constexpr std::uint8_t kDiscoStop = 2;

enum class Route { Light, Trigger, Sos };

struct Led {
    Route route;
    std::uint8_t target;
    std::uint8_t extraTarget;
};

// By LED number.
constexpr Led kLeds[] = {
    {Route::Light, Target::Display1, 0},
    {Route::Light, Target::Keyboard1, 0},
    {Route::Light, Target::Flashlight, 0},
    {Route::Light, Target::Display2, 0},
    {Route::Light, Target::Keyboard2, 0},
    {Route::Sos, 0x20, 0},
    {Route::Sos, 0x40, 0},
    {Route::Trigger, Target::Triggered, 0x01},
    {Route::Sos, 0, 0x01},
    {Route::Sos, 0, 0x02},
    {Route::Sos, 0, 0x04},
};

const Led& FindLed(LONG number)
{
    ThrowIfFalse(number >= 0 && number < std::ssize(kLeds), LedError::BadLed);
    return kLeds[number];
}

// The wire counts states from 1.
std::uint8_t LightState(LONG state)
{
    ThrowIfFalse(state >= 0 && state <= 4, LedError::BadState);
    return LowByte(state + 1);
}

constexpr bool IsAmbientMode(LONG mode) { return mode >= 163 && mode <= 167; }

} // namespace

STDMETHODIMP CLedControl::SetLedState(LONG led, LONG state)
{
    return Guarded("CLedControl::SetLedState", [&] {
        const auto& [route, target, extraTarget] = FindLed(led);
        switch (route) {
        case Route::Light: return SendLedStateRequest(target, state);
        case Route::Trigger: return SendLedTriggerRequest(extraTarget, state, 0, 0);
        case Route::Sos: return SendSosLedStateRequest(target, extraTarget, state);
        }
    });
}

STDMETHODIMP CLedControl::SetLedStateWithTrigger(LONG led, LONG state, LONG repeat1, LONG repeat2)
{
    return Guarded("CLedControl::SetLedStateWithTrigger", [&] {
        const Led& found = FindLed(led);
        ThrowIfFalse(found.route == Route::Trigger, LedError::BadLed);
        SendLedTriggerRequest(found.extraTarget, state, repeat1, repeat2);
    });
}

void CLedControl::SendLedStateRequest(std::uint8_t target, LONG state)
{
    const bool display = target == Target::Display1 || target == Target::Display2;
    const bool keyboard = target == Target::Keyboard1 || target == Target::Keyboard2;

    auto request = NewRequest(kControl, {target, LightState(state), 0, 0, 0});
    request.BeginSubBlocks();
    if (intensity_ != kNoIntensity && state == 0 && (display || keyboard))
        request.AddSubBlock(display ? SubBlock::DisplayIntensity : SubBlock::KbdIntensity, {LowByte(intensity_), 0});
    if (target == Target::Flashlight)
        request.AddSubBlock(SubBlock::FlashlightTime, {kTime, 0});
    if (display)
        request.AddSubBlock(SubBlock::Time, {kTime, 0});
    Exchange(request);
}

void CLedControl::SendLedTriggerRequest(std::uint8_t trigger, LONG state, LONG repeat1, LONG repeat2)
{
    auto request = NewRequest(kControl, {Target::Triggered, LightState(state), trigger, 0, 0});
    request.BeginSubBlocks();
    if (repeat1 != 0)
        request.AddSubBlock(SubBlock::TriggerRepeat,
                            {HighByte16(repeat1), LowByte(repeat1), HighByte16(repeat2), LowByte(repeat2), 0, 0});
    Exchange(request);
}

void CLedControl::SendSosLedStateRequest(std::uint8_t target, std::uint8_t extraTarget, LONG state)
{
    if (state != 0 && state != 1)
        ThrowHr(LedError::BadState); // on this route callers get the code alone, without a text
    Exchange(kSosControl, {target, LightState(state), 0, extraTarget, 0, 0});
}

STDMETHODIMP CLedControl::put_Intensity(LONG intensity)
{
    return Guarded("CLedControl::put_Intensity", [&] {
        ThrowIfFalse(intensity >= kNoIntensity && intensity <= 100, LedError::BadIntensity);
        intensity_ = intensity;
    });
}

STDMETHODIMP CLedControl::get_Intensity(LONG* intensity)
{
    return CopyOut("CLedControl::get_Intensity", intensity, intensity_, LedError::NullPointer);
}

STDMETHODIMP CLedControl::ReadLuminance(LONG* luminance)
{
    return Guarded("CLedControl::ReadLuminance", [&] {
        ThrowIfFalse(luminance, LedError::NullPointer);
        *luminance = Exchange(kReadLuminance, {0, 0}).U16(10);
    });
}

STDMETHODIMP CLedControl::WriteAmbientMode(LONG mode)
{
    return Guarded("CLedControl::WriteAmbientMode", [&] {
        auto request = NewRequest(kWriteSettings);
        if (!IsAmbientMode(mode))
            FailUnsent(request, LedError::BadAmbientMode);
        request.AppendZero();
        request.BeginSubBlocks();
        request.AddSubBlock(SubBlock::SensorMode, {LowByte(mode), 0});
        Exchange(request);
    });
}

STDMETHODIMP CLedControl::ReadAmbientMode(LONG* mode)
{
    return Guarded("CLedControl::ReadAmbientMode", [&] {
        ThrowIfFalse(mode, LedError::NullPointer);
        auto request = NewRequest(kReadSettings, {0, 0});
        request.AppendU32(kSensorModeSetting);

        // 10 status | 11 sub-block count | 12 id | 13 length | 14 mode
        const auto reply = Exchange(request);
        reply.Require(reply.U8(11) != 0 && reply.U8(12) == SubBlock::SensorMode, LedError::UnexpectedReply);
        reply.Require(IsAmbientMode(reply.U8(14)), LedError::BadAmbientMode);
        *mode = reply.U8(14);
    });
}

STDMETHODIMP CLedControl::StartDiscoPattern()
{
    return Guarded("CLedControl::StartDiscoPattern", [&] { Exchange(kSwitchDisco, {kDisco, kDiscoStart}); });
}

STDMETHODIMP CLedControl::StopDiscoPattern()
{
    return Guarded("CLedControl::StopDiscoPattern", [&] { Exchange(kSwitchDisco, {kDisco, kDiscoStop}); });
}

STDMETHODIMP CLedControl::SetDiscoPattern(LONG pattern, LONG selector)
{
    return Guarded("CLedControl::SetDiscoPattern", [&] {
        auto request = NewRequest(kSetDisco, {LowByte(selector), 0});
        request.AppendU32(pattern);
        Exchange(request);
    });
}

#include "feature_audioserver/audioserver.h"

#include "feature_audioserver/audioserver_tables.h"

using namespace AudioServerTables;

namespace {

// The accessory-mode address, in layer block 6, item 1: 10 status | 12 address (16 bits)
constexpr std::uint8_t kAccessoryAddressRead = 0x5F;
constexpr std::uint8_t kAccessoryAddressReadResponse = 0x60;
constexpr std::uint8_t kAccessoryAddressWrite = 0x5D;
constexpr std::uint8_t kAccessoryAddressWriteResponse = 0x5E;
constexpr std::size_t kAccessoryStatusAt = 10;
constexpr std::size_t kAccessoryAddressAt = 12;

// The DSP paths: one command with one sub-block 2, in which 01 0A selects the path's parameters.
namespace Dsp {
constexpr std::uint16_t SubBlock = 2;
constexpr std::uint8_t Kind = 0x01;
constexpr std::uint8_t Parameters = 0x0A;
constexpr std::uint8_t ExtToIhf = 0x11;
constexpr std::uint8_t ExtToIhfLeft = 0x12;
constexpr std::uint8_t ExtToIhfRight = 0x13;
} // namespace Dsp

} // namespace

STDMETHODIMP CAudioServer::AudioRegisterIn()
{
    return Guarded("CAudioServer::AudioRegisterIn", [&] {
        const auto reply = SendAndWait(*this, Ask(Resource::Audio, AudioMessage::RegisterIn), RegisterInPayload());
        clientHandle_ = CheckRegisterInReply(reply, kRegisterInReason, UnexpectedReply);
    });
}

STDMETHODIMP CAudioServer::AudioRegisterOut()
{
    return Guarded("CAudioServer::AudioRegisterOut", [&] {
        const auto reply =
            SendAndWait(*this, Ask(Resource::Audio, AudioMessage::RegisterOut), RegisterOutPayload(clientHandle_));
        CheckRegisterOutReply(reply, kRegisterOutReason, UnexpectedReply);
    });
}

STDMETHODIMP CAudioServer::AudioTestStart(LONG test, LONG arg1, LONG arg2)
{
    return Guarded("CAudioServer::AudioTestStart", [&] {
        if (const auto route = FindRouteTest(test)) {
            const bool carries = route->carriesArguments;
            CheckHr(SendAndWaitSosRoute(TestServerMessage::RouteStart, route->route, carries ? arg1 : 0,
                                        carries ? arg2 : 0));
            return;
        }
        ThrowIfFalse(IsAudioTestId(test), UnknownTest);
        ThrowIfFalse(AreAudioTestArguments(test, arg1, arg2), OutOfRange);
        const auto reply =
            SendAndWait(*this, Ask(Resource::Audio, AudioMessage::TestStart), AudioTestStartPayload(test, arg1, arg2));
        CheckTestReply(reply, AudioMessage::TestStartFailure, kTestReason, UnexpectedReply);
    });
}

STDMETHODIMP CAudioServer::AudioTestStop(LONG test)
{
    return Guarded("CAudioServer::AudioTestStop", [&] {
        if (const auto route = FindRouteTest(test)) {
            CheckHr(SendAndWaitSosRoute(TestServerMessage::RouteStop, route->route, 0, 0));
            return;
        }
        ThrowIfFalse(IsAudioTestId(test), UnknownTest);
        const auto reply = SendAndWait(*this, Ask(Resource::Audio, AudioMessage::TestStop), AudioTestStopPayload(test));
        CheckTestReply(reply, AudioMessage::TestStopFailure, kTestReason, UnexpectedReply);
    });
}

HRESULT CAudioServer::SendAndWaitSosRoute(std::uint8_t operation, std::uint8_t route, LONG first, LONG second)
{
    constexpr Operation kRoute = {.resource = Resource::ApeTest,
                                  .requestId = TestServerMessage::Route,
                                  .replyId = TestServerMessage::RouteResponse,
                                  .wrongReply = UnexpectedReply,
                                  .status = &kRouteStatus,
                                  .statusAt = TestServerMessage::RouteStatusAt};
    return Guarded("CAudioServer::SendAndWaitSosRoute",
                   [&] { SendAndWait(*this, kRoute, RoutePayload(operation, route, first, second)); });
}

STDMETHODIMP CAudioServer::GetAccessoryModeAddress(LONG* address)
{
    return Guarded("CAudioServer::GetAccessoryModeAddress", [&] {
        ThrowIfFalse(address, E_POINTER);
        const auto reply = SendAndWait(*this, Ask(Resource::Audio, kAccessoryAddressRead),
                                       Bytes{LayerBlock::Mode, LayerItemNumber::ModeAccessory});
        if (reply.Id() != kAccessoryAddressReadResponse)
            Fail(UnexpectedReply);
        if (const HRESULT hr = kAccessoryStatus[reply.U8(kAccessoryStatusAt)]; FAILED(hr))
            Fail(hr);
        *address = reply.U16(kAccessoryAddressAt);
    });
}

STDMETHODIMP CAudioServer::SetAccessoryModeAddress(LONG address)
{
    return Guarded("CAudioServer::SetAccessoryModeAddress", [&] {
        const auto reply =
            SendAndWait(*this, Ask(Resource::Audio, kAccessoryAddressWrite),
                        Bytes{LayerBlock::Mode, LayerItemNumber::ModeAccessory, 0, LowByte(address), 0, 0});
        if (reply.Id() != kAccessoryAddressWriteResponse)
            Fail(UnexpectedReply);
        if (const HRESULT hr = kAccessoryStatus[reply.U8(kAccessoryStatusAt)]; FAILED(hr))
            Fail(hr);
    });
}

HRESULT CAudioServer::SendAndWaitDspMessage(std::uint8_t selector, LONG p1, LONG p2, LONG p3, LONG p4)
{
    return Guarded("CAudioServer::SendAndWaitDspMessage", [&] {
        const auto packed = (static_cast<std::uint32_t>(p3) * 8 + static_cast<std::uint32_t>(p4)) << 11;
        AudioCommandBuffer command;
        command.Append(SubBlockBuilder(Dsp::SubBlock)
                           .Byte(Dsp::Kind)
                           .Byte(Dsp::Parameters)
                           .Words(p1, selector, p2, LowWord32(packed), 0)
                           .Done());
        const auto reply = SendAndWait(*this, Ask(Resource::AudioCommand, CommandMessage::Command), command.Payload());
        reply.Require(reply.Id() == CommandMessage::CommandResponse, UnexpectedReply);
        reply.Require(reply.U16(Frame::PayloadAt) == 0, Status40Or1);
    });
}

STDMETHODIMP CAudioServer::DspAudioExtToIhfLeft(LONG p1, LONG p2, LONG p3, LONG p4)
{
    return Guarded("CAudioServer::DspAudioExtToIhfLeft",
                   [&] { return SendAndWaitDspMessage(Dsp::ExtToIhfLeft, p1, p2, p3, p4); });
}

STDMETHODIMP CAudioServer::DspAudioExtToIhfRight(LONG p1, LONG p2, LONG p3, LONG p4)
{
    return Guarded("CAudioServer::DspAudioExtToIhfRight",
                   [&] { return SendAndWaitDspMessage(Dsp::ExtToIhfRight, p1, p2, p3, p4); });
}

STDMETHODIMP CAudioServer::DspAudioExtToIhf(LONG p1, LONG p2, LONG p3, LONG p4)
{
    return Guarded("CAudioServer::DspAudioExtToIhf",
                   [&] { return SendAndWaitDspMessage(Dsp::ExtToIhf, p1, p2, p3, p4); });
}

HRESULT CAudioServer::Reserved(const char* method) const
{
    return Guarded(method, [&] { return Error(NotAvailable); });
}

// Each takes its argument, and ignores it.
#define RESERVED(NAME, ARGUMENT)                                                                                       \
    STDMETHODIMP CAudioServer::NAME(ARGUMENT) { return Reserved("CAudioServer::" #NAME); }

RESERVED(RESERVED_SetAnalogInGainLevel, LONG)
RESERVED(RESERVED_GetAnalogInGainLevel, LONG*)
RESERVED(RESERVED_GetDtmfSwitch, LONG*)
RESERVED(RESERVED_SetDtmfSwitch, LONG)
RESERVED(RESERVED_GetDtmfDigit, LONG*)
RESERVED(RESERVED_SetDtmfDigit, LONG)
RESERVED(RESERVED_GetDtmfVolumeLevel, LONG*)
RESERVED(RESERVED_SetDtmfVolumeLevel, LONG)
RESERVED(RESERVED_GetToneSequenceType, LONG*)
RESERVED(RESERVED_SetToneSequenceType, LONG)
RESERVED(RESERVED_SetMixerDtmfOutSelect, LONG)
RESERVED(RESERVED_GetMixerDtmfOutSelect, LONG*)
RESERVED(RESERVED_GetMixerModeOut, LONG*)
RESERVED(RESERVED_SetMixerModeOut, LONG)
RESERVED(RESERVED_GetMixerQuality, LONG*)
RESERVED(RESERVED_SetMixerQuality, LONG)
RESERVED(RESERVED_SetMixerAppInSelect, LONG)
RESERVED(RESERVED_GetMixerAppInSelect, LONG*)
RESERVED(RESERVED_SetMixerAppUpLinkSelect, LONG)
RESERVED(RESERVED_GetMixerAppUpLinkSelect, LONG*)
RESERVED(RESERVED_SetMixerAppRecSelect, LONG)
RESERVED(RESERVED_GetMixerAppRecSelect, LONG*)
RESERVED(RESERVED_GetModeAnalogDigital, LONG*)
RESERVED(RESERVED_SetModeAnalogDigital, LONG)

#undef RESERVED

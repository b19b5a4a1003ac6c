// Single items of the audio layer, written and read one at a time.

#include "feature_audioserver/audioserver.h"
#include "feature_audioserver/audioserver_tables.h"

using namespace AudioServerTables;

namespace {

namespace Block = LayerBlock;
namespace Item = LayerItemNumber;

constexpr std::uint8_t kLayerRead = 0x11;
constexpr std::uint8_t kLayerReadResponse = 0x12;
constexpr std::uint8_t kLayerReadFailure = 0x13;
constexpr std::size_t kReadValueAt = 16;
constexpr std::size_t kReadReasonAt = 12;
constexpr std::size_t kWriteCheckAt = 14; // must be 0 with status 0

constexpr LONG kMaxTone = 3;
constexpr bool IsTone(LONG tone) { return tone >= 0 && tone <= kMaxTone; }

constexpr std::uint16_t kMaxAnalogInGain = 15;

} // namespace

HRESULT CAudioServer::CheckErrorCode(std::uint8_t reason) const
{
    const MethodTrace trace("CAudioServer::CheckErrorCode", Log());
    return kLayerReason[reason];
}

void CAudioServer::CheckLayerWriteReply(const Reply& reply) const
{
    switch (reply.Id()) {
    case AudioMessage::LayerWriteResponse:
        switch (reply.U8(AudioMessage::LayerStatusAt)) {
        case 0: return reply.Require(reply.U8(kWriteCheckAt) == 0, LayerByte14);
        case 1: reply.Fail(LayerStatus1);
        default: reply.Fail(LayerStatus);
        }
    case AudioMessage::LayerWriteFailure: reply.Fail(CheckErrorCode(reply.U8(AudioMessage::LayerStatusAt)));
    default: reply.Fail(UnexpectedReply);
    }
}

HRESULT CAudioServer::AudioLayerSubstitute(std::uint8_t block, std::uint8_t item, LONG value)
{
    return Guarded("CAudioServer::AudioLayerSubstitute", [&] {
        const LayerItem items[] = {{item, LowWord32(static_cast<ULONG>(value))}};
        CheckLayerWriteReply(SendAndWait(*this, Ask(Resource::Audio, AudioMessage::LayerWrite),
                                         LayerWritePayload(clientHandle_, block, items)));
    });
}

HRESULT CAudioServer::AudioLayerToneSubstitute(LONG tone, LONG on, ULONG frequency, ULONG volume)
{
    return Guarded("CAudioServer::AudioLayerToneSubstitute", [&] {
        if (!IsTone(tone))
            return OutOfRange;
        const LayerItem items[] = {{Item::ToneSwitch(static_cast<ULONG>(tone)), LowByte(on)},
                                   {Item::ToneFrequency(static_cast<ULONG>(tone)), LowWord32(frequency)},
                                   {Item::ToneVolumeLevel(static_cast<ULONG>(tone)), LowWord32(volume)}};
        CheckLayerWriteReply(SendAndWait(*this, Ask(Resource::Audio, AudioMessage::LayerWrite),
                                         LayerWritePayload(clientHandle_, Block::Tones, items)));
        return S_OK;
    });
}

HRESULT CAudioServer::AudioLayerRead(std::uint8_t block, std::uint8_t item, std::uint16_t* value)
{
    return Attempt([&] {
        const auto reply = SendAndWait(*this, Ask(Resource::Audio, kLayerRead), Bytes{block, item});
        switch (reply.Id()) {
        case kLayerReadResponse: *value = reply.U16(kReadValueAt); return;
        case kLayerReadFailure: reply.Fail(CheckErrorCode(reply.U8(kReadReasonAt)));
        default: reply.Fail(UnexpectedReply);
        }
    });
}

HRESULT CAudioServer::LayerGet(const char* method, std::uint8_t block, std::uint8_t item, LONG* value)
{
    return Guarded(method, [&] {
        ThrowIfFalse(value, E_POINTER);
        std::uint16_t read = 0;
        if (const HRESULT hr = AudioLayerRead(block, item, &read); FAILED(hr))
            return Error(hr);
        *value = read;
        return S_OK;
    });
}

HRESULT CAudioServer::ToneGet(const char* method, LONG tone, std::uint8_t (*item)(std::uint64_t), LONG* value)
{
    return Guarded(method, [&] {
        ThrowIfFalse(value, E_POINTER);
        ThrowIfFalse(IsTone(tone), OutOfRange);
        std::uint16_t read = 0;
        if (const HRESULT hr = AudioLayerRead(Block::Tones, item(static_cast<ULONG>(tone)), &read); FAILED(hr))
            return Error(hr);
        *value = read;
        return S_OK;
    });
}

HRESULT CAudioServer::ToneSet(const char* method, LONG tone, std::uint8_t (*item)(std::uint64_t), LONG value)
{
    return Guarded(method, [&] {
        ThrowIfFalse(IsTone(tone), OutOfRange);
        return AudioLayerSubstitute(Block::Tones, item(static_cast<ULONG>(tone)), value);
    });
}

STDMETHODIMP CAudioServer::SetAnalogInGainAbsValue(LONG value)
{
    return Guarded("CAudioServer::SetAnalogInGainAbsValue",
                   [&] { return AudioLayerSubstitute(Block::AnalogIn, Item::AnalogInGainAbs, value); });
}

STDMETHODIMP CAudioServer::GetAnalogInGainAbsValue(LONG* value)
{
    return Guarded("CAudioServer::GetAnalogInGainAbsValue", [&] {
        ThrowIfFalse(value, E_POINTER);
        std::uint16_t read = 0;
        if (const HRESULT hr = AudioLayerRead(Block::AnalogIn, Item::AnalogInGainAbs, &read); FAILED(hr))
            return Error(hr);
        ThrowIfFalse(read <= kMaxAnalogInGain, ValueOutOfRange);
        *value = read;
        return S_OK;
    });
}

STDMETHODIMP CAudioServer::SetAnalogOutVolumeLevel(LONG value)
{
    return Guarded([&] { return AudioLayerSubstitute(Block::AnalogOut, Item::AnalogOutVolumeLevel, value); });
}

STDMETHODIMP CAudioServer::GetAnalogOutVolumeLevel(LONG* value)
{
    return LayerGet("CAudioServer::GetAnalogOutVolumeLevel", Block::AnalogOut, Item::AnalogOutVolumeLevel, value);
}

STDMETHODIMP CAudioServer::SetAnalogOutVolumeAbsValue(LONG value)
{
    return Guarded("CAudioServer::SetAnalogOutVolumeAbsValue",
                   [&] { return AudioLayerSubstitute(Block::AnalogOut, Item::AnalogOutVolumeAbs, value); });
}

STDMETHODIMP CAudioServer::GetAnalogOutVolumeAbsValue(LONG* value)
{
    return LayerGet("CAudioServer::GetAnalogOutVolumeAbsValue", Block::AnalogOut, Item::AnalogOutVolumeAbs, value);
}

STDMETHODIMP CAudioServer::SetAnalogOutVolumeBalance(LONG value)
{
    return Guarded("CAudioServer::SetAnalogOutVolumeBalance",
                   [&] { return AudioLayerSubstitute(Block::AnalogOut, Item::AnalogOutVolumeBalance, value); });
}

STDMETHODIMP CAudioServer::GetAnalogOutVolumeBalance(LONG* value)
{
    return LayerGet("CAudioServer::GetAnalogOutVolumeBalance", Block::AnalogOut, Item::AnalogOutVolumeBalance, value);
}

STDMETHODIMP CAudioServer::GetToneSwitch(LONG tone, LONG* value)
{
    return ToneGet("CAudioServer::GetToneSwitch", tone, Item::ToneSwitch, value);
}

STDMETHODIMP CAudioServer::SetToneSwitch(LONG tone, LONG on)
{
    return Guarded([&] { return AudioLayerToneSubstitute(tone, on, toneFrequency_, toneVolumeLevel_); });
}

STDMETHODIMP CAudioServer::GetToneFrequency(LONG tone, LONG* value)
{
    return ToneGet("CAudioServer::GetToneFrequency", tone, Item::ToneFrequency, value);
}

STDMETHODIMP CAudioServer::SetToneFrequency(LONG tone, LONG value)
{
    return ToneSet("CAudioServer::SetToneFrequency", tone, Item::ToneFrequency, value);
}

STDMETHODIMP CAudioServer::GetToneVolumeLevel(LONG tone, LONG* value)
{
    return ToneGet("CAudioServer::GetToneVolumeLevel", tone, Item::ToneVolumeLevel, value);
}

STDMETHODIMP CAudioServer::SetToneVolumeLevel(LONG tone, LONG value)
{
    return ToneSet("CAudioServer::SetToneVolumeLevel", tone, Item::ToneVolumeLevel, value);
}

STDMETHODIMP CAudioServer::SetMixerUpLinkInSelect(LONG value)
{
    return Guarded("CAudioServer::SetMixerUpLinkInSelect",
                   [&] { return AudioLayerSubstitute(Block::Mixer, Item::MixerUpLinkIn, value); });
}

STDMETHODIMP CAudioServer::GetMixerUpLinkInSelect(LONG* value)
{
    return LayerGet("CAudioServer::GetMixerUpLinkInSelect", Block::Mixer, Item::MixerUpLinkIn, value);
}

STDMETHODIMP CAudioServer::SetMixerDownLinkOutSelect(LONG value)
{
    return Guarded("CAudioServer::SetMixerDownLinkOutSelect",
                   [&] { return AudioLayerSubstitute(Block::Mixer, Item::MixerDownLinkOut, value); });
}

STDMETHODIMP CAudioServer::GetMixerDownLinkOutSelect(LONG* value)
{
    return LayerGet("CAudioServer::GetMixerDownLinkOutSelect", Block::Mixer, Item::MixerDownLinkOut, value);
}

STDMETHODIMP CAudioServer::SetMixerToneOutSelect(LONG value)
{
    return Guarded("CAudioServer::SetMixerToneOutSelect",
                   [&] { return AudioLayerSubstitute(Block::Mixer, Item::MixerToneOut, value); });
}

STDMETHODIMP CAudioServer::GetMixerToneOutSelect(LONG* value)
{
    return LayerGet("CAudioServer::GetMixerToneOutSelect", Block::Mixer, Item::MixerToneOut, value);
}

STDMETHODIMP CAudioServer::GetModeAccessory(LONG* value)
{
    return LayerGet("CAudioServer::GetModeAccessory", Block::Mode, Item::ModeAccessory, value);
}

STDMETHODIMP CAudioServer::SetModeAccessory(LONG value)
{
    return Guarded("CAudioServer::SetModeAccessory",
                   [&] { return AudioLayerSubstitute(Block::Mode, Item::ModeAccessory, value); });
}

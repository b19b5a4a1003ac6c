// The audio layer: tone settings, mixer selections, the analog output volume and the accessory mode.

#include "feature_audiocontrol/audiocontrol.h"
#include "feature_audiocontrol/audiocontrol_tables.h"
#include "feature_audiocontrol/audiolayer.h"

#include "qe_common/childobject.h"

using namespace AudioControlTables;

template <class Add>
HRESULT CAudioControl::LayerWrite(const char* method, std::uint8_t block, Add&& add)
{
    return Guarded(method, [&] {
        CAudioLayerRequest request(clientHandle_, block);
        add(request);
        return ExecuteAudioLayerRequest(request);
    });
}

HRESULT CAudioControl::ExecuteAudioLayerRequest(const CAudioLayerRequest& request)
{
    return Guarded("CAudioControl::ExecuteAudioLayerRequest", [&] {
        const auto reply = SendAndWait(*this, Ask(Resource::Audio, AudioMessage::LayerWrite), request.Payload());
        switch (reply.Id()) {
        case AudioMessage::LayerWriteResponse: return reply.CheckStatus(kLayerWriteStatus, AudioMessage::LayerStatusAt);
        case AudioMessage::LayerWriteFailure: reply.Fail(kAudioReason[reply.U8(AudioMessage::LayerStatusAt)]);
        default: reply.Fail(UnexpectedReply);
        }
    });
}

STDMETHODIMP CAudioControl::SetAudioToneSettings(LONG tone, LONG toneSwitch, LONG frequency, LONG volumeLevel)
{
    return LayerWrite("CAudioControl::SetAudioToneSettings", LayerBlock::Tones, [&](CAudioLayerRequest& request) {
        const std::uint8_t number = LowByte(tone);
        request.AddToneSwitch(number, toneSwitch);
        request.AddToneFrequency(number, static_cast<ULONG>(frequency));
        request.AddToneVolumeLevel(number, static_cast<ULONG>(volumeLevel));
    });
}

STDMETHODIMP CAudioControl::SelectMixerOutTransmitter(LONG transmitter)
{
    return LayerWrite("CAudioControl::SelectMixerOutTransmitter", LayerBlock::Mixer,
                      [&](CAudioLayerRequest& request) { request.AddMixerOutTransmitter(LowByte(transmitter)); });
}

STDMETHODIMP CAudioControl::CreateMixerOutTones(IMixerOutTones** tones)
{
    return Guarded("CAudioControl::CreateMixerOutTones", [&] {
        ThrowIfFalse(tones, NullPointer);
        HandOut<IMixerOutTones>(NewLoggingChild<CMixerOutTones>(*this, CannotCreate), tones);
    });
}

STDMETHODIMP CAudioControl::SelectMixerOutTones(IMixerOutTones* tones)
{
    return LayerWrite("CAudioControl::SelectMixerOutTones", LayerBlock::Mixer, [&](CAudioLayerRequest& request) {
        ThrowIfFalse(tones, NullPointer);
        request.AddMixerToneOutSelect(LowByte(OwnObject<CMixerOutTones>(tones)->GetToneMask()));
    });
}

STDMETHODIMP CAudioControl::SetAnalogAbsoluteVolumeOut(LONG volume)
{
    return LayerWrite("CAudioControl::SetAnalogAbsoluteVolumeOut", LayerBlock::AnalogOut,
                      [&](CAudioLayerRequest& request) { request.AddAnalogOutVolumeAbsValue(volume); });
}

STDMETHODIMP CAudioControl::SetMixerAudioLink(LONG downLinkOutSelect, LONG item6Select, LONG upLinkInSelect,
                                              LONG item0Select)
{
    return LayerWrite("CAudioControl::SetMixerAudioLink", LayerBlock::Mixer, [&](CAudioLayerRequest& request) {
        request.AddMixerDownLinkOutSelect(LowByte(downLinkOutSelect));
        request.AddMixerUpLinkInSelect(LowByte(upLinkInSelect));
        request.AddMixerItem6Select(item6Select);
        request.AddMixerItem0Select(item0Select);
    });
}

STDMETHODIMP CAudioControl::SetAccessoryMode(LONG mode)
{
    return LayerWrite("CAudioControl::SetAccessoryMode", LayerBlock::Mode,
                      [&](CAudioLayerRequest& request) { request.AddModeAccessory(LowByte(mode)); });
}

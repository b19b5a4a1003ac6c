// AudioServer: direct access to the phone's audio server: registration, audio tests and routes, single items of the
// audio layer (audioserver_layer.cpp), the accessory-mode address and three DSP paths. Out pointers are not checked
// by the phone's protocol; a null one gives E_POINTER and sends nothing.
#pragma once

#include "feature_audioprotocol/audioprotocol.h"
#include "qe_common/feature.h"
#include "qe_productinformation_clientimpl/qe_productdetectionclient.h"

#include <qe_audiovisual.h>

class CAudioServer : public CComCoClass<Duals<IAudioServer>, IConnectionPointContainerImpl<IAudioServerEvents>,
                                        CProductApiFeature<CAudioServer>, CProductDetectionClientImpl<CAudioServer>> {
public:
    static constexpr const char* kTypeName = "class CAudioServer";

    STDMETHODIMP AudioRegisterIn() override;
    STDMETHODIMP AudioRegisterOut() override;
    STDMETHODIMP AudioTestStart(LONG test, LONG arg1, LONG arg2) override;
    STDMETHODIMP AudioTestStop(LONG test) override;
    STDMETHODIMP SetAnalogInGainAbsValue(LONG value) override;
    STDMETHODIMP GetAnalogInGainAbsValue(LONG* value) override;
    STDMETHODIMP SetAnalogOutVolumeLevel(LONG value) override;
    STDMETHODIMP GetAnalogOutVolumeLevel(LONG* value) override;
    STDMETHODIMP SetAnalogOutVolumeAbsValue(LONG value) override;
    STDMETHODIMP GetAnalogOutVolumeAbsValue(LONG* value) override;
    STDMETHODIMP SetAnalogOutVolumeBalance(LONG value) override;
    STDMETHODIMP GetAnalogOutVolumeBalance(LONG* value) override;
    STDMETHODIMP GetToneSwitch(LONG tone, LONG* value) override;
    STDMETHODIMP SetToneSwitch(LONG tone, LONG on) override;
    STDMETHODIMP GetToneFrequency(LONG tone, LONG* value) override;
    STDMETHODIMP SetToneFrequency(LONG tone, LONG value) override;
    STDMETHODIMP GetToneVolumeLevel(LONG tone, LONG* value) override;
    STDMETHODIMP SetToneVolumeLevel(LONG tone, LONG value) override;
    STDMETHODIMP SetMixerUpLinkInSelect(LONG value) override;
    STDMETHODIMP GetMixerUpLinkInSelect(LONG* value) override;
    STDMETHODIMP SetMixerDownLinkOutSelect(LONG value) override;
    STDMETHODIMP GetMixerDownLinkOutSelect(LONG* value) override;
    STDMETHODIMP SetMixerToneOutSelect(LONG value) override;
    STDMETHODIMP GetMixerToneOutSelect(LONG* value) override;
    STDMETHODIMP GetModeAccessory(LONG* value) override;
    STDMETHODIMP SetModeAccessory(LONG value) override;
    STDMETHODIMP GetAccessoryModeAddress(LONG* address) override;
    STDMETHODIMP SetAccessoryModeAddress(LONG address) override;
    STDMETHODIMP DspAudioExtToIhfLeft(LONG p1, LONG p2, LONG p3, LONG p4) override;
    STDMETHODIMP DspAudioExtToIhfRight(LONG p1, LONG p2, LONG p3, LONG p4) override;
    STDMETHODIMP DspAudioExtToIhf(LONG p1, LONG p2, LONG p3, LONG p4) override;

    // Slots that are kept for operations this server does not offer.
    STDMETHODIMP RESERVED_SetAnalogInGainLevel(LONG value) override;
    STDMETHODIMP RESERVED_GetAnalogInGainLevel(LONG* value) override;
    STDMETHODIMP RESERVED_GetDtmfSwitch(LONG* value) override;
    STDMETHODIMP RESERVED_SetDtmfSwitch(LONG value) override;
    STDMETHODIMP RESERVED_GetDtmfDigit(LONG* value) override;
    STDMETHODIMP RESERVED_SetDtmfDigit(LONG value) override;
    STDMETHODIMP RESERVED_GetDtmfVolumeLevel(LONG* value) override;
    STDMETHODIMP RESERVED_SetDtmfVolumeLevel(LONG value) override;
    STDMETHODIMP RESERVED_GetToneSequenceType(LONG* value) override;
    STDMETHODIMP RESERVED_SetToneSequenceType(LONG value) override;
    STDMETHODIMP RESERVED_SetMixerDtmfOutSelect(LONG value) override;
    STDMETHODIMP RESERVED_GetMixerDtmfOutSelect(LONG* value) override;
    STDMETHODIMP RESERVED_GetMixerModeOut(LONG* value) override;
    STDMETHODIMP RESERVED_SetMixerModeOut(LONG value) override;
    STDMETHODIMP RESERVED_GetMixerQuality(LONG* value) override;
    STDMETHODIMP RESERVED_SetMixerQuality(LONG value) override;
    STDMETHODIMP RESERVED_SetMixerAppInSelect(LONG value) override;
    STDMETHODIMP RESERVED_GetMixerAppInSelect(LONG* value) override;
    STDMETHODIMP RESERVED_SetMixerAppUpLinkSelect(LONG value) override;
    STDMETHODIMP RESERVED_GetMixerAppUpLinkSelect(LONG* value) override;
    STDMETHODIMP RESERVED_SetMixerAppRecSelect(LONG value) override;
    STDMETHODIMP RESERVED_GetMixerAppRecSelect(LONG* value) override;
    STDMETHODIMP RESERVED_GetModeAnalogDigital(LONG* value) override;
    STDMETHODIMP RESERVED_SetModeAnalogDigital(LONG value) override;

private:
    void InitializeFeature() override { GetProductDetection(); }

    HRESULT SendAndWaitSosRoute(std::uint8_t operation, std::uint8_t route, LONG first, LONG second);
    HRESULT CheckErrorCode(std::uint8_t reason) const;
    HRESULT AudioLayerSubstitute(std::uint8_t block, std::uint8_t item, LONG value);
    HRESULT AudioLayerToneSubstitute(LONG tone, LONG on, ULONG frequency, ULONG volume);
    HRESULT AudioLayerRead(std::uint8_t block, std::uint8_t item, std::uint16_t* value);
    HRESULT SendAndWaitDspMessage(std::uint8_t selector, LONG p1, LONG p2, LONG p3, LONG p4);

    void CheckLayerWriteReply(const Reply& reply) const;
    // A layer get method: the value read, zero-extended.
    HRESULT LayerGet(const char* method, std::uint8_t block, std::uint8_t item, LONG* value);
    HRESULT ToneGet(const char* method, LONG tone, std::uint8_t (*item)(std::uint64_t), LONG* value);
    HRESULT ToneSet(const char* method, LONG tone, std::uint8_t (*item)(std::uint64_t), LONG value);
    HRESULT Reserved(const char* method) const;

    std::uint8_t clientHandle_ = 0;
    ULONG toneVolumeLevel_ = 9;
    ULONG toneFrequency_ = 1000;
};

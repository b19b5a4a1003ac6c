// A layer write to the audio server, built item by item, and the tone mask that a caller collects for it.
#pragma once

#include "feature_audioprotocol/audioprotocol.h"
#include "qe_common/feature.h"

#include <qe_audiovisual.h>

#include <vector>

// Each adder belongs to one layer block; one of another block, or a value out of range, ends the method.
class CAudioLayerRequest {
public:
    CAudioLayerRequest(std::uint8_t handle, std::uint8_t layerBlock) noexcept : handle_(handle), block_(layerBlock) {}

    Bytes Payload() const { return LayerWritePayload(handle_, block_, items_); }

    void AddToneSwitch(std::uint8_t tone, LONG value);
    void AddToneFrequency(std::uint8_t tone, ULONG frequency);
    void AddToneVolumeLevel(std::uint8_t tone, ULONG level);
    void AddAnalogOutVolumeAbsValue(LONG volume);
    void AddMixerOutTransmitter(std::uint8_t transmitter);
    void AddMixerToneOutSelect(std::uint8_t mask);
    void AddMixerDownLinkOutSelect(std::uint8_t value);
    void AddMixerUpLinkInSelect(std::uint8_t value);
    void AddMixerItem6Select(LONG value); // 255 adds nothing
    void AddMixerItem0Select(LONG value); // 255 adds nothing
    void AddModeAccessory(std::uint8_t mode);

private:
    void CheckBlock(std::uint8_t block) const;
    void Add(std::uint8_t block, std::uint8_t item, std::uint16_t value);

    std::uint8_t handle_;
    std::uint8_t block_;
    std::vector<LayerItem> items_;
};

class CMixerOutTones : public CComCoClass<Duals<IMixerOutTones>, CDiagnosticLogClientLite> {
public:
    STDMETHODIMP AddTone(LONG tone) override;
    STDMETHODIMP Clear() override;

    ULONG GetToneMask() const noexcept { return mask_; }

private:
    ULONG mask_ = 0;
};

#include "feature_audiocontrol/audiolayer.h"

#include <errors/audiocontrol.h>

namespace {

namespace Block = LayerBlock;
namespace Item = LayerItemNumber;

constexpr ULONG kMaxToneFrequency = 0xFFFF;
constexpr ULONG kMaxToneVolumeLevel = 9;
constexpr LONG kNoSelection = 255;

} // namespace

void CAudioLayerRequest::CheckBlock(std::uint8_t block) const
{
    ThrowIfFalse(block == block_, AudioControlError::WrongLayerBlock);
}

void CAudioLayerRequest::Add(std::uint8_t block, std::uint8_t item, std::uint16_t value)
{
    CheckBlock(block);
    items_.push_back({item, value});
}

void CAudioLayerRequest::AddToneSwitch(std::uint8_t tone, LONG value)
{
    Add(Block::Tones, Item::ToneSwitch(tone), LowByte(value));
}

void CAudioLayerRequest::AddToneFrequency(std::uint8_t tone, ULONG frequency)
{
    CheckBlock(Block::Tones);
    ThrowIfFalse(frequency <= kMaxToneFrequency, AudioControlError::OutOfRange);
    Add(Block::Tones, Item::ToneFrequency(tone), LowWord32(frequency));
}

void CAudioLayerRequest::AddToneVolumeLevel(std::uint8_t tone, ULONG level)
{
    CheckBlock(Block::Tones);
    ThrowIfFalse(level <= kMaxToneVolumeLevel, AudioControlError::OutOfRange);
    Add(Block::Tones, Item::ToneVolumeLevel(tone), LowWord32(level));
}

void CAudioLayerRequest::AddAnalogOutVolumeAbsValue(LONG volume)
{
    Add(Block::AnalogOut, Item::AnalogOutVolumeAbs, LowWord32(static_cast<ULONG>(volume)));
}

void CAudioLayerRequest::AddMixerOutTransmitter(std::uint8_t transmitter)
{
    Add(Block::Mixer, Item::MixerOutTransmitter, transmitter);
}

void CAudioLayerRequest::AddMixerToneOutSelect(std::uint8_t mask) { Add(Block::Mixer, Item::MixerToneOut, mask); }

void CAudioLayerRequest::AddMixerDownLinkOutSelect(std::uint8_t value)
{
    Add(Block::Mixer, Item::MixerDownLinkOut, value);
}

void CAudioLayerRequest::AddMixerUpLinkInSelect(std::uint8_t value) { Add(Block::Mixer, Item::MixerUpLinkIn, value); }

void CAudioLayerRequest::AddMixerItem6Select(LONG value)
{
    if (value != kNoSelection)
        Add(Block::Mixer, Item::MixerItem6, LowByte(value));
}

void CAudioLayerRequest::AddMixerItem0Select(LONG value)
{
    if (value != kNoSelection)
        Add(Block::Mixer, Item::MixerItem0, LowByte(value));
}

void CAudioLayerRequest::AddModeAccessory(std::uint8_t mode) { Add(Block::Mode, Item::ModeAccessory, mode); }

STDMETHODIMP CMixerOutTones::AddTone(LONG tone)
{
    return Guarded("CMixerOutTones::AddTone", [&] { mask_ |= static_cast<ULONG>(tone); });
}

STDMETHODIMP CMixerOutTones::Clear()
{
    return Guarded("CMixerOutTones::Clear", [&] { mask_ = 0; });
}

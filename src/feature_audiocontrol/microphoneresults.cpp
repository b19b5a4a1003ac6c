#include "feature_audiocontrol/microphoneresults.h"

#include <errors/audiocontrol.h>

#include <algorithm>

using namespace AudioControlError;

namespace {

constexpr LONG kChannels[] = {1, 2};

} // namespace

STDMETHODIMP CEancMicLevelDatas::get_Mic1LevelData(LONG* level)
{
    return CopyOut("CEancMicLevelDatas::get_Mic1LevelData", level, mic1_, NullPointer);
}

STDMETHODIMP CEancMicLevelDatas::get_Mic2LevelData(LONG* level)
{
    return CopyOut("CEancMicLevelDatas::get_Mic2LevelData", level, mic2_, NullPointer);
}

STDMETHODIMP CMicChannels::get_Item(LONG index, LONG* channel)
{
    return Guarded("CMicChannels::get_Item", [&] {
        if (!channel)
            return Error(NullPointer);
        if (index < 1 || static_cast<std::size_t>(index) > items_.size())
            return CannotCreate;
        *channel = items_[static_cast<std::size_t>(index) - 1];
        return S_OK;
    });
}

STDMETHODIMP CMicChannels::Add(LONG channel)
{
    return Guarded("CMicChannels::Add", [&] {
        if (std::ranges::find(kChannels, channel) == std::end(kChannels))
            return Error(OutOfRange);
        if (std::ranges::find(items_, channel) != items_.end())
            return Error(DuplicateChannel, {channel});
        items_.push_back(channel);
        return S_OK;
    });
}

STDMETHODIMP CMicChannels::Clear()
{
    return Guarded("CMicChannels::Clear", [&] { items_.clear(); });
}

void CMicChannelPowerLevels::AddPowerLevel(LONG channel, LONG level)
{
    levels_.insert({channel, level});
    ++count_;
}

STDMETHODIMP CMicChannelPowerLevels::get_Count(LONG* count)
{
    if (!count)
        return NullPointer;
    *count = count_;
    return S_OK;
}

STDMETHODIMP CMicChannelPowerLevels::get_Channel(LONG index, LONG* channel)
{
    if (!channel)
        return NullPointer;
    if (index < 0 || index >= std::ssize(kChannels))
        return Status44OrBadIndex;
    *channel = kChannels[index];
    return S_OK;
}

STDMETHODIMP CMicChannelPowerLevels::get_PowerLevel(LONG channel, LONG* level)
{
    if (!level)
        return NullPointer;
    return Guarded([&] {
        const auto found = levels_.find(channel);
        if (found == levels_.end())
            return Error(NoPowerLevel, {channel});
        *level = found->second;
        return S_OK;
    });
}

STDMETHODIMP CMicPowerLevelsTestResults::get_AvgHighLevelMonoLeft(LONG* level)
{
    return CopyOut("CMicPowerLevelsTestResults::get_AvgHighLevelMonoLeft", level, levels_.avgHighMonoLeft, NullPointer);
}

STDMETHODIMP CMicPowerLevelsTestResults::get_AvgLowLevelMonoLeft(LONG* level)
{
    return CopyOut("CMicPowerLevelsTestResults::get_AvgLowLevelMonoLeft", level, levels_.avgLowMonoLeft, NullPointer);
}

STDMETHODIMP CMicPowerLevelsTestResults::get_MinLevelLeft(LONG* level)
{
    return CopyOut("CMicPowerLevelsTestResults::get_MinLevelLeft", level, levels_.minLeft, NullPointer);
}

STDMETHODIMP CMicPowerLevelsTestResults::get_MaxLevelLeft(LONG* level)
{
    return CopyOut("CMicPowerLevelsTestResults::get_MaxLevelLeft", level, levels_.maxLeft, NullPointer);
}

STDMETHODIMP CMicPowerLevelsTestResults::get_AvgHighLevelMonoRight(LONG* level)
{
    return CopyOut("CMicPowerLevelsTestResults::get_AvgHighLevelMonoRight", level, levels_.avgHighMonoRight,
                   NullPointer);
}

STDMETHODIMP CMicPowerLevelsTestResults::get_AvgLowLevelMonoRight(LONG* level)
{
    return CopyOut("CMicPowerLevelsTestResults::get_AvgLowLevelMonoRight", level, levels_.avgLowMonoRight, NullPointer);
}

STDMETHODIMP CMicPowerLevelsTestResults::get_MinLevelRight(LONG* level)
{
    return CopyOut("CMicPowerLevelsTestResults::get_MinLevelRight", level, levels_.minRight, NullPointer);
}

STDMETHODIMP CMicPowerLevelsTestResults::get_MaxLevelRight(LONG* level)
{
    return CopyOut("CMicPowerLevelsTestResults::get_MaxLevelRight", level, levels_.maxRight, NullPointer);
}

// The microphone channels that a caller chooses, and the levels that the phone measures.
#pragma once

#include "com/collection.h"
#include "feature_audioprotocol/audioprotocol.h"
#include "qe_common/feature.h"

#include <qe_audiovisual.h>

#include <map>

// The two levels that noise cancellation sees.
class CEancMicLevelDatas : public CComCoClass<Duals<IEancMicLevelDatas>, CDiagnosticLogClientLite> {
public:
    void SetLevelDatas(LONG mic1, LONG mic2) noexcept
    {
        mic1_ = mic1;
        mic2_ = mic2;
    }

    STDMETHODIMP get_Mic1LevelData(LONG* level) override;
    STDMETHODIMP get_Mic2LevelData(LONG* level) override;

private:
    LONG mic1_ = 0;
    LONG mic2_ = 0;
};

// Channel numbers 1 and 2, each at most once, in the order added.
class CMicChannels
    : public CComCoClass<Duals<ICollectionOnSTLImpl<IMicChannels, LONG, LONG>>, CDiagnosticLogClientLite> {
public:
    STDMETHODIMP get_Item(LONG index, LONG* channel) override;
    STDMETHODIMP Add(LONG channel) override;
    STDMETHODIMP Clear() override;
};

// Levels by channel. They are paired with the channels by position in the measured collection.
class CMicChannelPowerLevels
    : public CComCoClass<Duals<IMicChannelPowerLevels>, CProductApiFeatureLite<CMicChannelPowerLevels>> {
public:
    static constexpr const char* kTypeName = "class CMicChannelPowerLevels";

    // A channel that has a level keeps it.
    void AddPowerLevel(LONG channel, LONG level);

    STDMETHODIMP get_Count(LONG* count) override;
    STDMETHODIMP get_Channel(LONG index, LONG* channel) override;
    STDMETHODIMP get_PowerLevel(LONG channel, LONG* level) override;

private:
    std::map<LONG, LONG> levels_;
    LONG count_ = 0;
};

class CMicPowerLevelsTestResults : public CComCoClass<Duals<IMicPowerLevelsTestResults>, CDiagnosticLogClientLite> {
public:
    void SetLevels(const PowerLevels& levels) noexcept { levels_ = levels; }

    STDMETHODIMP get_AvgHighLevelMonoLeft(LONG* level) override;
    STDMETHODIMP get_AvgLowLevelMonoLeft(LONG* level) override;
    STDMETHODIMP get_MinLevelLeft(LONG* level) override;
    STDMETHODIMP get_MaxLevelLeft(LONG* level) override;
    STDMETHODIMP get_AvgHighLevelMonoRight(LONG* level) override;
    STDMETHODIMP get_AvgLowLevelMonoRight(LONG* level) override;
    STDMETHODIMP get_MinLevelRight(LONG* level) override;
    STDMETHODIMP get_MaxLevelRight(LONG* level) override;

private:
    PowerLevels levels_{};
};

// The results of a camera sensor test, in six versions of one interface. A value that the phone did not deliver
// reads -1; the values are filled by CameraTests before it hands the object out, and never change afterwards.
#pragma once

#include "qe_common/feature.h"

#include <qe_audiovisual.h>

#include <array>
#include <vector>

// Every measured value, in the order in which the object keeps them.
#define QE_SENSOR_PROPERTIES(X)                                                                                        \
    X(Brightness)                                                                                                      \
    X(ColourDifference)                                                                                                \
    X(LargeBlemishClusters)                                                                                            \
    X(DeadPixels)                                                                                                      \
    X(MildDeadPixels)                                                                                                  \
    X(CornerDarkening)                                                                                                 \
    X(SizeOfLargestCluster)                                                                                            \
    X(ShutterBrightness)                                                                                               \
    X(NDFilterBrightness)                                                                                              \
    X(MacroBrightness)                                                                                                 \
    X(MacroVignetting)                                                                                                 \
    X(ExposureTimeOrLowSnr)                                                                                            \
    X(AnalogGainOrHighSnr)                                                                                             \
    X(AverageBrightnessLow)                                                                                            \
    X(AverageBrightnessHigh)                                                                                           \
    X(MinorCoupletCentre)                                                                                              \
    X(MinorCoupletBorder)                                                                                              \
    X(MajorCoupletCentre)                                                                                              \
    X(MajorCoupletBorder)                                                                                              \
    X(GrDeadPixelCount)                                                                                                \
    X(GbDeadPixelCount)                                                                                                \
    X(RDeadPixelCount)                                                                                                 \
    X(BDeadPixelCount)                                                                                                 \
    X(GrWeakPixelCount)                                                                                                \
    X(GbWeakPixelCount)                                                                                                \
    X(RWeakPixelCount)                                                                                                 \
    X(BWeakPixelCount)                                                                                                 \
    X(MacroBrightnessLow)                                                                                              \
    X(MacroBrightnessHigh)                                                                                             \
    X(TotalNumberOfPixels)                                                                                             \
    X(TotalPixels)                                                                                                     \
    X(Vignetting)                                                                                                      \
    X(NDFilterBrightnessLow)                                                                                           \
    X(NDFilterBrightnessHigh)                                                                                          \
    X(MecShutterBrightnessLow)                                                                                         \
    X(MecShutterBrightnessHigh)                                                                                        \
    X(ExposureTime)                                                                                                    \
    X(AnalogGain)                                                                                                      \
    X(DigitalGain)                                                                                                     \
    X(InfinityVignetting)                                                                                              \
    X(InfinityBrightnessLow)                                                                                           \
    X(InfinityBrightnessHigh)                                                                                          \
    X(DeadPixelCount)                                                                                                  \
    X(WeakPixelCount)                                                                                                  \
    X(BlemishCount)                                                                                                    \
    X(BlemishCountLow)                                                                                                 \
    X(BlemishCountHigh)                                                                                                \
    X(BlemishThresholdLow)                                                                                             \
    X(BlemishThresholdHigh)

#define QE_SENSOR_ENUMERATOR(name) name,
enum class Sensor : std::uint8_t { QE_SENSOR_PROPERTIES(QE_SENSOR_ENUMERATOR) Count };
#undef QE_SENSOR_ENUMERATOR

class CCameraSensorTestResults
    : public CComCoClass<Duals<ICameraSensorTestResults, ICameraSensorTestResults2, ICameraSensorTestResults3,
                               ICameraSensorTestResults4, ICameraSensorTestResults5, ICameraSensorTestResults6>,
                         CProductApiFeatureLite<CCameraSensorTestResults>> {
public:
    static constexpr const char* kTypeName = "class CCameraSensorTestResults";

    // The interface of results version 1 to 6.
    static const IID& VersionIid(int version) noexcept;

    // Every value to -1; the iris results stay.
    void ResetResults() noexcept { values_.fill(-1); }
    void Set(Sensor property, LONG value) noexcept { values_[static_cast<std::size_t>(property)] = value; }
    void AddIrisTestResult(LONG value) { iris_.push_back(value); }

#define QE_SENSOR_GETTER(name)                                                                                         \
    STDMETHODIMP get_##name(LONG* value) override                                                                      \
    {                                                                                                                  \
        return Read("CCameraSensorTestResults::get_" #name, Sensor::name, value);                                      \
    }
    QE_SENSOR_PROPERTIES(QE_SENSOR_GETTER)
#undef QE_SENSOR_GETTER

    STDMETHODIMP get_IrisTestResults(SAFEARRAY** values) override;

private:
    HRESULT Read(const char* name, Sensor property, LONG* value) const noexcept;

    std::array<LONG, static_cast<std::size_t>(Sensor::Count)> values_ = MakeUnset();
    std::vector<LONG> iris_;

    static constexpr std::array<LONG, static_cast<std::size_t>(Sensor::Count)> MakeUnset()
    {
        std::array<LONG, static_cast<std::size_t>(Sensor::Count)> values{};
        values.fill(-1);
        return values;
    }
};

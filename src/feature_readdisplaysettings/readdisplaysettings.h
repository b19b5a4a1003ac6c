// ReadDisplaySettings: asks the APE test server for the display settings and hands them out as a DisplaySettings.
#pragma once

#include "qe_common/feature.h"

#include <qe_audiovisual.h>

class CReadDisplaySettings
    : public CComCoClass<Duals<IReadDisplaySettings>, IConnectionPointContainerImpl<IReadDisplaySettingsEvents>,
                         CProductApiFeature<CReadDisplaySettings>> {
public:
    static constexpr const char* kTypeName = "class CReadDisplaySettings";

    STDMETHODIMP ReadDisplaySettings(IDisplaySettings** settings) override;
};

// Five values, set once by their creator.
class CDisplaySettings : public CComCoClass<Duals<IDisplaySettings>, CProductApiFeatureLite<CDisplaySettings>> {
public:
    static constexpr const char* kTypeName = "class CDisplaySettings";

    STDMETHODIMP get_Setting1(LONG* value) override;
    STDMETHODIMP get_Setting2(LONG* value) override;
    STDMETHODIMP get_Setting3(LONG* value) override;
    STDMETHODIMP get_Setting4(LONG* value) override;
    STDMETHODIMP get_Setting5(LONG* value) override;

    void SetValues(std::uint8_t setting1, LONG setting2, LONG setting3, LONG setting4, LONG setting5) noexcept;

private:
    std::uint8_t setting1_ = 0;
    LONG setting2_ = 0;
    LONG setting3_ = 0;
    LONG setting4_ = 0;
    LONG setting5_ = 0;
};

// LedControl: single LEDs, the ambient-light sensor and the disco pattern. It reads no configuration.
#pragma once

#include "qe_common/feature.h"

#include <qe_audiovisual.h>

class CLedControl
    : public CComCoClass<Duals<ILedControl, ILedControl2>, IConnectionPointContainerImpl<ILedControlEvents>,
                         CProductApiFeature<CLedControl>> {
public:
    static constexpr const char* kTypeName = "class CLedControl";

    STDMETHODIMP SetLedState(LONG led, LONG state) override;
    STDMETHODIMP put_Intensity(LONG intensity) override;
    STDMETHODIMP get_Intensity(LONG* intensity) override;
    STDMETHODIMP ReadLuminance(LONG* luminance) override;
    STDMETHODIMP WriteAmbientMode(LONG mode) override;
    STDMETHODIMP ReadAmbientMode(LONG* mode) override;

    // From ILedControl2 on
    STDMETHODIMP StartDiscoPattern() override;
    STDMETHODIMP StopDiscoPattern() override;
    STDMETHODIMP SetDiscoPattern(LONG pattern, LONG selector) override;
    STDMETHODIMP SetLedStateWithTrigger(LONG led, LONG state, LONG repeat1, LONG repeat2) override;

private:
    static constexpr LONG kNoIntensity = -1;

    void SendLedStateRequest(std::uint8_t target, LONG state);
    void SendLedTriggerRequest(std::uint8_t trigger, LONG state, LONG repeat1, LONG repeat2);
    void SendSosLedStateRequest(std::uint8_t target, std::uint8_t extraTarget, LONG state);

    LONG intensity_ = kNoIntensity;
};

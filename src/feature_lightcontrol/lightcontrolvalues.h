// The lights that a caller hands to SetLights: one value per light, in a collection with one list per generation.
// The first generation gives a light a state, the second an intensity and perhaps a colour.
#pragma once

#include "com/collection.h"
#include "com/combstr.h"
#include "com/dispatch.h"
#include "qe_common/logclient.h"

#include <qe_audiovisual.h>

#include <optional>

// Which interface of LightControl made a collection, and so which of its lists and value getters work.
enum class LightGeneration : std::uint8_t { States = 0, Intensities = 1 };

class CLightControlValue
    : public CComCoClass<Duals<ILightControlValue, ILightControlValue2>, CDiagnosticLogClientLite> {
public:
    static constexpr LONG kNoState = -1;
    static constexpr LONG kMaxIntensity = 10000;

    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP get_State(LONG* state) override;
    STDMETHODIMP get_Intensity(LONG* intensity) override;
    STDMETHODIMP SetRgb(LONG red, LONG green, LONG blue) override;
    STDMETHODIMP get_RgbComponentsExist(LONG* exists) override;
    STDMETHODIMP get_RgbComponentRed(LONG* red) override;
    STDMETHODIMP get_RgbComponentGreen(LONG* green) override;
    STDMETHODIMP get_RgbComponentBlue(LONG* blue) override;

    // None checks its argument.
    void SetName(BSTR name) { name_ = CComBSTR::CopyOf(name); }
    void SetState(LONG state) noexcept { state_ = state; }
    void SetIntensity(LONG intensity) noexcept { intensity_ = intensity; }
    void SetInterfaceGeneration(LightGeneration generation) noexcept { generation_ = generation; }

private:
    HRESULT GetComponent(const char* method, LONG component, LONG* out) const noexcept;
    void RequireGeneration(LightGeneration generation) const;

    std::optional<CComBSTR> name_; // unset differs from every name, the null BSTR included
    LONG state_ = kNoState;
    LONG intensity_ = 0;
    LightGeneration generation_ = LightGeneration::States;
    bool colourGiven_ = false;
    LONG red_ = 0;
    LONG green_ = 0;
    LONG blue_ = 0;
};

// The two lists. Their Add methods have one signature but not one behaviour, so each list has its own.
class StateValueList
    : public ICollectionOnSTLImpl<ILightControlValues, CComPtr<ILightControlValue>, ILightControlValue*> {
public:
    STDMETHODIMP Add(BSTR name, LONG state) final;
    STDMETHODIMP Clear() final;
};

class IntensityValueList
    : public ICollectionOnSTLImpl<ILightControlValues2, CComPtr<ILightControlValue2>, ILightControlValue2*> {
public:
    STDMETHODIMP Add(BSTR name, LONG intensity) final;
    STDMETHODIMP Clear() final;
    STDMETHODIMP SetRgbForLight(BSTR name, LONG red, LONG green, LONG blue) final;
};

class CLightControlValues : public CComCoClass<Duals<StateValueList, IntensityValueList>, CDiagnosticLogClientLite> {
public:
    void SetInterfaceGeneration(LightGeneration generation) noexcept { generation_ = generation; }

private:
    friend StateValueList;
    friend IntensityValueList;

    void AddState(BSTR name, LONG state);
    void AddIntensity(BSTR name, LONG intensity);
    void ClearAll() noexcept;
    void ColourLight(BSTR name, LONG red, LONG green, LONG blue);
    void RequireGeneration(LightGeneration generation) const;

    LightGeneration generation_ = LightGeneration::States;
};

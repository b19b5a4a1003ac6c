#include "feature_lightcontrol/lightcontrolrgbvalues.h"

#include "feature_lightcontrol/valuerefusal.h"
#include "qe_common/childobject.h"

#include <errors/lightcontrol.h>

namespace {

// In nanometres, both ends included.
struct WavelengthRange {
    LONG low;
    LONG high;
    HRESULT otherwise;
};

constexpr WavelengthRange kRed{600, 750, LightError::BadRedWavelength};
constexpr WavelengthRange kGreen{495, 600, LightError::BadGreenWavelength};
constexpr WavelengthRange kBlue{400, 495, LightError::BadBlueWavelength};

} // namespace

STDMETHODIMP CLightControlRgbValue::get_Name(BSTR* name)
{
    return Guarded("CLightControlRgbValue::get_Name", [&] {
        ThrowIfFalse(name, LightError::NullPointer);
        if (!name_)
            return LightError::UnknownLight; // without error information
        *name = name_->Copy();
        return S_OK;
    });
}

HRESULT CLightControlRgbValue::Get(const char* method, LONG value, LONG* out) const noexcept
{
    return Guarded(method, [&] {
        ThrowIfFalse(out, LightError::NullPointer);
        *out = value;
    });
}

STDMETHODIMP CLightControlRgbValue::get_WavelengthRed(LONG* value)
{
    return Get("CLightControlRgbValue::get_WavelengthRed", calibration_.wavelengthRed, value);
}

STDMETHODIMP CLightControlRgbValue::get_IntensityRed(LONG* value)
{
    return Get("CLightControlRgbValue::get_IntensityRed", calibration_.intensityRed, value);
}

STDMETHODIMP CLightControlRgbValue::get_WavelengthGreen(LONG* value)
{
    return Get("CLightControlRgbValue::get_WavelengthGreen", calibration_.wavelengthGreen, value);
}

STDMETHODIMP CLightControlRgbValue::get_IntensityGreen(LONG* value)
{
    return Get("CLightControlRgbValue::get_IntensityGreen", calibration_.intensityGreen, value);
}

STDMETHODIMP CLightControlRgbValue::get_WavelengthBlue(LONG* value)
{
    return Get("CLightControlRgbValue::get_WavelengthBlue", calibration_.wavelengthBlue, value);
}

STDMETHODIMP CLightControlRgbValue::get_IntensityBlue(LONG* value)
{
    return Get("CLightControlRgbValue::get_IntensityBlue", calibration_.intensityBlue, value);
}

STDMETHODIMP CLightControlRgbValues::Add(BSTR name, LONG wavelengthRed, LONG intensityRed, LONG wavelengthGreen,
                                         LONG intensityGreen, LONG wavelengthBlue, LONG intensityBlue)
{
    return Guarded("CLightControlRgbValues::Add", [&] {
        Append(name, {wavelengthRed, intensityRed, wavelengthGreen, intensityGreen, wavelengthBlue, intensityBlue});
    });
}

void CLightControlRgbValues::Append(BSTR name, const RgbCalibration& calibration)
{
    for (const auto& [wavelength, range] :
         {std::pair{calibration.wavelengthRed, kRed}, std::pair{calibration.wavelengthGreen, kGreen},
          std::pair{calibration.wavelengthBlue, kBlue}})
        if (wavelength < range.low || wavelength > range.high)
            RefuseValue(range.otherwise);

    const auto record = NewChild<CLightControlRgbValue>(E_OUTOFMEMORY); // unwired: its getters log nothing
    record->SetName(name);
    record->SetCalibration(calibration);
    items_.emplace_back(record.Get());
}

STDMETHODIMP CLightControlRgbValues::Clear()
{
    return Guarded("CLightControlRgbValues::Clear", [&] { items_.clear(); });
}

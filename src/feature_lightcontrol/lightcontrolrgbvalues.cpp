/*
 * Holds calibration records, each a light name with six numbers, and refuses wavelengths that do
 * not fit the emitter's colour. Add packs its arguments into one RgbCalibration; Append checks it,
 * builds a record and puts it at the end of the list. CLightControl uses the collection in both
 * directions, reading what a caller added and adding what the Light server returned, so the same
 * ranges apply to both.
 */
#include "feature_lightcontrol/lightcontrolrgbvalues.h"

#include "feature_lightcontrol/valuerefusal.h"
#include "qe_common/childobject.h"

#include <errors/lightcontrol.h>

namespace {

// In nanometres, both ends included.
struct WavelengthRange {
    LONG low;
    LONG high;
    // The error that refuses a wavelength below low or above high.
    HRESULT otherwise;
};

// Neighbouring ranges share their border: 600 passes as red and as green, 495 as green and as
// blue.
constexpr WavelengthRange kRed{600, 750, LightError::BadRedWavelength};
constexpr WavelengthRange kGreen{495, 600, LightError::BadGreenWavelength};
constexpr WavelengthRange kBlue{400, 495, LightError::BadBlueWavelength};

} // namespace

STDMETHODIMP CLightControlRgbValue::get_Name(BSTR* name)
{
    return Guarded("CLightControlRgbValue::get_Name", [&] {
        ThrowIfFalse(name, LightError::NullPointer);
        // True for a record whose SetName was never called; one that was given a null name passes
        // on to the copy.
        if (!name_)
            return LightError::UnknownLight; // without error information
        *name = name_->Copy();
        return S_OK;
    });
}

STDMETHODIMP CLightControlRgbValue::get_WavelengthRed(LONG* value)
{
    return CopyOut("CLightControlRgbValue::get_WavelengthRed", value, calibration_.wavelengthRed,
                   LightError::NullPointer);
}

STDMETHODIMP CLightControlRgbValue::get_IntensityRed(LONG* value)
{
    return CopyOut("CLightControlRgbValue::get_IntensityRed", value, calibration_.intensityRed,
                   LightError::NullPointer);
}

STDMETHODIMP CLightControlRgbValue::get_WavelengthGreen(LONG* value)
{
    return CopyOut("CLightControlRgbValue::get_WavelengthGreen", value, calibration_.wavelengthGreen,
                   LightError::NullPointer);
}

STDMETHODIMP CLightControlRgbValue::get_IntensityGreen(LONG* value)
{
    return CopyOut("CLightControlRgbValue::get_IntensityGreen", value, calibration_.intensityGreen,
                   LightError::NullPointer);
}

STDMETHODIMP CLightControlRgbValue::get_WavelengthBlue(LONG* value)
{
    return CopyOut("CLightControlRgbValue::get_WavelengthBlue", value, calibration_.wavelengthBlue,
                   LightError::NullPointer);
}

STDMETHODIMP CLightControlRgbValue::get_IntensityBlue(LONG* value)
{
    return CopyOut("CLightControlRgbValue::get_IntensityBlue", value, calibration_.intensityBlue,
                   LightError::NullPointer);
}

STDMETHODIMP CLightControlRgbValues::Add(BSTR name, LONG wavelengthRed, LONG intensityRed, LONG wavelengthGreen,
                                         LONG intensityGreen, LONG wavelengthBlue, LONG intensityBlue)
{
    return Guarded("CLightControlRgbValues::Add", [&] {
        // All six are LONG, so the compiler would not notice a swap; the order must be that of the
        // fields in RgbCalibration.
        Append(name, {wavelengthRed, intensityRed, wavelengthGreen, intensityGreen, wavelengthBlue, intensityBlue});
    });
}

void CLightControlRgbValues::Append(BSTR name, const RgbCalibration& calibration)
{
    // The check comes before the record is created, so a refusal leaves the list as it was. The
    // first bad colour decides the error: red 500 with blue 300 gives BadRedWavelength.
    // Intensities are stored without a check.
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

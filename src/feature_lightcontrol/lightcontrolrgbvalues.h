// RGB calibration records of coloured lights, as WriteRgbValues takes them and ReadRgbValues returns them.
#pragma once

#include "com/collection.h"
#include "com/combstr.h"
#include "com/dispatch.h"
#include "qe_common/logclient.h"

#include <qe_audiovisual.h>

#include <optional>

// Wavelengths and intensities of the red, green and blue emitter, in this order.
struct RgbCalibration {
    LONG wavelengthRed = 0;
    LONG intensityRed = 0;
    LONG wavelengthGreen = 0;
    LONG intensityGreen = 0;
    LONG wavelengthBlue = 0;
    LONG intensityBlue = 0;
};

class CLightControlRgbValue : public CComCoClass<Duals<ILightControlRgbValue>, CDiagnosticLogClientLite> {
public:
    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP get_WavelengthRed(LONG* value) override;
    STDMETHODIMP get_IntensityRed(LONG* value) override;
    STDMETHODIMP get_WavelengthGreen(LONG* value) override;
    STDMETHODIMP get_IntensityGreen(LONG* value) override;
    STDMETHODIMP get_WavelengthBlue(LONG* value) override;
    STDMETHODIMP get_IntensityBlue(LONG* value) override;

    void SetName(BSTR name) { name_ = CComBSTR::CopyOf(name); }
    void SetCalibration(const RgbCalibration& calibration) noexcept { calibration_ = calibration; }

private:
    std::optional<CComBSTR> name_; // unset differs from every name, the null BSTR included
    RgbCalibration calibration_;
};

using RgbValueList =
    ICollectionOnSTLImpl<ILightControlRgbValues, CComPtr<ILightControlRgbValue>, ILightControlRgbValue*>;

class CLightControlRgbValues : public CComCoClass<Duals<RgbValueList>, CDiagnosticLogClientLite> {
public:
    STDMETHODIMP Add(BSTR name, LONG wavelengthRed, LONG intensityRed, LONG wavelengthGreen, LONG intensityGreen,
                     LONG wavelengthBlue, LONG intensityBlue) override;
    STDMETHODIMP Clear() override;

private:
    // Checks the wavelengths and appends a record.
    void Append(BSTR name, const RgbCalibration& calibration);
};

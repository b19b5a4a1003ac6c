// The values that callers fill in and hand to CameraTests. They check nothing: the operations that use a value do.
#pragma once

#include "feature_takepictureresults/plainvalue.h"
#include "qe_common/feature.h"

#include <errors/cameratests.h>
#include <qe_audiovisual.h>

#include <memory>
#include <vector>

namespace CameraSettingsDetail {

inline HRESULT Copy(LONG* out, LONG value) noexcept { return CopyPlainValue(out, value); }

// The six properties that both versions of the settings have.
template <class I>
class CommonProperties : public I {
public:
    using Interface = I;

    STDMETHODIMP get_SecondMode(LONG* value) override { return Copy(value, secondMode_); }
    STDMETHODIMP put_SecondMode(LONG value) override { return secondMode_ = value, S_OK; }
    STDMETHODIMP get_FirstMode(LONG* value) override { return Copy(value, firstMode_); }
    STDMETHODIMP put_FirstMode(LONG value) override { return firstMode_ = value, S_OK; }
    STDMETHODIMP put_CameraNumber(LONG value) override { return cameraNumber_ = value, S_OK; }
    STDMETHODIMP get_CameraNumber(LONG* value) override { return Copy(value, cameraNumber_); }
    STDMETHODIMP put_ImageFormat(LONG value) override { return imageFormat_ = value, S_OK; }
    STDMETHODIMP get_ImageFormat(LONG* value) override { return Copy(value, imageFormat_); }
    STDMETHODIMP put_Resolution(LONG value) override { return resolution_ = value, S_OK; }
    STDMETHODIMP get_Resolution(LONG* value) override { return Copy(value, resolution_); }
    STDMETHODIMP put_CaptureParameter(LONG value) override { return captureParameter_ = value, S_OK; }
    STDMETHODIMP get_CaptureParameter(LONG* value) override { return Copy(value, captureParameter_); }

private:
    LONG secondMode_ = 0;
    LONG firstMode_ = 0;
    LONG cameraNumber_ = 1;
    LONG imageFormat_ = 2;
    LONG resolution_ = 2;
    LONG captureParameter_ = 4;
};

class AllProperties : public CommonProperties<ICameraSettings> {
public:
    STDMETHODIMP put_FlashWhiteBalanceTest(LONG value) override { return flashWhiteBalanceTest_ = value, S_OK; }
    STDMETHODIMP get_FlashWhiteBalanceTest(LONG* value) override { return Copy(value, flashWhiteBalanceTest_); }
    STDMETHODIMP put_AutoFocusTest(LONG value) override { return autoFocusTest_ = value, S_OK; }
    STDMETHODIMP get_AutoFocusTest(LONG* value) override { return Copy(value, autoFocusTest_); }

private:
    LONG flashWhiteBalanceTest_ = 0;
    LONG autoFocusTest_ = 0;
};

class ActivationProperties : public ICameraActivationSettings {
public:
    using Interface = ICameraActivationSettings;

    STDMETHODIMP put_CameraNumber(LONG value) override { return cameraNumber_ = value, S_OK; }
    STDMETHODIMP get_CameraNumber(LONG* value) override { return Copy(value, cameraNumber_); }
    STDMETHODIMP put_ActivationMode(LONG value) override { return activationMode_ = value, S_OK; }
    STDMETHODIMP get_ActivationMode(LONG* value) override { return Copy(value, activationMode_); }
    STDMETHODIMP put_PowerParameter(LONG value) override { return powerParameter_ = value, S_OK; }
    STDMETHODIMP get_PowerParameter(LONG* value) override { return Copy(value, powerParameter_); }
    STDMETHODIMP put_PowerValue(LONG value) override { return powerValue_ = value, S_OK; }
    STDMETHODIMP get_PowerValue(LONG* value) override { return Copy(value, powerValue_); }

private:
    LONG cameraNumber_ = 1;
    LONG activationMode_ = 0;
    LONG powerParameter_ = 0;
    LONG powerValue_ = 0;
};

} // namespace CameraSettingsDetail

class CCameraSettings
    : public CComCoClass<Duals<CameraSettingsDetail::AllProperties>, CProductApiFeatureLite<CCameraSettings>> {
public:
    static constexpr const char* kTypeName = "class CCameraSettings";
};

class CCameraSettings2 : public CComCoClass<Duals<CameraSettingsDetail::CommonProperties<ICameraSettings2>>,
                                            CProductApiFeatureLite<CCameraSettings2>> {
public:
    static constexpr const char* kTypeName = "class CCameraSettings2";
};

// Logs nothing and keeps no subsystem access.
class CCameraActivationSettings : public CComCoClass<Duals<CameraSettingsDetail::ActivationProperties>> {};

// The ids of the sensor tests to run, in the order added and without repeats. Items count from 0.
class CCameraSensorTests : public CComCoClass<Duals<ICameraSensorTests>, CDiagnosticLogClientLite> {
public:
    STDMETHODIMP get_Count(LONG* count) override;
    STDMETHODIMP get_Item(LONG index, LONG* id) override;
    STDMETHODIMP get__NewEnum(IUnknown** enumerator) override;
    STDMETHODIMP Add(LONG id) override;
    STDMETHODIMP Clear() override;

private:
    std::vector<LONG> ids_;
};

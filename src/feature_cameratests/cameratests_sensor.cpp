#include "feature_cameratests/cameratests_internal.h"

using namespace Camera;

// Not built yet.
STDMETHODIMP CCameraTests::RunSensorTest(ICameraSettings2*, ICameraSensorTests*, ICameraSensorTestResults**)
{
    return E_NOTIMPL;
}
STDMETHODIMP CCameraTests::StartSensorTest(ICameraSettings2*, ICameraSensorTests*) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::GetSensorTestResultsFromProduct(ICameraSensorTestResults**) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::ReadSensorTestResults2(ICameraSensorTestResults2**) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::ReadSensorTestResults3(ICameraSensorTestResults3**) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::ReadSensorTestResults4(ICameraSensorTestResults4**) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::ReadSensorTestResults5(ICameraSensorTestResults5**) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::ReadSensorTestResults6(ICameraSensorTestResults6**) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::GetAutoFocusTestResults(LONG, IAutoFocusTestResults**) { return E_NOTIMPL; }

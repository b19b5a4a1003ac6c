#include "feature_cameratests/cameratests_internal.h"

using namespace Camera;

STDMETHODIMP CCameraTests::GetPictureResults(IPictureResults**) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::GetFlashWhiteBalanceResults(IFlashWhiteBalanceResults**) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::RunFlashWhiteBalanceTest(ICameraSettings2*, IFlashWhiteBalanceResults**)
{
    return E_NOTIMPL;
}
STDMETHODIMP CCameraTests::StartFlashWhiteBalanceTest(ICameraSettings2*) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::GetFlashWhiteBalanceResultsFromProduct(IFlashWhiteBalanceResults**) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::RunAutoFocusTest(ICameraSettings2*) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::StartAutoFocusTest(LONG) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::GetAutoFocusTestResult(LONG) { return E_NOTIMPL; }

#include "feature_cameratests/cameratests_internal.h"

using namespace Camera;

STDMETHODIMP CCameraTests::SaveImageToPC(ICameraSettings*, BSTR) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::SaveImageToPC(ICameraSettings2*, BSTR) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::SaveImageToPC(LONG, LONG, LONG, BSTR) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::SaveImageToPC(LONG, LONG, LONG, LONG, BSTR) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::put_Timeout(LONG, LONG) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::get_Timeout(LONG, LONG*) { return E_NOTIMPL; }

#include "feature_cameratests/cameratests_internal.h"

using namespace Camera;

STDMETHODIMP CCameraTests::Activate(ICameraSettings*) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::Activate(LONG, LONG) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::Deactivate(ICameraSettings*) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::Deactivate(LONG) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::Start(ICameraSettings*) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::Start(ICameraActivationSettings*) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::Snap(ICameraSettings*) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::Snap(ICameraSettings2*) { return E_NOTIMPL; }
STDMETHODIMP CCameraTests::FlashLight(LONG) { return E_NOTIMPL; }

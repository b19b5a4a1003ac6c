#include "feature_takepictureresults/camerasensortestresults.h"

#include <errors/cameratests.h>

const IID& CCameraSensorTestResults::VersionIid(int version) noexcept
{
    static const IID* const iids[] = {&__uuidof(ICameraSensorTestResults),  &__uuidof(ICameraSensorTestResults2),
                                      &__uuidof(ICameraSensorTestResults3), &__uuidof(ICameraSensorTestResults4),
                                      &__uuidof(ICameraSensorTestResults5), &__uuidof(ICameraSensorTestResults6)};
    return *iids[version - 1];
}

HRESULT CCameraSensorTestResults::Read(const char* name, Sensor property, LONG* value) const noexcept
{
    return CopyOut(name, value, values_[static_cast<std::size_t>(property)], CameraError::NullPointer);
}

STDMETHODIMP CCameraSensorTestResults::get_IrisTestResults(SAFEARRAY** values)
{
    return Guarded("CCameraSensorTestResults::get_IrisTestResults", [&] {
        ThrowIfFalse(values, CameraError::NullPointer);
        ThrowIfFalse(!iris_.empty(), CameraError::NoIrisResults);
        SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(iris_.size()));
        if (!array)
            return E_OUTOFMEMORY;
        for (LONG index = 0; index < static_cast<LONG>(iris_.size()); ++index) {
            LONG value = iris_[static_cast<std::size_t>(index)];
            SafeArrayPutElement(array, &index, &value);
        }
        *values = array;
        return S_OK;
    });
}

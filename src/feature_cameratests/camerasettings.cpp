#include "feature_cameratests/camerasettings.h"

#include "com/enumerator.h"

#include <algorithm>

STDMETHODIMP CCameraSensorTests::get_Count(LONG* count)
{
    return Guarded([&] { return CopyOut(count, ids_.size(), CameraError::NullPointer); });
}

STDMETHODIMP CCameraSensorTests::get_Item(LONG index, LONG* id)
{
    return Guarded("CCameraSensorTests::get_Item", [&] {
        ThrowIfFalse(id, CameraError::NullPointer);
        if (index < 0 || static_cast<std::size_t>(index) >= ids_.size())
            return CameraError::BadIndex; // without error information
        *id = ids_[static_cast<std::size_t>(index)];
        return S_OK;
    });
}

STDMETHODIMP CCameraSensorTests::get__NewEnum(IUnknown** enumerator)
{
    const auto ids = std::make_shared<const std::vector<LONG>>(ids_); // later changes of the list do not show
    return CComEnumOnSTL<IEnumVARIANT, VARIANT, LONG>::Create([ids] { return std::span<const LONG>(*ids); },
                                                              enumerator);
}

STDMETHODIMP CCameraSensorTests::Add(LONG id)
{
    return Guarded("CCameraSensorTests::Add", [&] {
        if (std::ranges::find(ids_, id) != ids_.end())
            return CameraError::DuplicateId; // without error information
        ids_.push_back(id);
        return S_OK;
    });
}

STDMETHODIMP CCameraSensorTests::Clear()
{
    return Guarded("CCameraSensorTests::Clear", [&] { ids_.clear(); });
}

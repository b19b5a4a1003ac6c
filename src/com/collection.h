// Count, Item and _NewEnum of an automation collection.
#pragma once

#include "com/enumerator.h"

#include <vector>

// An adapter for Duals over the collection interface I. `Item` is a LONG or a CComPtr; `Out` is what get_Item gives.
template <class I, class Item, class Out>
class ICollectionOnSTLImpl : public I {
public:
    using Interface = I;

    STDMETHODIMP get_Count(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<LONG>(items_.size());
        return S_OK;
    }

    // Items are numbered from 1.
    STDMETHODIMP get_Item(LONG index, Out* item) override
    {
        if (!item)
            return E_POINTER;
        if (index < 1)
            return E_INVALIDARG;
        if (static_cast<std::size_t>(index) > items_.size())
            return E_FAIL;
        CopyItem(items_[index - 1], *item);
        return S_OK;
    }

    STDMETHODIMP get__NewEnum(IUnknown** enumerator) override
    {
        return CComEnumOnSTL<IEnumVARIANT, VARIANT, Item>::Create(
            [self = CComPtr<ICollectionOnSTLImpl>(this)] { return std::span<const Item>(self->items_); }, enumerator);
    }

protected:
    std::vector<Item> items_;
};

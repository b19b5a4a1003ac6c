// The IEnumXxx interfaces over a list that may change while it is enumerated.
#pragma once

#include "com/object.h"

#include <algorithm>
#include <functional>
#include <span>

// How an item is handed to a caller. The caller owns the copy.

inline void CopyItem(LONG item, LONG& out) noexcept { out = item; }

inline void CopyItem(LONG item, VARIANT& out) noexcept
{
    out.vt = VT_I4;
    out.lVal = item;
}

template <class I>
void CopyItem(const CComPtr<I>& item, I*& out) noexcept
{
    out = CComPtr<I>(item).Detach();
}

// Hands out the item's own dual rather than the object's IDispatch, so that scripts see that version's methods.
template <std::derived_from<IDispatch> I>
void CopyItem(const CComPtr<I>& item, VARIANT& out) noexcept
{
    out.vt = VT_DISPATCH;
    out.pdispVal = CComPtr<I>(item).Detach();
}

// Hands out `Item`s as `Element`s. It keeps only a position and looks at the list anew on each call.
template <class IEnum, class Element, class Item>
class CComEnumOnSTL : public CComCoClass<Exposes<IEnum>> {
public:
    // Gives the list as it is now, and owns whatever keeps it alive.
    using Source = std::function<std::span<const Item>()>;

    template <class Function, class Out>
    static HRESULT Create(Function&& source, Out** enumerator, std::size_t position = 0) noexcept
    {
        if (!enumerator)
            return E_POINTER;
        *enumerator = CComObject<CComEnumOnSTL>::CreateInstance(std::forward<Function>(source), position).Detach();
        return *enumerator ? S_OK : E_OUTOFMEMORY;
    }

    CComEnumOnSTL(Source source, std::size_t position) : source_(std::move(source)), position_(position) {}

    STDMETHODIMP Next(ULONG count, Element* elements, ULONG* fetched) override
    {
        if (fetched)
            *fetched = 0;
        if (!elements || (count > 1 && !fetched))
            return E_POINTER;
        const auto items = Take(count);
        for (const Item& item : items)
            CopyItem(item, *elements++);
        if (fetched)
            *fetched = static_cast<ULONG>(items.size());
        return items.size() == count ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG count) override { return Take(count).size() == count ? S_OK : S_FALSE; }

    STDMETHODIMP Reset() override
    {
        position_ = 0;
        return S_OK;
    }

    STDMETHODIMP Clone(IEnum** clone) override { return Create(source_, clone, position_); }

private:
    std::span<const Item> Take(std::size_t count)
    {
        const auto all = source_();
        const auto rest = all.subspan(std::min(position_, all.size()));
        const auto taken = rest.first(std::min(count, rest.size()));
        position_ += taken.size();
        return taken;
    }

    Source source_;
    std::size_t position_;
};

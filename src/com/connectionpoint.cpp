#include "com/connectionpoint.h"

#include "com/enumerator.h"

#include <olectl.h>

using Connection = IConnectionPointImpl::Connection;

static void CopyItem(const Connection& connection, CONNECTDATA& out) noexcept
{
    CopyItem(connection.sink, out.pUnk);
    out.dwCookie = connection.cookie;
}

namespace {

template <class Element, class IEnum, class Item>
HRESULT EnumerateSnapshot(std::vector<Item> items, IEnum** enumerator) noexcept
{
    return CComEnumOnSTL<IEnum, Element, Item>::Create(
        [snapshot = std::move(items)] { return std::span<const Item>(snapshot); }, enumerator);
}

} // namespace

STDMETHODIMP IConnectionPointImpl::QueryInterface(REFIID iid, void** object)
{
    return AnswerQuery(iid == IID_IUnknown || iid == IID_IConnectionPoint ? this : nullptr, object);
}

STDMETHODIMP IConnectionPointImpl::GetConnectionInterface(IID* events)
{
    if (!events)
        return E_POINTER;
    *events = events_;
    return S_OK;
}

STDMETHODIMP IConnectionPointImpl::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    return AnswerQuery(&container_, reinterpret_cast<void**>(container));
}

STDMETHODIMP IConnectionPointImpl::Advise(IUnknown* sink, DWORD* cookie)
try {
    if (cookie)
        *cookie = 0;
    if (!sink || !cookie)
        return E_POINTER;
    CComPtr<IUnknown> events;
    if (FAILED(sink->QueryInterface(events_, reinterpret_cast<void**>(events.Put()))))
        return CONNECT_E_CANNOTCONNECT;

    const std::scoped_lock lock(lock_);
    connections_.push_back({events, ++lastCookie_});
    *cookie = lastCookie_;
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP IConnectionPointImpl::Unadvise(DWORD cookie)
{
    CComPtr<IUnknown> sink; // released after the lock: its destructor may call back
    const std::scoped_lock lock(lock_);
    const auto found = std::ranges::find(connections_, cookie, &Connection::cookie);
    if (found == connections_.end())
        return CONNECT_E_NOCONNECTION;
    sink = std::move(found->sink);
    connections_.erase(found);
    return S_OK;
}

STDMETHODIMP IConnectionPointImpl::EnumConnections(IEnumConnections** enumerator)
try {
    const std::scoped_lock lock(lock_);
    return EnumerateSnapshot<CONNECTDATA>(connections_, enumerator);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT ConnectionPoints::Enumerate(std::span<IConnectionPointImpl> points, IEnumConnectionPoints** enumerator) noexcept
try {
    std::vector<CComPtr<IConnectionPoint>> all;
    for (auto& point : points)
        all.emplace_back(&point);
    return EnumerateSnapshot<IConnectionPoint*>(std::move(all), enumerator);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT ConnectionPoints::Find(std::span<IConnectionPointImpl> points, REFIID events, IConnectionPoint** point) noexcept
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    for (auto& candidate : points)
        if (candidate.Serves(events))
            return AnswerQuery(&candidate, reinterpret_cast<void**>(point));
    return CONNECT_E_NOCONNECTION;
}

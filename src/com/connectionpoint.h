// Connection points: the outgoing interfaces that callers can connect their sinks to.
#pragma once

#include "com/comptr.h"
#include "com/lock.h"

#include <ocidl.h>

#include <array>
#include <span>
#include <vector>

// Lives inside its container and shares its reference count, but has an identity of its own.
class IConnectionPointImpl final : public IConnectionPoint {
public:
    struct Connection {
        CComPtr<IUnknown> sink;
        DWORD cookie;
    };

    IConnectionPointImpl(IConnectionPointContainer& container, REFIID events) noexcept
        : container_(container), events_(events)
    {}

    bool Serves(REFIID events) const noexcept { return events == events_; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return container_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return container_.Release(); }
    STDMETHODIMP GetConnectionInterface(IID* events) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** enumerator) override;

private:
    IConnectionPointContainer& container_;
    IID events_;
    SlimLock lock_;
    std::vector<Connection> connections_;
    DWORD lastCookie_ = 0;
};

namespace ConnectionPoints {
HRESULT Enumerate(std::span<IConnectionPointImpl> points, IEnumConnectionPoints** enumerator) noexcept;
HRESULT Find(std::span<IConnectionPointImpl> points, REFIID events, IConnectionPoint** point) noexcept;
} // namespace ConnectionPoints

// The part that adds IConnectionPointContainer, with one connection point for each of `Events`.
template <class... Events>
class IConnectionPointContainerImpl : public IConnectionPointContainer {
public:
    IUnknown* FindInterface(REFIID iid) noexcept { return iid == IID_IConnectionPointContainer ? this : nullptr; }

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** enumerator) override
    {
        return ConnectionPoints::Enumerate(points_, enumerator);
    }

    STDMETHODIMP FindConnectionPoint(REFIID events, IConnectionPoint** point) override
    {
        return ConnectionPoints::Find(points_, events, point);
    }

private:
    std::array<IConnectionPointImpl, sizeof...(Events)> points_{IConnectionPointImpl(*this, __uuidof(Events))...};
};

// The stand-in host's connection to the simulated phone.
#pragma once

#include "phone.h"
#include "service.h"

#include <ocidl.h>

#include <map>

namespace Sim {

// What a transport library is given to register a stream with.
class Link final : public Service<IPhoneLink, IStreamConnection, IReservedStreamConnection> {
public:
    // Which interface the connection offers decides which library the DLL loads.
    enum class Route { Routed, Reserved, Direct };

    Link(HostState& state, Phone& phone) : Service(state), phone_(phone), registration_(state)
    {
        registration_.Offer(kPhoneLinkIid, "IPhoneLink", Identity());
        Use(Route::Routed);
    }

    void Use(Route route);

    STDMETHODIMP GetRegistrationObject(IUnknown** object) override
    {
        return HandOut("GetRegistrationObject", registration_.Identity(), object);
    }

    HRESULT Enter(const char* function) override { return state_.faults.Check(function); }
    void Register(const char* library, const wchar_t* clientName) override;
    void Unregister() override { --phone_.openStreams; }
    void Complain(const char* problem) override { phone_.Complain(problem); }
    BYTE ObjectId() override { return Phone::kObjectId; }
    BYTE NewTransactionId() override { return phone_.NewTransactionId(); }
    void Send(std::span<const BYTE> frame, ULONG timeoutMs) override { phone_.Send(frame, timeoutMs); }
    HRESULT Receive(ULONG timeoutMs, Delivery& delivery) override { return phone_.Receive(timeoutMs, delivery); }
    void DiscardWaitingFrames() override { phone_.DiscardWaitingFrames(); }

private:
    Phone& phone_;
    Service<IUnknown> registration_;
};

// The connection subsystem and its connection object.
class Connection final
    : public Service<IConnectionSubsystem, IProductConnection, IConnectionPointContainer, IConnectionPoint> {
public:
    Connection(HostState& state, Link& link);

    void Fire(DISPID event);
    std::size_t SinkCount() const { return sinks_.size(); }

    STDMETHODIMP GetConnectionObject(IUnknown** object) override
    {
        return HandOut("GetConnectionObject", Identity(), object);
    }
    STDMETHODIMP GetConnection(IUnknown** link) override { return HandOut("GetConnection", link_.Identity(), link); }

    STDMETHODIMP FindConnectionPoint(REFIID events, IConnectionPoint** point) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP GetConnectionInterface(IID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
    Link& link_;
    std::map<DWORD, _IConnectionEvents*> sinks_;
    DWORD lastCookie_ = 0;
};

} // namespace Sim

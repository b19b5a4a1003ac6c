#include "connection.h"

#include <olectl.h>

namespace Sim {

void Link::Use(Route route)
{
    for (const IID& iid : {kPhoneLinkIid, __uuidof(IStreamConnection), __uuidof(IReservedStreamConnection)})
        Withdraw(iid);
    // On the routed way, only the registration object leads to the phone.
    if (route == Route::Routed)
        Offer(__uuidof(IStreamConnection), "IStreamConnection", static_cast<IStreamConnection*>(this));
    else
        Offer(kPhoneLinkIid, "IPhoneLink", Identity());
    if (route == Route::Reserved)
        Offer(__uuidof(IReservedStreamConnection), "IReservedStreamConnection",
              static_cast<IReservedStreamConnection*>(this));
}

void Link::Register(const char* library, const wchar_t* clientName)
{
    phone_.registrations.push_back({library, clientName});
    ++phone_.openStreams;
}

Connection::Connection(HostState& state, Link& link) : Service(state), link_(link)
{
    Offer(__uuidof(IProductConnection), "IProductConnection", static_cast<IProductConnection*>(this));
    Offer(IID_IConnectionPointContainer, "IConnectionPointContainer", static_cast<IConnectionPointContainer*>(this));
}

void Connection::Fire(DISPID event)
{
    DISPPARAMS none{};
    for (const auto& [cookie, sink] : sinks_)
        sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
}

STDMETHODIMP Connection::FindConnectionPoint(REFIID events, IConnectionPoint** point)
{
    return events == __uuidof(_IConnectionEvents) ? HandOut("FindConnectionPoint", this, point)
                                                  : CONNECT_E_NOCONNECTION;
}

STDMETHODIMP Connection::Advise(IUnknown* sink, DWORD* cookie)
{
    return Serve("AdviseConnection", [&] {
        auto events = Query<_IConnectionEvents>(sink);
        if (!events)
            return CONNECT_E_CANNOTCONNECT;
        sinks_[*cookie = ++lastCookie_] = events.Detach();
        return S_OK;
    });
}

STDMETHODIMP Connection::Unadvise(DWORD cookie)
{
    const auto entry = sinks_.extract(cookie);
    if (!entry) {
        state_.problems += "a connection sink was unadvised that was not advised\n";
        return CONNECT_E_NOCONNECTION;
    }
    entry.mapped()->Release();
    return S_OK;
}

} // namespace Sim

#include "detection.h"

namespace Sim {

Detection::Detection(HostState& state) : Service(state)
{
    Offer(__uuidof(IProductDetection), "IProductDetection", static_cast<IProductDetection*>(this));
}

void Detection::Fire(VARIANT_BOOL flag1, VARIANT_BOOL flag2, VARIANT_BOOL flag3)
{
    IProductInformation* information = hasInformation ? this : nullptr;
    for (const auto& [cookie, sink] : sinks_)
        if (sink->Event2(flag1, flag2, flag3, reinterpret_cast<LONG_PTR>(information), 0) != S_OK)
            state_.problems += "a detection event was not answered with S_OK\n";
}

STDMETHODIMP Detection::Advise(IProductDetectionEvents2* sink, LONG eventMask, ULONG* cookie)
{
    return Serve("AdviseDetection", [&] {
        auto events = Query<IProductDetectionEvents2>(sink);
        if (!events || eventMask != 0x1000) {
            state_.problems += "a detection subscription has the wrong sink or mask\n";
            return E_INVALIDARG;
        }
        sinks_[*cookie = ++lastCookie_] = events.Detach();
        return S_OK;
    });
}

STDMETHODIMP Detection::Unadvise(ULONG cookie)
{
    const auto entry = sinks_.extract(cookie);
    if (!entry) {
        state_.problems += "a detection sink was unadvised that was not advised\n";
        return E_INVALIDARG;
    }
    entry.mapped()->Release();
    return S_OK;
}

STDMETHODIMP Detection::GetProductInformation(IProductInformation** information)
{
    *information = nullptr;
    return hasInformation ? HandOut("GetProductInformation", this, information) : S_OK;
}

STDMETHODIMP Detection::HasLightServer(VARIANT_BOOL* present)
{
    return Serve("HasLightServer", [&] { return *present = hasLightServer, S_OK; });
}

STDMETHODIMP Detection::HasApeTestServer(VARIANT_BOOL* present)
{
    return Serve("HasApeTestServer", [&] { return *present = hasApeTestServer, S_OK; });
}

} // namespace Sim

// The stand-in host's product-information subsystem, and its permission check.
#pragma once

#include "service.h"

#include <map>

namespace Sim {

class Detection final : public Service<IProductInformationSubsystem, IProductDetection, IProductInformation> {
public:
    explicit Detection(HostState& state);

    // The second event, as after a phone was detected. The second or third flag says that the product has changed.
    void Fire(VARIANT_BOOL flag1 = VARIANT_FALSE, VARIANT_BOOL flag2 = VARIANT_TRUE,
              VARIANT_BOOL flag3 = VARIANT_FALSE);
    std::size_t SinkCount() const { return sinks_.size(); }

    bool hasInformation = true; // whether there is a product-information object at all
    VARIANT_BOOL hasLightServer = VARIANT_TRUE;
    VARIANT_BOOL hasApeTestServer = VARIANT_FALSE;

    STDMETHODIMP GetProductDetection(IUnknown** detection) override
    {
        return HandOut("GetProductDetection", Identity(), detection);
    }
    STDMETHODIMP Advise(IProductDetectionEvents2* sink, LONG eventMask, ULONG* cookie) override;
    STDMETHODIMP Unadvise(ULONG cookie) override;
    STDMETHODIMP GetProductInformation(IProductInformation** information) override;
    STDMETHODIMP HasLightServer(VARIANT_BOOL* present) override;
    STDMETHODIMP HasApeTestServer(VARIANT_BOOL* present) override;

private:
    std::map<ULONG, IProductDetectionEvents2*> sinks_;
    ULONG lastCookie_ = 0;
};

class Security final : public Service<ISecuritySubsystem, ISecurityCheck> {
public:
    using Service::Service;

    LONG grantedLevel = 3; // higher levels are refused with E_ACCESSDENIED

    STDMETHODIMP GetSecurityCheck(ISecurityCheck** check) override { return HandOut("GetSecurityCheck", this, check); }
    STDMETHODIMP CheckPermission(LONG level) override
    {
        return Serve("CheckPermission", [&] { return level <= grantedLevel ? S_OK : E_ACCESSDENIED; });
    }
};

} // namespace Sim

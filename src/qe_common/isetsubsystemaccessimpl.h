// How an object receives the host's subsystem access, through which it reaches every host service.
#pragma once

#include "com/object.h"
#include "qe_common/errorreporting.h"
#include "qe_common/hostservices.h"

#include <errors/framework.h>

class ISetSubsystemAccessImpl : public Exposes<ISetSubsystemAccess> {
public:
    STDMETHODIMP SetSubsystemAccess(IUnknown* subsystemAccess) final
    {
        subsystemAccess_ = static_cast<ISubsystemAccess*>(subsystemAccess); // the interface has no IID to ask for
        OnSubsystemAccess(subsystemAccess_);
        return S_OK;
    }

    ISubsystemAccess& GetSubsystemAccess() const
    {
        if (!subsystemAccess_)
            ThrowHr(ReportFrameworkError(NoLog(), FrameworkError::NoSubsystemAccess));
        return *subsystemAccess_;
    }

    template <std::derived_from<IFrameworkView> View>
    ProductConfiguration Configuration() const
    {
        return ProductConfiguration(GetProductData<View>(GetSubsystemAccess()));
    }

protected:
    virtual void OnSubsystemAccess(ISubsystemAccess* subsystemAccess) noexcept = 0;

private:
    ISubsystemAccess* subsystemAccess_ = nullptr; // not counted: the host keeps it alive as long as the object
};

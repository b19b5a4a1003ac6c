// A stand-in for the test host, with one simulated phone. It serves one thread at a time.
#pragma once

#include "connection.h"
#include "detection.h"
#include "framework.h"
#include "phone.h"
#include "productfiles.h"

namespace Sim {

class Host : public HostState, public Service<ISubsystemAccess> {
public:
    Host() : Service(static_cast<HostState&>(*this))
    {
        detection.Offer(__uuidof(IProductServerInformation), "IProductServerInformation", servers.Identity());
    }

    // What the DLL did wrong, and what it still holds of the host and the phone. Empty if all is well.
    // Ask after the last release.
    std::string Leftovers();

    STDMETHODIMP GetSubsystem(REFGUID id, IUnknown** subsystem) override;

    Phone phone;
    LogWriter log{state_};
    Product product{state_};
    Framework framework{state_, log, product};
    Link link{state_, phone};
    Connection connection{state_, link};
    Detection detection{state_};
    Security security{state_};
    ServerVersions servers{state_};
    ProductFiles productFiles{state_};
};

} // namespace Sim

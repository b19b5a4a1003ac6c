// The parts that features, settings and results are built from. T names itself for the log and the transport:
//
//     static constexpr const char* kTypeName = "class CLedControl";
#pragma once

#include "com/connectionpoint.h"
#include "com/dispatch.h"
#include "qe_common/isetsubsystemaccessimpl.h"
#include "qe_common/logclient.h"
#include "qe_common/phoneclient.h"

#include <atomic>

// Subsystem access, a log of its own, and the method boundary.
template <class T>
class CProductApiFeatureLite : public ISetSubsystemAccessImpl, public CDiagnosticLogClient {
protected:
    CProductApiFeatureLite() : CDiagnosticLogClient(T::kTypeName, ++instances_) {}

    // Runs when the host hands over its subsystem access. A failure is contained: the object works on without it.
    virtual void InitializeFeature() {}

private:
    void OnSubsystemAccess(ISubsystemAccess* subsystemAccess) noexcept final
    {
        Initialize(subsystemAccess);
        Attempt([&] { InitializeFeature(); });
    }

    static inline std::atomic<int> instances_ = 0;
};

// All of that, and the connection to the phone.
template <class T>
class CProductApiFeature : public CProductApiFeatureLite<T>, public PhoneClient {
public:
    void FinalRelease() noexcept { ReleaseAllStreams(); }

protected:
    CProductApiFeature() : PhoneClient(T::kTypeName, *this, this->Log()) {}
};

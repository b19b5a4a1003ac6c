// The host's permission service.
#pragma once

#include "qe_common/hostservices.h"

// A part of the feature T.
template <class T>
class CSecurityCheckClientImpl {
protected:
    // Fetched on first use and kept.
    ISecurityCheck& GetSecurityCheck()
    {
        if (!securityCheck_) {
            const auto subsystem = GetSubsystem<ISecuritySubsystem>(static_cast<T*>(this)->GetSubsystemAccess());
            securityCheck_ = Fetch(subsystem, &ISecuritySubsystem::GetSecurityCheck);
        }
        return *securityCheck_;
    }

private:
    CComPtr<ISecurityCheck> securityCheck_;
};

// A feature's subscription to the host's product detection.
#pragma once

#include "com/eventsink.h"
#include "qe_common/errorreporting.h"
#include "qe_common/hostservices.h"

struct ProductDetectionEvent {
    bool flag1;
    bool flag2;
    bool flag3;
    IProductInformation* information; // may be null

    // Whether what was read from the phone so far may belong to another one.
    bool ProductChanged() const noexcept { return flag2 || flag3; }
};

// A part of the feature T, which subscribes by calling GetProductDetection from its InitializeFeature.
template <class T>
class CProductDetectionClientImpl {
public:
    void FinalRelease() noexcept
    {
        if (const auto detection = std::move(detection_))
            detection->Unadvise(cookie_);
    }

protected:
    ~CProductDetectionClientImpl() = default;

    // Subscribes on first use.
    const CComPtr<IProductDetection>& GetProductDetection()
    {
        if (!detection_) {
            const auto subsystem = GetSubsystem<IProductInformationSubsystem>(Feature().GetSubsystemAccess());
            auto detection =
                Require<IProductDetection>(Fetch(subsystem, &IProductInformationSubsystem::GetProductDetection));
            CheckHr(detection->Advise(&events_, kEventMask, &cookie_));
            detection_ = std::move(detection);
        }
        return detection_;
    }

    // Runs on whichever thread the host fires it, perhaps during a method: touch only atomics here.
    virtual void ProductDetectionEvent2(const ProductDetectionEvent&) {}

private:
    static constexpr long kEventMask = 0x1000;

    class CProductDetectionEvents final : public EventImplementation<IProductDetectionEvents2> {
    public:
        explicit CProductDetectionEvents(CProductDetectionClientImpl& client) noexcept : client_(client) {}

        // No feature has a use for the first event.
        STDMETHODIMP Event1(VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL, LONG_PTR, LONG) override { return S_OK; }

        STDMETHODIMP Event2(VARIANT_BOOL flag1, VARIANT_BOOL flag2, VARIANT_BOOL flag3, LONG_PTR information,
                            LONG) override
        {
            CatchAll(client_.Feature().Log(), [&] {
                client_.ProductDetectionEvent2(
                    {flag1 != 0, flag2 != 0, flag3 != 0, reinterpret_cast<IProductInformation*>(information)});
            });
            return S_OK;
        }

    private:
        CProductDetectionClientImpl& client_;
    };

    T& Feature() noexcept { return static_cast<T&>(*this); }

    CProductDetectionEvents events_{*this};
    CComPtr<IProductDetection> detection_; // set only while subscribed
    ULONG cookie_ = 0;
};

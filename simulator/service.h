// What the stand-in host's objects have in common.
#pragma once

#include "com/object.h"
#include "faults.h"

#include <qe_host.h>

#include <atomic>
#include <string>
#include <vector>

namespace Sim {

// Shared by all objects of one host.
struct HostState {
    Faults faults;
    std::atomic<long> references = 0; // that others hold on the host's objects
    std::string problems;
};

// A host object with the given interfaces. It belongs to its host; references are counted only to find leaks.
template <class First, class... Others>
class Service : public First, public Others... {
public:
    explicit Service(HostState& state) : state_(state) {}

    IUnknown* Identity() { return static_cast<First*>(this); }

    // Makes a query for `iid` give `target`. `name` is the query's name for Faults.
    void Offer(REFIID iid, const char* name, IUnknown* target) { offers_.push_back({iid, name, target}); }
    void Withdraw(REFIID iid)
    {
        std::erase_if(offers_, [&](const Offered& offer) { return offer.iid == iid; });
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        IUnknown* found = iid == IID_IUnknown ? Identity() : nullptr;
        for (const Offered& offer : offers_)
            if (offer.iid == iid && SUCCEEDED(state_.faults.Check(offer.name)))
                found = offer.target;
        return AnswerQuery(found, object);
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++state_.references; }
    STDMETHODIMP_(ULONG) Release() override { return --state_.references; }

    // These override whichever unused slots the interfaces have.
#define QE_UNUSED_SLOT(slot)                                                                                           \
    virtual STDMETHODIMP UnusedSlot##slot()                                                                            \
    {                                                                                                                  \
        state_.problems += "the unused slot " #slot " of a host object was called\n";                                  \
        return E_NOTIMPL;                                                                                              \
    }
    // clang-format off
    QE_UNUSED_SLOT(3) QE_UNUSED_SLOT(4) QE_UNUSED_SLOT(5) QE_UNUSED_SLOT(6) QE_UNUSED_SLOT(7) QE_UNUSED_SLOT(8)
    QE_UNUSED_SLOT(9) QE_UNUSED_SLOT(10) QE_UNUSED_SLOT(11) QE_UNUSED_SLOT(12) QE_UNUSED_SLOT(13) QE_UNUSED_SLOT(14)
#undef QE_UNUSED_SLOT

protected:
    // The body of the host method `name`, unless that call has to fail. `body` returns an HRESULT.
    template <class Body>
    HRESULT Serve(const char* name, Body&& body)
    // clang-format on
    {
        const HRESULT hr = state_.faults.Check(name);
        return FAILED(hr) ? hr : body();
    }

    // The whole of a host method that hands out an object.
    template <class I>
    HRESULT HandOut(const char* name, std::type_identity_t<I>* object, I** out)
    {
        *out = nullptr;
        return Serve(name, [&] { return AnswerQuery(object, reinterpret_cast<void**>(out)); });
    }

    HostState& state_;

private:
    struct Offered {
        IID iid;
        const char* name;
        IUnknown* target;
    };

    std::vector<Offered> offers_;
};

} // namespace Sim

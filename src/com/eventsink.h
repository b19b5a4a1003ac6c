// Sinks for another object's events. They live inside their owner, which disconnects them before it goes.
#pragma once

#include "com/object.h"

#include <ocidl.h>

// IUnknown of a sink for the event interface I. It counts no references.
template <class I>
class EventImplementation : public I {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        const bool known =
            iid == __uuidof(I) || iid == IID_IUnknown || (std::derived_from<I, IDispatch> && iid == IID_IDispatch);
        return AnswerQuery(known ? this : nullptr, object);
    }

    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

// A sink for a dispinterface whose events have no arguments.
template <class Events>
class IDispEventSimpleImpl : public EventImplementation<Events> {
public:
    HRESULT DispEventAdvise(IUnknown* source)
    {
        CComPtr<IConnectionPointContainer> container;
        CComPtr<IConnectionPoint> point;
        HRESULT hr = QueryInto(source, container);
        if (SUCCEEDED(hr))
            hr = container->FindConnectionPoint(__uuidof(Events), point.Put());
        if (SUCCEEDED(hr))
            hr = point->Advise(this, &cookie_);
        if (SUCCEEDED(hr))
            point_ = point;
        return hr;
    }

    void DispEventUnadvise()
    {
        if (const auto point = std::move(point_))
            point->Unadvise(cookie_);
    }

    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        OnEvent(id);
        return S_OK;
    }

protected:
    virtual void OnEvent(DISPID id) noexcept = 0;

private:
    CComPtr<IConnectionPoint> point_; // kept, so that disconnecting depends on no further query
    DWORD cookie_ = 0;
};

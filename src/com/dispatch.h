// Dual interfaces: late binding through the registered type library, and error-information support.
#pragma once

#include "com/module.h"
#include "com/object.h"

// `Base` is a dual interface, or an adapter: a class that derives from one and names it as `Interface`. Adapters tell
// apart methods that have the same signature in two interfaces but not the same behaviour.
template <class Base>
struct InterfaceOf {
    using Type = Base;
};

template <class Base>
requires requires { typename Base::Interface; }
struct InterfaceOf<Base> {
    using Type = typename Base::Interface;
};

// The work of IDispatch for the interface `dual`, shared by all instances of IDispatchImpl.
namespace Dispatch {
HRESULT GetTypeInfo(REFIID dual, UINT index, ITypeInfo** info) noexcept;
HRESULT GetIDsOfNames(REFIID dual, REFIID reserved, LPOLESTR* names, UINT count, DISPID* ids) noexcept;
HRESULT Invoke(REFIID dual, IDispatch* self, DISPID id, REFIID reserved, WORD flags, DISPPARAMS* arguments,
               VARIANT* result, EXCEPINFO* exception, UINT* badArgument) noexcept;
} // namespace Dispatch

template <class Base>
class IDispatchImpl : public Base {
public:
    static REFIID DualIid() noexcept { return __uuidof(typename InterfaceOf<Base>::Type); }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }

    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        return Dispatch::GetTypeInfo(DualIid(), index, info);
    }

    STDMETHODIMP GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        return Dispatch::GetIDsOfNames(DualIid(), reserved, names, count, ids);
    }

    STDMETHODIMP Invoke(DISPID id, REFIID reserved, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                        EXCEPINFO* exception, UINT* badArgument) override
    {
        return Dispatch::Invoke(DualIid(), this, id, reserved, flags, arguments, result, exception, badArgument);
    }
};

// The part that adds a class's dual interfaces and ISupportErrorInfo for them. The first one is its IDispatch.
template <class First, class... Others>
class Duals : public IDispatchImpl<First>, public IDispatchImpl<Others>..., public ISupportErrorInfo {
public:
    IUnknown* FindInterface(REFIID iid) noexcept
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch)
            return static_cast<IDispatchImpl<First>*>(this);
        if (iid == IID_ISupportErrorInfo)
            return static_cast<ISupportErrorInfo*>(this);
        return FindDual(iid);
    }

    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override { return FindDual(iid) ? S_OK : S_FALSE; }

private:
    IUnknown* FindDual(REFIID iid) noexcept
    {
        IUnknown* found = nullptr;
        ((found = Match<First>(iid)) || ... || (found = Match<Others>(iid)));
        return found;
    }

    template <class Base>
    IUnknown* Match(REFIID iid) noexcept
    {
        return iid == IDispatchImpl<Base>::DualIid() ? static_cast<IDispatchImpl<Base>*>(this) : nullptr;
    }
};

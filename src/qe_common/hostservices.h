// Reaching the host's services from its subsystem access. A failing host call ends the method with the host's code.
#pragma once

#include "com/combstr.h"
#include "com/comptr.h"
#include "qe_common/exceptions.h"

#include <qe_host.h>

#include <string>

// Calls a host method whose only argument hands out an object.
template <class Object, class Owner, class Result>
CComPtr<Result> Fetch(const CComPtr<Object>& object, HRESULT (STDMETHODCALLTYPE Owner::*method)(Result**),
                      std::source_location where = std::source_location::current())
{
    CComPtr<Result> result;
    CheckHr((object.Get()->*method)(result.Put()), where);
    if (!result)
        ThrowHr(E_POINTER, where);
    return result;
}

// A query that must succeed.
template <class I, class Object>
CComPtr<I> Require(const CComPtr<Object>& object, std::source_location where = std::source_location::current())
{
    auto result = Query<I>(object);
    ThrowIfNoInterface(result.Get(), &__uuidof(I), where);
    return result;
}

template <class Subsystem>
CComPtr<Subsystem> GetSubsystem(ISubsystemAccess& access, std::source_location where = std::source_location::current())
{
    CComPtr<Subsystem> subsystem;
    CheckHr(access.GetSubsystem(__uuidof(Subsystem), reinterpret_cast<IUnknown**>(subsystem.Put())), where);
    ThrowIfNoInterface(subsystem.Get(), &__uuidof(Subsystem), where);
    return subsystem;
}

// `View` is the framework view that the calling feature asks for.
template <std::derived_from<IFrameworkView> View>
CComPtr<IProductData> GetProductData(ISubsystemAccess& access)
{
    const auto view = Require<View>(GetSubsystem<IFrameworkSubsystem>(access));
    return Fetch(Fetch(view, &IFrameworkView::GetProductEntry), &IProductEntry::GetProductData);
}

// The product's configuration, queried with paths such as "/ProductConfiguration/CameraConfiguration/OperatingSystem".
class ProductConfiguration {
public:
    explicit ProductConfiguration(const CComPtr<IProductData>& data)
        : reader_(Fetch(data, &IProductData::GetConfiguration))
    {}

    std::wstring Text(std::wstring_view path) const
    {
        CComBSTR value;
        CheckHr(reader_->GetText(CComBSTR(path).Get(), value.Put()));
        return std::wstring(value.View());
    }

    LONG Number(std::wstring_view path) const
    {
        LONG value = 0;
        CheckHr(reader_->GetNumber(CComBSTR(path).Get(), &value));
        return value;
    }

private:
    CComPtr<IProductConfiguration> reader_;
};

#include "com/module.h"

#include "com/object.h"

STDMETHODIMP CComClassFactory::QueryInterface(REFIID iid, void** object)
{
    return AnswerQuery(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
}

STDMETHODIMP_(ULONG) CComClassFactory::AddRef()
{
    CComModule::Lock();
    return 2;
}

STDMETHODIMP_(ULONG) CComClassFactory::Release()
{
    CComModule::Unlock();
    return 1;
}

STDMETHODIMP CComClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer ? CLASS_E_NOAGGREGATION : create_(iid, object);
}

STDMETHODIMP CComClassFactory::LockServer(BOOL lock)
{
    lock ? CComModule::Lock() : CComModule::Unlock();
    return S_OK;
}

CComModule::CComModule(REFGUID library, std::span<CComClassFactory> objectMap) noexcept
    : libraryId_(library), objectMap_(objectMap)
{
    instance_ = this;
}

CComModule::~CComModule() { instance_ = nullptr; }

HRESULT CComModule::GetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!instance_)
        return E_UNEXPECTED;
    for (auto& factory : instance_->objectMap_)
        if (factory.Makes(clsid))
            return factory.QueryInterface(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CComModule::GetTypeInfo(REFIID iid, CComPtr<ITypeInfo>& info) noexcept
{
    if (!instance_)
        return E_UNEXPECTED;
    const std::scoped_lock lock(instance_->libraryLock_);
    auto& library = instance_->library_;
    if (!library)
        if (const HRESULT hr = LoadRegTypeLib(instance_->libraryId_, 1, 0, LOCALE_NEUTRAL, library.Put()); FAILED(hr))
            return hr;
    return library->GetTypeInfoOfGuid(iid, info.Put());
}

// What a COM DLL has once: its lock count, its type library and its class factories.
#pragma once

#include "com/comptr.h"
#include "com/lock.h"

#include <atomic>
#include <span>

// One entry of an object map, and the class's factory. It lives as long as the DLL, so a reference to it counts as a
// module lock.
class CComClassFactory final : public IClassFactory {
public:
    using Creator = HRESULT (*)(REFIID iid, void** object) noexcept;

    CComClassFactory(REFCLSID clsid, Creator create) noexcept : clsid_(clsid), create_(create) {}

    bool Makes(REFCLSID clsid) const noexcept { return clsid == clsid_; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    CLSID clsid_;
    Creator create_;
};

// A DLL defines one static object of this class.
class CComModule {
public:
    // `library` is version 1.0 of a registered type library.
    CComModule(REFGUID library, std::span<CComClassFactory> objectMap) noexcept;
    ~CComModule();

    static HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept;
    static HRESULT GetTypeInfo(REFIID iid, CComPtr<ITypeInfo>& info) noexcept;

    static void Lock() noexcept { ++lockCount_; }
    static void Unlock() noexcept { --lockCount_; }
    static HRESULT CanUnloadNow() noexcept { return lockCount_ == 0 ? S_OK : S_FALSE; }

private:
    static inline CComModule* instance_ = nullptr;
    static inline std::atomic<long> lockCount_ = 0;

    GUID libraryId_;
    std::span<CComClassFactory> objectMap_;
    SlimLock libraryLock_;
    CComPtr<ITypeLib> library_;
};

class ModuleLock {
public:
    ModuleLock() noexcept { CComModule::Lock(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
    ~ModuleLock() { CComModule::Unlock(); }
};

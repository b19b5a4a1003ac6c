// COM objects: a class lists its parts once, in CComCoClass, and CComObject adds IUnknown from that list.
#pragma once

#include "com/comptr.h"
#include "com/module.h"

#include <atomic>
#include <cstring>
#include <new>

// The end of every QueryInterface. `found` is null when the object lacks the interface.
inline HRESULT AnswerQuery(IUnknown* found, void** object) noexcept
{
    if (!object)
        return E_POINTER;
    *object = found;
    if (!found)
        return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}

// The root of every COM class. Reference counts are interlocked in all of them.
class CComObjectRootEx {
public:
    CComObjectRootEx() = default;
    CComObjectRootEx(const CComObjectRootEx&) = delete;
    CComObjectRootEx& operator=(const CComObjectRootEx&) = delete;

protected:
    ~CComObjectRootEx() = default;

    ULONG InternalAddRef() noexcept { return ++references_; }
    ULONG InternalRelease() noexcept { return --references_; }

private:
    std::atomic<ULONG> references_ = 0;
    ModuleLock moduleLock_; // in the first base, so that it outlasts all other destructors
};

// A part that adds one interface which is not a dual.
template <class I>
class Exposes : public I {
public:
    IUnknown* FindInterface(REFIID iid) noexcept { return iid == __uuidof(I) || iid == IID_IUnknown ? this : nullptr; }
};

// Derives from every part. A part may have `IUnknown* FindInterface(REFIID)` and `void FinalRelease()`; they are
// called in the order of the list, so the first part is the object's identity.
template <class... Parts>
class CComCoClass : public CComObjectRootEx, public Parts... {
public:
    IUnknown* FindInterface(REFIID iid) noexcept
    {
        IUnknown* found = nullptr;
        (... || (found = FindIn<Parts>(*this, iid)));
        return found;
    }

    // Runs after the last release, while the object is still whole.
    void FinalRelease() noexcept { (..., Finish<Parts>(*this)); }

private:
    template <class Part>
    static IUnknown* FindIn(Part& part, REFIID iid) noexcept
    {
        if constexpr (requires { part.FindInterface(iid); })
            return part.FindInterface(iid);
        else
            return nullptr;
    }

    template <class Part>
    static void Finish(Part& part) noexcept
    {
        if constexpr (requires { part.FinalRelease(); })
            part.FinalRelease();
    }
};

template <class T>
class CComObject;

// A counted pointer to one of this module's own objects, through which all of its members can be reached.
template <class T>
using ObjectPtr = CComPtr<CComObject<T>>;

template <class T>
class CComObject final : public T {
public:
    // Empty when the object cannot be constructed, which only a lack of memory causes.
    template <class... Arguments>
    static ObjectPtr<T> CreateInstance(Arguments&&... arguments) noexcept
    {
        try {
            return new CComObject(std::forward<Arguments>(arguments)...);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    // The object behind a caller's interface pointer; empty when it is null or anything but a T of this module.
    static ObjectPtr<T> From(IUnknown* unknown)
    {
        ObjectPtr<T> object;
        if (unknown)
            unknown->QueryInterface(PrivateIid(), reinterpret_cast<void**>(object.Put()));
        return object;
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object && iid == PrivateIid()) {
            AddRef();
            *object = this;
            return S_OK;
        }
        return AnswerQuery(T::FindInterface(iid), object);
    }

    STDMETHODIMP_(ULONG) AddRef() override { return this->InternalAddRef(); }

    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = this->InternalRelease();
        if (left == 0) {
            this->InternalAddRef(); // a reference taken and dropped during clean-up must not end here again
            T::FinalRelease();
            delete this;
        }
        return left;
    }

private:
    template <class... Arguments>
    explicit CComObject(Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...)
    {}

    ~CComObject() = default;

    // Holds an address, so it differs from class to class and between two loaded copies of the DLL.
    static IID PrivateIid() noexcept
    {
        static char tag;
        const void* address = &tag;
        IID iid{0x9C1E5A47, 0x3B6D, 0x4F02, {}};
        std::memcpy(iid.Data4, &address, sizeof address);
        return iid;
    }
};

// The object-map entry that makes a T for the coclass `CoClass`.
template <class CoClass, class T>
CComClassFactory ObjectEntry() noexcept
{
    return {__uuidof(CoClass), [](REFIID iid, void** object) noexcept {
                const auto instance = CComObject<T>::CreateInstance();
                return instance ? instance->QueryInterface(iid, object) : E_OUTOFMEMORY;
            }};
}

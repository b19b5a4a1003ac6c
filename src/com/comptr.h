// Owning pointer to a COM interface.
#pragma once

#include <ole2.h>

#include <concepts>
#include <cstddef>
#include <utility>

template <class T>
class CComPtr {
public:
    CComPtr() noexcept = default;
    CComPtr(std::nullptr_t) noexcept {}

    // Takes a reference of its own.
    CComPtr(T* pointer) noexcept : pointer_(pointer)
    {
        if (pointer_)
            pointer_->AddRef();
    }

    CComPtr(const CComPtr& other) noexcept : CComPtr(other.pointer_) {}
    CComPtr(CComPtr&& other) noexcept : pointer_(other.Detach()) {}

    template <std::derived_from<T> Derived>
    CComPtr(const CComPtr<Derived>& other) noexcept : CComPtr(other.Get())
    {}

    CComPtr& operator=(CComPtr other) noexcept
    {
        std::swap(pointer_, other.pointer_);
        return *this;
    }

    ~CComPtr() { Release(); }

    T* Get() const noexcept { return pointer_; }
    T* operator->() const noexcept { return pointer_; }
    T& operator*() const noexcept { return *pointer_; }
    explicit operator bool() const noexcept { return pointer_ != nullptr; }

    // Empties the pointer and gives its address, for an out argument.
    T** Put() noexcept
    {
        Release();
        return &pointer_;
    }

    [[nodiscard]] T* Detach() noexcept { return std::exchange(pointer_, nullptr); }

    void Release() noexcept
    {
        if (T* pointer = Detach())
            pointer->Release();
    }

private:
    T* pointer_ = nullptr;
};

template <class I>
HRESULT QueryInto(IUnknown* object, CComPtr<I>& result)
{
    return object->QueryInterface(__uuidof(I), reinterpret_cast<void**>(result.Put()));
}

// Empty when the object is null or lacks the interface.
template <class I>
CComPtr<I> Query(IUnknown* object)
{
    CComPtr<I> result;
    if (object)
        QueryInto(object, result);
    return result;
}

template <class I, class T>
CComPtr<I> Query(const CComPtr<T>& object)
{
    return Query<I>(object.Get());
}

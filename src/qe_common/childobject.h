// The settings, results and collections that features create, hand out, and get back from their callers.
#pragma once

#include "com/object.h"
#include "qe_common/exceptions.h"
#include "qe_common/logclient.h"

#include <qe_host.h>

// A new, unwired T. `ifFailed` is reported when it cannot be made.
template <class T, class... Arguments>
ObjectPtr<T> NewChild(HRESULT ifFailed, Arguments&&... arguments)
{
    auto child = CComObject<T>::CreateInstance(std::forward<Arguments>(arguments)...);
    ThrowIfFalse(child, ifFailed);
    return child;
}

// A new T that logs through `creator`.
template <std::derived_from<CDiagnosticLogClientLite> T, class Creator, class... Arguments>
ObjectPtr<T> NewLoggingChild(const Creator& creator, HRESULT ifFailed, Arguments&&... arguments)
{
    auto child = NewChild<T>(ifFailed, std::forward<Arguments>(arguments)...);
    child->SetLogInterface(creator.GetLogLink());
    return child;
}

// A new T with the host's subsystem access, and so with a log of its own.
template <std::derived_from<ISetSubsystemAccess> T, class... Arguments>
ObjectPtr<T> CreateChildObject(ISubsystemAccess& subsystemAccess, HRESULT ifFailed, Arguments&&... arguments)
{
    auto child = NewChild<T>(ifFailed, std::forward<Arguments>(arguments)...);
    child->SetSubsystemAccess(&subsystemAccess);
    return child;
}

// Gives the caller its reference. Do this last: after a failure the caller must hold nothing.
template <class I, std::derived_from<I> T>
void HandOut(ObjectPtr<T> child, I** out) noexcept
{
    *out = child.Detach();
}

// The T behind an argument. An object that this DLL did not create is refused with E_INVALIDARG.
template <class T>
ObjectPtr<T> OwnObject(IUnknown* argument)
{
    auto object = CComObject<T>::From(argument);
    ThrowIfFalse(object, E_INVALIDARG);
    return object;
}

// The method boundary, and an object's own error reports.
#pragma once

#include "qe_common/errorreporting.h"
#include "qe_common/exceptions.h"

class CErrorHandler {
public:
    virtual IDLogInterface& Log() const noexcept = 0;

protected:
    ~CErrorHandler() = default;

    // The boundary of a COM method: opens the trace scope `name`, runs `body` (which returns an HRESULT or nothing)
    // and turns any exception into an HRESULT.
    template <class Body>
    HRESULT Guarded(const char* name, Body&& body) const noexcept
    {
        const MethodTrace trace(name, Log());
        return Guarded(body);
    }

    // The same for the methods that open no trace scope.
    template <class Body>
    HRESULT Guarded(Body&& body) const noexcept
    {
        SetErrorInfo(0, nullptr); // some failures come without a text; they must not show an earlier call's
        return Attempt(body);
    }

    // For a step inside a method whose failure is examined or tolerated. It is reported as at the boundary.
    template <class Body>
    HRESULT Attempt(Body&& body) const noexcept
    {
        return CatchAll(Log(), body);
    }

    // A whole property getter.
    template <class Out, class Value>
    HRESULT CopyOut(Out* out, const Value& value, HRESULT ifNull) const noexcept
    {
        if (!out)
            return Error(ifNull);
        *out = static_cast<Out>(value);
        return S_OK;
    }

    template <class Out, class Value>
    HRESULT CopyOut(const char* name, Out* out, const Value& value, HRESULT ifNull) const noexcept
    {
        return Guarded(name, [&] { return CopyOut(out, value, ifNull); });
    }

    // Reports a feature code and returns it.
    HRESULT Error(HRESULT hr, Inserts inserts = {}) const noexcept
    {
        return ReportAudioVisualError(Log(), hr, inserts);
    }

    // Reports a feature code and ends the method with it.
    [[noreturn]] void Fail(HRESULT hr, Inserts inserts = {},
                           std::source_location where = std::source_location::current()) const
    {
        ThrowHr(Error(hr, inserts), where);
    }
};

// Inside the DLL failures travel as exceptions; the method boundary turns them into HRESULTs.
#pragma once

#include <windows.h>

#include <source_location>
#include <stdexcept>
#include <string>

namespace Kvo {

// what() is the position of the failed check. It never leaves the DLL.
class CException : public std::runtime_error {
public:
    explicit CException(const std::string& where) : std::runtime_error(where) {}
};

// A failure that is already reported, or needs no report: the boundary only returns its code.
class CHrException : public CException {
public:
    CHrException(const std::string& where, HRESULT hr) : CException(where), hr_(hr) {}
    HRESULT GetHr() const noexcept { return hr_; }

private:
    HRESULT hr_;
};

class CQueryInterfaceException : public CHrException {
public:
    CQueryInterfaceException(const std::string& where, const IID* iid, HRESULT hr) : CHrException(where, hr), iid_(iid)
    {}
    const IID& GetIid() const noexcept { return *iid_; }

private:
    const IID* iid_;
};

// A failure that the boundary still has to report. That is why it is no CHrException.
class CHrUnhandledException : public CException {
public:
    CHrUnhandledException(const std::string& where, HRESULT hr) : CException(where), hr_(hr) {}
    HRESULT GetHr() const noexcept { return hr_; }

private:
    HRESULT hr_;
};

} // namespace Kvo

// ".\ledcontrol\ledcontrol(358) : Warning: "
std::string PositionText(std::source_location where = std::source_location::current());

// Ends the method with `hr` and reports nothing.
[[noreturn]] void ThrowHr(HRESULT hr, std::source_location where = std::source_location::current());

// Ends the method with `hr`, which the boundary reports without inserts.
[[noreturn]] void ThrowUnreported(HRESULT hr, std::source_location where = std::source_location::current());

inline HRESULT CheckHr(HRESULT hr, std::source_location where = std::source_location::current())
{
    if (FAILED(hr))
        ThrowHr(hr, where);
    return hr;
}

template <class Condition>
void ThrowIfFalse(const Condition& condition, HRESULT hr, std::source_location where = std::source_location::current())
{
    if (!condition)
        ThrowUnreported(hr, where);
}

inline void ThrowIfNoInterface(const void* pointer, const IID* iid,
                               std::source_location where = std::source_location::current())
{
    if (!pointer)
        throw Kvo::CQueryInterfaceException(PositionText(where), iid, E_NOINTERFACE);
}

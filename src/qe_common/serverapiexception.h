// The exception of the typed message layer. It sits here, below the stream, which catches it.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

namespace Kvo::ServerApi {

// what() is the description. The location reaches callers, as the source of the COM error information.
class CException : public std::runtime_error {
public:
    // `location` is a string literal.
    CException(const char* location, HRESULT code, const std::string& description)
        : std::runtime_error(description), location_(location), code_(code)
    {}

    const char* GetLocation() const noexcept { return location_; }
    HRESULT GetCode() const noexcept { return code_; }

private:
    const char* location_;
    HRESULT code_;
};

} // namespace Kvo::ServerApi

// Makes calls into the host and the transport fail on purpose.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>

namespace Sim {

inline constexpr HRESULT kInjectedFailure = static_cast<HRESULT>(0x8004FA11);

// A call is named after its method ("GetText", "RXLSend"); a query after the interface ("IProductConnection").
class Faults {
public:
    // Fails the next call of that name, after `spared` of them have passed.
    void FailOnce(std::string name, HRESULT hr = kInjectedFailure, int spared = 0) { once_[name] = {hr, spared}; }

    // Fails one call of any name, after `spared` calls have passed.
    void FailAnyOnce(int spared) { FailOnce("", kInjectedFailure, spared); }

    // Whether a planned failure has not happened yet.
    bool Pending() const { return !once_.empty(); }
    void Clear() { once_.clear(); }

    // What the call has to return.
    HRESULT Check(std::string_view name)
    {
        auto found = once_.find(name);
        if (found == once_.end())
            found = once_.find("");
        if (found == once_.end() || found->second.spared-- > 0)
            return S_OK;
        return once_.extract(found).mapped().hr;
    }

private:
    struct Plan {
        HRESULT hr;
        int spared;
    };

    std::map<std::string, Plan, std::less<>> once_;
};

} // namespace Sim

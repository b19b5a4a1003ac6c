// LedTests: the electrical test of the LED drivers on the Light server, and the object that carries its currents in
// and its measured voltages out.
#pragma once

#include "qe_common/feature.h"

#include <qe_audiovisual.h>

#include <array>

// Inputs and the results of the last test that succeeded. Its log is never wired, so it writes nothing.
class CLedTestValues : public CComCoClass<Duals<ILedTestValues, ILedTestResultValues>, CDiagnosticLogClientLite> {
public:
    static constexpr std::size_t kLeds = 9;
    static constexpr std::size_t kChargePumps = 3;

    struct Results {
        std::array<std::array<LONG, 2>, kLeds> ledVoltage{};
        LONG supplyVoltage = 0;
        std::array<LONG, kChargePumps> chargePumpOutputVoltage{};
    };

    // Only ILedTestValues reports its errors through error information.
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override
    {
        return iid == __uuidof(ILedTestValues) ? S_OK : S_FALSE;
    }

    STDMETHODIMP put_LedCurrentType(LONG type) override;
    STDMETHODIMP put_LedCurrent(LONG index, LONG current) override;

    STDMETHODIMP get_LedVoltage(LONG index, LONG column, LONG* voltage) override;
    STDMETHODIMP get_SupplyVoltage(LONG* voltage) override;
    STDMETHODIMP get_ChargePumpOutputVoltage(LONG index, LONG* voltage) override;

    LONG CurrentType() const noexcept { return currentType_; }
    const std::array<std::uint8_t, kLeds>& Currents() const noexcept { return currents_; }
    void SetResults(const Results& results) noexcept { results_ = results; }

private:
    LONG currentType_ = 0;
    std::array<std::uint8_t, kLeds> currents_{};
    Results results_;
};

class CLedTests : public CComCoClass<Duals<ILedTests>, CProductApiFeature<CLedTests>> {
public:
    static constexpr const char* kTypeName = "class CLedTests";

    STDMETHODIMP CreateLedTestValues(ILedTestValues** values) override;
    STDMETHODIMP LedTest(BYTE testId, ILedTestValues* values) override;
};

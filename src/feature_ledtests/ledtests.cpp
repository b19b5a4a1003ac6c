#include "feature_ledtests/ledtests.h"

#include "qe_common/childobject.h"

#include <errors/ledtests.h>
#include <errors/stream.h>

namespace {

constexpr Operation kLedTest{
    .resource = Resource::Light, .requestId = 0x39, .checkAuthentication = false, .reportFrames = false};

constexpr std::uint8_t kCurrentsSubBlock = 0x22;
constexpr std::uint8_t kResultsSubBlock = 0x23;

// The reply's payload:
//   0 test id | 1 status | 6 results sub-block id | 8-25 column 1 of LEDs 0-8 | 26-43 column 0 of LEDs 0-8 |
//   44-45 supply | 46-51 charge pumps 0-2; each voltage signed, 16 bits
constexpr std::size_t kResultsSize = 54;
constexpr std::size_t kStatusAt = 1;
constexpr std::size_t kResultsIdAt = 6;
constexpr std::size_t kVoltagesAt = 8;

constexpr StatusTable kStatus{LedTestError::OtherStatus,
                              {{1, LedTestError::Status1},
                               {15, LedTestError::Status15},
                               {16, LedTestError::Status16},
                               {17, LedTestError::Status17}}};

// Negative values fail too.
bool InRange(LONG value, std::size_t count) { return static_cast<unsigned long>(value) < count; }

} // namespace

STDMETHODIMP CLedTestValues::put_LedCurrentType(LONG type)
{
    return Guarded("CLedTestValues::put_LedCurrentType", [&] {
        ThrowIfFalse(InRange(type, 3), LedTestError::OutOfRange);
        currentType_ = type;
    });
}

STDMETHODIMP CLedTestValues::put_LedCurrent(LONG index, LONG current)
{
    return Guarded("CLedTestValues::put_LedCurrent", [&] {
        ThrowIfFalse(InRange(index, kLeds), LedTestError::OutOfRange);
        ThrowIfFalse(InRange(current, 256), LedTestError::OutOfRange);
        currents_[static_cast<std::size_t>(index)] = LowByte(current);
    });
}

STDMETHODIMP CLedTestValues::get_LedVoltage(LONG index, LONG column, LONG* voltage)
{
    return Guarded("CLedTestValues::get_LedVoltage", [&] {
        ThrowIfFalse(voltage, LedTestError::NullPointer);
        ThrowIfFalse(InRange(index, kLeds), LedTestError::OutOfRange);
        ThrowIfFalse(InRange(column, 2), LedTestError::OutOfRange);
        *voltage = results_.ledVoltage[static_cast<std::size_t>(index)][static_cast<std::size_t>(column)];
    });
}

STDMETHODIMP CLedTestValues::get_SupplyVoltage(LONG* voltage)
{
    return Guarded("CLedTestValues::get_SupplyVoltage", [&] {
        ThrowIfFalse(voltage, LedTestError::NullPointer);
        *voltage = results_.supplyVoltage;
    });
}

STDMETHODIMP CLedTestValues::get_ChargePumpOutputVoltage(LONG index, LONG* voltage)
{
    return Guarded("CLedTestValues::get_ChargePumpOutputVoltage", [&] {
        ThrowIfFalse(InRange(index, kChargePumps), LedTestError::OutOfRange);
        ThrowIfFalse(voltage, LedTestError::NullPointer);
        *voltage = results_.chargePumpOutputVoltage[static_cast<std::size_t>(index)];
    });
}

STDMETHODIMP CLedTests::CreateLedTestValues(ILedTestValues** values)
{
    return Guarded("CLedTests::CreateLedTestValues", [&] {
        if (!values)
            return E_POINTER; // without a report, as for any child object
        HandOut<ILedTestValues>(NewChild<CLedTestValues>(E_OUTOFMEMORY), values);
        return S_OK;
    });
}

STDMETHODIMP CLedTests::LedTest(BYTE testId, ILedTestValues* values)
{
    return Guarded("CLedTests::LedTest", [&] {
        ThrowIfFalse(values, LedTestError::NullPointer);
        const auto object = OwnObject<CLedTestValues>(values);

        auto request = NewRequest(kLedTest, {testId});
        if (object->CurrentType() == 0) {
            request.AppendZeros(5);
        } else {
            request.Append({LowByte(object->CurrentType()), 0, 0, 0});
            request.BeginSubBlocks();
            request.AddSubBlockHeader(kCurrentsSubBlock, 12);
            request.Append(object->Currents());
            request.AppendZero();
        }

        const auto reply = Exchange(request);
        if (!reply.Has(Frame::PayloadAt))
            ThrowHr(ReportStreamError(Log(), StreamError::NoPayload));
        const ByteView payload = reply.Slice(Frame::PayloadAt);
        if (payload.U8(0) != testId)
            Fail(LedTestError::WrongTest);
        const std::uint8_t status = payload.U8(kStatusAt);
        if (status != 0)
            Fail(kStatus[status], {status});
        if (payload.Size() != kResultsSize || payload.U8(kResultsIdAt) != kResultsSubBlock)
            Fail(LedTestError::BadResults);

        CLedTestValues::Results results;
        std::size_t at = kVoltagesAt;
        for (const std::size_t column : {1, 0})
            for (auto& led : results.ledVoltage)
                led[column] = payload.S16(std::exchange(at, at + 2));
        results.supplyVoltage = payload.S16(std::exchange(at, at + 2));
        for (LONG& voltage : results.chargePumpOutputVoltage)
            voltage = payload.S16(std::exchange(at, at + 2));
        object->SetResults(results);
    });
}

// Noise cancellation, microphone levels, EQ filter tuning and the microphone power-level tests.

#include "feature_audiocontrol/audiocontrol.h"
#include "feature_audiocontrol/audiocontrol_tables.h"
#include "feature_audiocontrol/microphoneresults.h"

#include "qe_common/childobject.h"

#include <vector>

using namespace AudioControlTables;

namespace {

constexpr std::size_t kEancStateAt = 10;
constexpr std::size_t kEancMic1At = 10;
constexpr std::size_t kEancMic2At = 14;

constexpr std::uint8_t kPowerLevelTestPayload[] = {0x01, 0x00};

// Integers of at most 32 bits; the low 16 bits of each are a coefficient.
bool HoldsCoefficients(SAFEARRAY* array)
{
    VARTYPE type = VT_EMPTY;
    if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) || SafeArrayGetElemsize(array) > 4)
        return false;
    switch (type) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT: return true;
    default: return false;
    }
}

} // namespace

// One of the two power-level tests.
struct CAudioControl::MicPowerLevelTest {
    std::uint8_t resource;
    std::uint8_t requestId;
    std::uint8_t replyId;
    std::uint8_t subBlockId;
    const StatusTable& status;
};

STDMETHODIMP CAudioControl::EnableEanc(VARIANT_BOOL enable)
{
    return Guarded("CAudioControl::EnableEanc", [&] {
        const std::uint8_t on = enable == VARIANT_TRUE ? 1 : 0;
        const auto reply = SendAndWait(*this, Ask(Resource::Audio, AudioMessage::EancSwitch, false), Bytes{on, 0});
        reply.Require(reply.Id() == AudioMessage::EancSwitchResponse, UnexpectedReply);
        reply.Require(reply.U8(kEancStateAt) == on, EancNotConfirmed);
    });
}

STDMETHODIMP CAudioControl::ReadEancMicLevelDatas(IEancMicLevelDatas** levels)
{
    return Guarded("CAudioControl::ReadEancMicLevelDatas", [&] {
        ThrowIfFalse(levels, NullPointer);
        const auto reply = SendAndWait(*this, Ask(Resource::Audio, AudioMessage::EancLevel, false), Bytes{});
        reply.Require(reply.Id() == AudioMessage::EancLevelResponse, UnexpectedReply);
        auto result = NewLoggingChild<CEancMicLevelDatas>(*this, E_OUTOFMEMORY);
        result->SetLevelDatas(reply.S32(kEancMic1At), reply.S32(kEancMic2At));
        HandOut<IEancMicLevelDatas>(std::move(result), levels);
    });
}

STDMETHODIMP CAudioControl::CreateMicChannels(IMicChannels** channels)
{
    return Guarded("CAudioControl::CreateMicChannels", [&] {
        ThrowIfFalse(channels, NullPointer);
        HandOut<IMicChannels>(NewLoggingChild<CMicChannels>(*this, CannotCreate), channels);
    });
}

STDMETHODIMP CAudioControl::MeasureMicChannelPowerLevels(IMicChannels* channels, LONG measureParameter,
                                                         IMicChannelPowerLevels** levels)
{
    return Guarded("CAudioControl::MeasureMicChannelPowerLevels", [&] {
        ThrowIfFalse(channels && levels, NullPointer);
        LONG count = 0;
        CheckHr(channels->get_Count(&count));
        ULONG mask = 0; // channel 1 is bit 0, channel 2 bit 1
        for (LONG k = 1; k <= count; ++k) {
            LONG channel = 0;
            CheckHr(channels->get_Item(k, &channel));
            mask |= static_cast<ULONG>(channel);
        }

        const auto reply =
            SendAndWait(*this, Ask(Resource::AudioCommand, CommandMessage::MicLevel),
                        MicLevelPayload(LowWord32(mask), LowWord32(static_cast<ULONG>(measureParameter))));
        reply.Require(reply.Id() == CommandMessage::MicLevelResponse &&
                          reply.U16(MicLevel::FunctionAt) == MicLevel::ResponseFunction,
                      MicLevelFailed);

        auto result = CreateChildObject<CMicChannelPowerLevels>(GetSubsystemAccess(), CannotCreateLevels);
        if (count >= 1)
            result->AddPowerLevel(1, reply.S32(MicLevel::FirstLevelAt));
        if (count >= 2)
            result->AddPowerLevel(2, reply.S32(MicLevel::SecondLevelAt));
        HandOut<IMicChannelPowerLevels>(std::move(result), levels);
    });
}

HRESULT CAudioControl::SwitchAlgSwitchForMicEqFilterTuning()
{
    return Guarded("CAudioControl::SwitchAlgSwitchForMicEqFilterTuning", [&] {
        const auto reply =
            SendAndWait(*this, Ask(Resource::AudioCommand, CommandMessage::MicLevel), AlgorithmSwitchPayload());
        reply.Require(reply.Id() == CommandMessage::MicLevelResponse, AlgorithmSwitchFailed);
    });
}

void CAudioControl::SendEqFilter(std::uint8_t filter, SAFEARRAY* coefficients)
{
    ThrowIfFalse(coefficients, NullPointer);
    ThrowIfFalse(HoldsCoefficients(coefficients), OutOfRange);
    LONG lower = 0;
    LONG upper = -1;
    CheckHr(SafeArrayGetLBound(coefficients, 1, &lower));
    CheckHr(SafeArrayGetUBound(coefficients, 1, &upper));
    const std::size_t count = upper < lower ? 0 : static_cast<std::size_t>(upper - lower) + 1;
    ThrowIfFalse(count <= kMaxEqCoefficients, OutOfRange);

    std::vector<std::uint16_t> words;
    words.reserve(count);
    for (LONG index = lower; words.size() < count; ++index) {
        std::uint32_t element = 0;
        CheckHr(SafeArrayGetElement(coefficients, &index, &element));
        words.push_back(LowWord32(element));
    }

    const auto reply =
        SendAndWait(*this, Ask(Resource::AudioCommand, CommandMessage::EqFilterData), EqFilterPayload(filter, words));
    reply.Require(reply.Id() == CommandMessage::EqFilterDataResponse, EqFilterFailed);
    const std::int16_t status = reply.S16(EqFilter::StatusAt);
    if (status <= 0)
        return;
    if (status == 1 && reply.U16(EqFilter::RejectedSubBlockAt) == EqFilter::SubBlockId)
        reply.Fail(filter == 1 ? FirstFilterRejected : SecondFilterRejected);
    reply.Fail(EqFilterFailed);
}

STDMETHODIMP CAudioControl::TuneMicEqFilterData48kHz(SAFEARRAY* firstFilter, SAFEARRAY* secondFilter)
{
    return Guarded("CAudioControl::TuneMicEqFilterData48kHz", [&] {
        CheckHr(SwitchAlgSwitchForMicEqFilterTuning());
        SendEqFilter(1, firstFilter);
        SendEqFilter(2, secondFilter);
    });
}

STDMETHODIMP CAudioControl::RunMicPowerLevelsTest(IMicPowerLevelsTestResults** results)
{
    return Guarded("CAudioControl::RunMicPowerLevelsTest", [&] {
        ThrowIfFalse(results, NullPointer);
        ReadKvoApiMicPLConfiguration();
        return micPowerLevelTestOnApe_ ? RunMicPLTestApeTest(results) : RunMicPLTestOruTest(results);
    });
}

HRESULT CAudioControl::RunMicPLTestApeTest(IMicPowerLevelsTestResults** results)
{
    return RunPowerLevelTest("CAudioControl::RunMicPLTestApeTest",
                             {Resource::ApeTest, PowerLevelTest::ApeRequest, PowerLevelTest::ApeResponse,
                              PowerLevelTest::ApeSubBlock, kApeMicPowerLevelStatus},
                             results);
}

HRESULT CAudioControl::RunMicPLTestOruTest(IMicPowerLevelsTestResults** results)
{
    return RunPowerLevelTest("CAudioControl::RunMicPLTestOruTest",
                             {Resource::ModemTest, PowerLevelTest::ModemRequest, PowerLevelTest::ModemResponse,
                              PowerLevelTest::ModemSubBlock, kModemMicPowerLevelStatus},
                             results);
}

HRESULT CAudioControl::RunPowerLevelTest(const char* name, const MicPowerLevelTest& test,
                                         IMicPowerLevelsTestResults** results)
{
    return Guarded(name, [&] {
        ThrowIfFalse(results, NullPointer);
        const auto reply = SendAndWait(*this, Ask(test.resource, test.requestId, false), kPowerLevelTestPayload);
        if (reply.Id() != test.replyId) {
            const bool notServed = reply.IsCommon(CommonMessage::EntityNotReachable) ||
                                   reply.IsCommon(CommonMessage::ServiceNotIdentified);
            reply.Fail(notServed ? TestServerUnreachable : UnexpectedReply);
        }
        reply.CheckStatus(test.status, PowerLevelReply::StatusAt);
        const std::uint8_t count = reply.U8(PowerLevelReply::CountAt);
        ThrowIfFalse(count != 0, NoPowerLevelResults);

        auto result = NewLoggingChild<CMicPowerLevelsTestResults>(*this, CannotCreate);
        for (std::size_t k = 0; k < count; ++k) {
            const ByteView subBlock = reply.Slice(PowerLevelReply::FirstSubBlockAt + k * PowerLevelReply::SubBlockSize,
                                                  PowerLevelReply::SubBlockSize);
            reply.Require(subBlock.U8(0) == test.subBlockId, WrongResultSubBlock);
            result->SetLevels(ReadPowerLevels(subBlock)); // the last one stands
        }
        HandOut<IMicPowerLevelsTestResults>(std::move(result), results);
    });
}

#include "feature_audiocontrol/audiocontrol.h"

#include "feature_audiocontrol/audiocontrol_tables.h"
#include "qe_common/childobject.h"

using namespace AudioControlTables;

namespace {

constexpr wchar_t kQmxServerPath[] = L"/ProductConfiguration/AudioControlConfiguration/QmxServer";
constexpr wchar_t kMicPowerLevelServerPath[] =
    L"/ProductConfiguration/AudioControlConfiguration/MicPowerLevelTestServer";
constexpr wchar_t kAudioHal[] = L"AudioHal";
constexpr wchar_t kApe[] = L"APE";

// The version response: 10 sub-message id | 11 major | 12 minor
constexpr std::size_t kMajorAt = 11;
constexpr std::size_t kMinorAt = 12;

constexpr Operation kRegisterIn = Ask(Resource::Audio, AudioMessage::RegisterIn);
constexpr Operation kRegisterOut = Ask(Resource::Audio, AudioMessage::RegisterOut);
constexpr Operation kRoute =
    AskWithStatus(Resource::ApeTest, TestServerMessage::Route, TestServerMessage::RouteResponse, &kRouteStatus);

constexpr double kToneFrequencyLimit = 16384.0; // Hz; the wire carries a quarter Hz in 16 bits

} // namespace

void CAudioControl::ProductDetectionEvent2(const ProductDetectionEvent& event)
{
    if (event.ProductChanged())
        mustQueryServerVersion_ = true;
}

void CAudioControl::ReadKvoApiConfiguration()
{
    try {
        const MethodTrace trace("CAudioControl::ReadKvoApiConfiguration", Log());
        commandResource_ = Resource::AudioCommand;
        audioHal_ = Configuration<IFrameworkView3>().Text(kQmxServerPath) == kAudioHal;
    } catch (const Kvo::CHrException&) {
        commandResource_ = Resource::AudioCommand;
        audioHal_ = false;
    }
}

void CAudioControl::ReadKvoApiMicPLConfiguration()
{
    try {
        const MethodTrace trace("CAudioControl::ReadKvoApiMicPLConfiguration", Log());
        micPowerLevelTestOnApe_ = Configuration<IFrameworkView3>().Text(kMicPowerLevelServerPath) == kApe;
    } catch (const Kvo::CHrException&) {
        micPowerLevelTestOnApe_ = false;
    }
}

STDMETHODIMP CAudioControl::RegisterInToAudioServer()
{
    return Guarded("CAudioControl::RegisterInToAudioServer", [&] {
        clientHandle_ =
            CheckRegisterInReply(SendAndWait(*this, kRegisterIn, RegisterInPayload()), kRegisterInReason, Failed);
    });
}

STDMETHODIMP CAudioControl::RegisterOutFromAudioServer()
{
    return Guarded("CAudioControl::RegisterOutFromAudioServer", [&] {
        CheckRegisterOutReply(SendAndWait(*this, kRegisterOut, RegisterOutPayload(clientHandle_)), kRegisterOutReason,
                              Failed);
    });
}

STDMETHODIMP CAudioControl::StartAudioTest(LONG testId, LONG firstArgument, LONG secondArgument)
{
    return Guarded("CAudioControl::StartAudioTest", [&] {
        if (IsAudioTestId(testId)) {
            ThrowIfFalse(AreAudioTestArguments(testId, firstArgument, secondArgument), OutOfRange);
            RunAudioTest(AudioMessage::TestStart, AudioMessage::TestStartFailure,
                         AudioTestStartPayload(testId, firstArgument, secondArgument));
        } else if (const auto route = FindRouteTest(testId)) {
            const bool carries = route->carriesArguments;
            CheckHr(SendAndWaitSosRoute(TestServerMessage::RouteStart, route->route, carries ? firstArgument : 0,
                                        carries ? secondArgument : 0));
        } else {
            ThrowUnreported(UnknownTest);
        }
    });
}

STDMETHODIMP CAudioControl::StopAudioTest(LONG testId)
{
    return Guarded("CAudioControl::StopAudioTest", [&] {
        if (const auto route = FindRouteTest(testId))
            CheckHr(SendAndWaitSosRoute(TestServerMessage::RouteStop, route->route, 0, 0));
        else if (IsAudioTestId(testId))
            RunAudioTest(AudioMessage::TestStop, AudioMessage::TestStopFailure, AudioTestStopPayload(testId));
        else
            ThrowUnreported(UnknownTest);
    });
}

void CAudioControl::RunAudioTest(std::uint8_t requestId, std::uint8_t failureId, const Bytes& payload)
{
    const auto reply = SendAndWait(*this, Ask(Resource::Audio, requestId), payload);
    CheckTestReply(reply, failureId, kAudioReason, UnexpectedReply);
}

HRESULT CAudioControl::SendAndWaitSosRoute(std::uint8_t operation, std::uint8_t route, LONG first, LONG second)
{
    return Guarded("CAudioControl::SendAndWaitSosRoute",
                   [&] { SendAndWait(*this, kRoute, RoutePayload(operation, route, first, second)); });
}

HRESULT CAudioControl::QueryAudioServerVersion()
{
    return Attempt([&] {
        const auto reply =
            SendAndWait(*this, Ask(commandResource_, CommonMessage::Id), Bytes{CommonMessage::VersionRequest, 0});
        reply.Require(reply.IsCommon(CommonMessage::VersionResponse), UnexpectedReply);
        serverMajor_ = reply.U8(kMajorAt);
        serverMinor_ = reply.U8(kMinorAt);
        mustQueryServerVersion_ = false;
    });
}

ObjectPtr<CAudioControlCommand> CAudioControl::NewCommand()
{
    ReadKvoApiConfiguration();
    if (mustQueryServerVersion_)
        QueryAudioServerVersion(); // it reports its own failure; the command gets the version last known
    auto command = NewLoggingChild<CAudioControlCommand>(*this, CannotCreate);
    command->SetVersion(serverMajor_, serverMinor_);
    command->SetAudioHal(audioHal_);
    return command;
}

void CAudioControl::ExecuteCommand(const CAudioControlCommand& command)
{
    constexpr Operation kCommand =
        AskWithStatus(Resource::AudioCommand, CommandMessage::Command, CommandMessage::CommandResponse, nullptr);
    Operation operation = kCommand;
    operation.resource = commandResource_;
    const auto reply = SendAndWait(*this, operation, command.Payload());
    reply.Require(reply.U16(Frame::PayloadAt) == 0, Status40);
}

STDMETHODIMP CAudioControl::CreateAudioControlCommand(IAudioControlCommand** command)
{
    return Guarded("CAudioControl::CreateAudioControlCommand", [&] {
        ThrowIfFalse(command, NullPointer);
        HandOut<IAudioControlCommand>(NewCommand(), command);
    });
}

STDMETHODIMP CAudioControl::ExecuteAudioControlCommand(IAudioControlCommand* command)
{
    return Guarded("CAudioControl::ExecuteAudioControlCommand", [&] {
        ThrowIfFalse(command, NullPointer);
        ExecuteCommand(*OwnObject<CAudioControlCommand>(command));
    });
}

// The later versions go through the first one, each with its own command interface.
template <class I>
HRESULT CAudioControl::CreateCommandAs(I** command)
{
    return Guarded("CAudioControl::CreateAudioControlCommand", [&] {
        ThrowIfFalse(command, NullPointer);
        CComPtr<IAudioControlCommand> first;
        CheckHr(CreateAudioControlCommand(first.Put()));
        CComPtr<I> own;
        CheckHr(QueryInto(first.Get(), own));
        *command = own.Detach();
    });
}

template <class I>
HRESULT CAudioControl::ExecuteCommandAs(I* command)
{
    return Guarded("CAudioControl::ExecuteAudioControlCommand", [&] {
        ThrowIfFalse(command, NullPointer);
        CComPtr<IAudioControlCommand> first;
        if (const HRESULT hr = QueryInto(command, first); FAILED(hr))
            ThrowUnreported(hr);
        return ExecuteAudioControlCommand(first.Get());
    });
}

STDMETHODIMP CAudioControl::CreateAudioControlCommand(IAudioControlCommand5** command)
{
    return CreateCommandAs(command);
}
STDMETHODIMP CAudioControl::CreateAudioControlCommand(IAudioControlCommand6** command)
{
    return CreateCommandAs(command);
}
STDMETHODIMP CAudioControl::CreateAudioControlCommand(IAudioControlCommand7** command)
{
    return CreateCommandAs(command);
}
STDMETHODIMP CAudioControl::CreateAudioControlCommand(IAudioControlCommand8** command)
{
    return CreateCommandAs(command);
}
STDMETHODIMP CAudioControl::ExecuteAudioControlCommand(IAudioControlCommand5* command)
{
    return ExecuteCommandAs(command);
}
STDMETHODIMP CAudioControl::ExecuteAudioControlCommand(IAudioControlCommand6* command)
{
    return ExecuteCommandAs(command);
}
STDMETHODIMP CAudioControl::ExecuteAudioControlCommand(IAudioControlCommand7* command)
{
    return ExecuteCommandAs(command);
}
STDMETHODIMP CAudioControl::ExecuteAudioControlCommand(IAudioControlCommand8* command)
{
    return ExecuteCommandAs(command);
}

STDMETHODIMP CAudioControl::StopAudioControlCommand()
{
    return Guarded("CAudioControl::StopAudioControlCommand", [&] {
        CComPtr<IAudioControlCommand> command;
        CheckHr(CreateAudioControlCommand(command.Put()));
        const auto setters = Query<IAudioControlCommand3>(command);
        setters->SetBlock8Value(0); // a new command has room for all three
        setters->SetBlock4Mask(0);
        setters->SetBlock1Mask(0);
        return ExecuteAudioControlCommand(command.Get());
    });
}

void CAudioControl::SendToneGenerator(const Bytes& payload)
{
    auto request = NewRequest(Ask(commandResource_, CommandMessage::ToneGenerator));
    request.Append(payload);
    Post(request);
}

STDMETHODIMP CAudioControl::StartToneGeneration(double frequency, BYTE flagA, BYTE flagB, LONG toneWord)
{
    return Guarded("CAudioControl::StartToneGeneration", [&] {
        ReadKvoApiConfiguration();
        ThrowIfFalse(frequency >= 0.0 && frequency < kToneFrequencyLimit, OutOfRange);
        const std::uint8_t control = LowByte(kToneStartControl | flagA << 2 | flagB << 1);
        SendToneGenerator(ToneGeneratorStartPayload(control, LowWord32(static_cast<std::uint32_t>(toneWord)),
                                                    static_cast<std::uint16_t>(frequency * 4)));
    });
}

STDMETHODIMP CAudioControl::StopToneGeneration()
{
    return Guarded("CAudioControl::StopToneGeneration", [&] {
        ReadKvoApiConfiguration();
        SendToneGenerator(ToneGeneratorStopPayload());
    });
}

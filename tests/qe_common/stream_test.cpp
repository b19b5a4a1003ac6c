// The way to the phone, seen through LED control: the transport libraries, the stream and the connection.

#include "support/cases.h"

namespace {

using Route = Sim::Link::Route;

const Sim::Turn kLuminance{"3A 08 | 00 00", "09 | 01 2C"};
const Sim::Turn kDisco{"3A 11 | 01 01", "12 | 00 00"};

class Stream : public testing::Test {
protected:
    void ExpectWorking()
    {
        station.phone.Expect({kLuminance});
        EXPECT_EQ(Get(led, &ILedControl2::ReadLuminance), 300);
    }

    Station station;
    CComPtr<ILedControl2> led = station.Create<LedControl, ILedControl2>();
};

// The registry as the transport's installer would leave it.
class DirectStream : public Stream {
protected:
    static constexpr const char* kKey = R"(Software\Morvane\KVO\Communication API)";

    DirectStream() { station.link.Use(Route::Direct); }
    ~DirectStream() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey); }

    static void SetValue(const char* name, DWORD type, const std::string& data)
    {
        ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, kKey, name, type, data.data(), static_cast<DWORD>(data.size())),
                  0);
    }

    static std::string Folder(const char* name) { return ModuleFolder() + R"(transports\)" + name + '\0'; }
};

TEST_F(Stream, RoutedConnectionsUseTheRoutingLibrary)
{
    const std::string reserved = "> Kvo::Communication::CStream::DoReservedStreamConnectionConstruct";
    ExpectWorking();
    EXPECT_THAT(station.log.Lines(), testing::Not(Contains(reserved)));

    station.link.Use(Route::Reserved);
    station.connection.Fire(3);
    ExpectWorking();
    EXPECT_THAT(station.log.Lines(), Contains(reserved));

    const Sim::Phone::Stream stream{"hbx.dll", L"class CLedControl"};
    EXPECT_THAT(station.phone.registrations, ElementsAre(stream, stream));
    EXPECT_THAT(station.phone.sendTimeouts, ElementsAre(5000, 5000));
    EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(5000, 5000));
}

TEST_F(DirectStream, UsesTheLibraryThatTheRegistryNames)
{
    for (const auto& [type, folder] : {std::pair<DWORD, const char*>{REG_SZ, "5"}, {REG_EXPAND_SZ, R"(4\)"}}) {
        SetValue("StreamsDll", type, Folder(folder));
        ExpectWorking();
        EXPECT_EQ(station.phone.registrations.back(), (Sim::Phone::Stream{"cmn_rxl.dll", L"class CLedControl"}));
        station.connection.Fire(3);
        EXPECT_FALSE(GetModuleHandleA("cmn_rxl.dll"));
    }
}

TEST_F(DirectStream, SaysWhyTheLibraryCannotBeUsed)
{
    EXPECT_HR(led->StartDiscoPattern(), 0x8400A007);
    EXPECT_THAT(TakeErrorText(), HasSubstr(kKey));

    SetEnvironmentVariableA("QE_TRANSPORT", Folder("5").c_str());
    // An empty folder must not send the search for cmn_rxl.dll along the search path.
    std::string path(32767, '\0');
    path.resize(GetEnvironmentVariableA("PATH", path.data(), static_cast<DWORD>(path.size())));
    SetEnvironmentVariableA("PATH", (Folder("5").c_str() + (';' + path)).c_str());
    const struct {
        const char* name;
        DWORD type;
        std::string data;
        unsigned long code;
        const char* text;
    } cases[] = {
        {"Other", REG_SZ, Folder("5"), 0x8400A008, "StreamsDll"},
        {"StreamsDll", REG_DWORD, std::string(4, '\0'), 0x8400A008, "StreamsDll"},
        {"StreamsDll", REG_SZ, std::string(300, 'x') + '\0', 0x8400A008, "StreamsDll"},
        {"StreamsDll", REG_EXPAND_SZ, std::string("%QE_TRANSPORT%") + '\0', 0x8400A005, "could not be loaded"},
        {"StreamsDll", REG_SZ, std::string(1, '\0'), 0x8400A005, "could not be loaded"},
        {"StreamsDll", REG_SZ, Folder("unversioned"), 0x8400A009, "cannot be read"},
        {"StreamsDll", REG_SZ, Folder("3"), 0x8400A00A, "too old"},
        {"StreamsDll", REG_SZ, Folder("5-incomplete"), 0x8400A006, "RXLEnableTimeStamp"},
    };
    for (const auto& [name, type, data, code, text] : cases) {
        SetValue(name, type, data);
        EXPECT_HR(led->StartDiscoPattern(), code) << data;
        EXPECT_THAT(TakeErrorText(), HasSubstr(text));
        EXPECT_FALSE(GetModuleHandleA("cmn_rxl.dll"));
    }
    SetEnvironmentVariableA("PATH", path.c_str());
}

TEST_F(Stream, SaysWhenThereIsNoMemoryForTheReceiveBuffer)
{
    struct Heap {
        static void* WINAPI Exhausted(HANDLE, DWORD, SIZE_T) { return SetLastError(ERROR_NOT_ENOUGH_MEMORY), nullptr; }
    };
    const Sim::ImportHook hook(TheServer().Module(), "HeapAlloc", &Heap::Exhausted);
    EXPECT_HR(led->StartDiscoPattern(), 0x8400A00D);
    EXPECT_THAT(TakeErrorText(), HasSubstr("(system error 8)"));
}

TEST_F(Stream, PassesOnFailuresOfHostAndTransportWithoutAText)
{
    for (const char* call : {"GetSubsystem", "GetConnectionObject", "AdviseConnection", "GetConnection",
                             "GetRegistrationObject", "RXLRegister", "RXLGetObjectID", "RXLEnableObjectIDFilter"}) {
        SCOPED_TRACE(call);
        EXPECT_HR(led->put_Intensity(101), 0x84161803); // leaves a text that must not be shown again
        station.faults.FailOnce(call);
        ExpectOutcome(led->StartDiscoPattern(), FailsSilently(Sim::kInjectedFailure));
        EXPECT_EQ(station.phone.openStreams, 0);
    }
    for (const char* call : {"RXLClearBuffer", "RXLGetUTID", "RXLSend"}) {
        station.faults.FailOnce(call);
        ExpectOutcome(led->StartDiscoPattern(), FailsSilently(Sim::kInjectedFailure));
    }
    ExpectWorking();
}

TEST_F(Stream, NeedsSubsystemAccessAndAProductConnection)
{
    station.faults.FailOnce("IProductConnection");
    ExpectOutcome(led->StartDiscoPattern(), Fails(0x840E0006));

    EXPECT_OK(Query<ISetSubsystemAccess>(led)->SetSubsystemAccess(nullptr));
    CComPtr<IUnknown> unwired;
    ASSERT_OK(TheServer().Create(__uuidof(LedControl), nullptr, unwired));
    ExpectOutcome(Query<ILedControl2>(unwired)->StartDiscoPattern(), Fails(0x840E0005));
}

TEST_F(Stream, RefusesFramesThatDoNotAnswerTheRequest)
{
    const auto expect = [&](std::function<void(Bytes&)> tamper, unsigned long code) {
        station.phone.tamper = std::move(tamper);
        station.phone.Expect({kDisco});
        ExpectOutcome(led->StartDiscoPattern(), Fails(code));
    };
    expect([](Bytes& frame) { ++frame[3]; }, 0x8400A00C);
    expect([](Bytes& frame) { ++frame[8]; }, 0x8400A00C);
    expect([](Bytes& frame) { frame.clear(); }, 0x840E0503);
    for (std::size_t length = 1; length <= 9; ++length)
        expect([=](Bytes& frame) { frame.resize(length); }, 0x8400A00C);

    station.phone.extraLength = 1024 - 12 + 1;
    expect({}, 0x8400A00C);
}

TEST_F(Stream, NoReplyShowsBytesOfAnEarlierOne)
{
    // The first reply needs a larger receive buffer, and a stray frame follows it.
    station.phone.Expect({{"3A 08 | 00 00", "09 | FF*3000", "09 | EE EE"}, {"3A 08 | 00 00", "09 | 01"}});
    EXPECT_EQ(Get(led, &ILedControl2::ReadLuminance), 0xFFFF);
    EXPECT_EQ(Get(led, &ILedControl2::ReadLuminance), 0x0100);
}

TEST_F(Stream, IsMadeOnFirstUseAndDroppedWhenTheConnectionIsInitialised)
{
    EXPECT_EQ(station.connection.SinkCount(), 0u);
    ExpectWorking();
    station.connection.Fire(2);
    station.connection.Fire(4);
    ExpectWorking();
    EXPECT_EQ(station.phone.registrations.size(), 1u);

    station.connection.Fire(3);
    EXPECT_EQ(station.phone.openStreams, 0);
    EXPECT_THAT(station.log.Lines(), Contains("> CConnectionClientImpl<class CLedControl>::OnConnectionInitialized"));

    // The event may even come while the feature waits for the phone.
    station.phone.tamper = [&](Bytes&) { station.connection.Fire(3); };
    ExpectWorking();
    EXPECT_EQ(station.phone.registrations.size(), 2u);
    EXPECT_EQ(station.phone.openStreams, 0);
    EXPECT_EQ(station.connection.SinkCount(), 1u);
}

} // namespace

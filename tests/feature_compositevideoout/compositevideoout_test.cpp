#include "support/cases.h"

namespace {

constexpr auto kHdmiRequest = "58 5E | 6C 00 00 00 00 00";
constexpr LONG kUnset = 0x5EE15EE1;

using Row = Case<ICompositeVideoOut>;
using HdmiRow = Case<IHdmiVideoOut>;
constexpr auto kServerType = L"/ProductConfiguration/DisplayPatternsConfiguration/ServerType";

// TV-out on a host whose configuration names `server`; none for a host that has no such value.
Cases<CompositeVideoOut, ICompositeVideoOut> On(const wchar_t* server)
{
    return {[=](Sim::Host& host) {
        if (server)
            host.product.configuration[kServerType] = server;
    }};
}

const Row kApeStart{"APE start", CALL(Start(5, 200, 1)), {{"58 5E | 48 C8 58 05 00 00", "5F | 00 00"}}};
const Row kApeStop{"APE stop", CALL(Stop()), {{"58 5E | 49 00 00 00 00 00", "5F | 00 00"}}};
constexpr auto kSelfTestStartRequest = "35 0A | 01 00 00 00 00 01 05 08 02 01 01 00 00 00";
constexpr auto kSelfTestStopRequest = "35 0A | 01 01 00 00 00 00";
const Row kSelfTestStart{"self-test start", CALL(Start(7, 3, 0)), {{kSelfTestStartRequest, "0B | 01 00"}}};
const Row kSelfTestStop{"self-test stop", CALL(Stop()), {{kSelfTestStopRequest, "0B | 01 00"}}};
const Cases<CompositeVideoOut, IHdmiVideoOut> hdmi;

// An HDMI test that must leave the result alone unless it succeeds with `expected`.
HdmiRow Hdmi(std::string name, const char* reply, Outcome outcome, LONG expected = kUnset)
{
    return {std::move(name),
            [=](IHdmiVideoOut& it) {
                LONG result = kUnset;
                const HRESULT hr = it.ExecuteHdmiTest(&result);
                EXPECT_EQ(result, expected);
                return hr;
            },
            {{kHdmiRequest, reply}},
            outcome};
}

TEST(CompositeVideoOut, HasItsInterfaces)
{
    ExpectInterface(L"ICompositeVideoOut", L"{9064F4C2-42E6-42CC-9B6A-0B7EB9953191}", "Start Stop");
    ExpectInterface(L"IHdmiVideoOut", L"{84EC26A9-9545-4959-8112-D85DFE19461C}", "ExecuteHdmiTest");
}

TEST(CompositeVideoOut, StartsAndStopsTvOutOnEachServer)
{
    for (const wchar_t* server : {L"ApeTest", L"Panel", L"Test", static_cast<const wchar_t*>(nullptr)}) {
        SCOPED_TRACE(server ? Narrow(server) : "no server");
        On(server).Run({
            kApeStart,
            kApeStop,
            {"flag 0, mode and pattern unchecked",
             CALL(Start(-1, 0x1FF, 0)),
             {{"58 5E | 48 FF 59 FF 00 00", "5F | 00 00"}}},
        });
    }
    On(L"SelfTest")
        .Run({
            kSelfTestStart,
            kSelfTestStop,
            {"mode 2, flag 1, pattern 8",
             CALL(Start(2, 8, 1)),
             {{"35 0A | 01 00 00 00 00 01 05 08 07 00 00 00 00 00", "0B | 01 00"}}},
            {"pattern 1", CALL(Start(2, 1, 1)), {{"35 0A | 01 00 00 00 00 01 05 08 00 00 00 00 00 00", "0B | 01 00"}}},
        });

    // A failing query, or one through another view, leaves the APE test server.
    for (const char* failing : {"GetText", "IFrameworkView2"}) {
        SCOPED_TRACE(failing);
        Station station;
        station.product.configuration[kServerType] = L"SelfTest";
        station.faults.FailOnce(failing);
        const auto feature = station.Create<CompositeVideoOut, ICompositeVideoOut>();
        station.phone.Expect(kApeStart.dialogue);
        EXPECT_OK(kApeStart.call(*feature));
        EXPECT_EQ(TakeErrorText(), "");
        station.phone.Expect(kSelfTestStop.dialogue);
        EXPECT_OK(feature->Stop()) << "each call reads the configuration afresh";
        EXPECT_THAT(station.log.Traces(),
                    ElementsAre("CCompositeVideoOut::Start", "CCompositeVideoOut::ReadKvoApiConfiguration",
                                "CCompositeVideoOut::StartApeTestTv", "CCompositeVideoOut::Stop",
                                "CCompositeVideoOut::ReadKvoApiConfiguration", "CCompositeVideoOut::StopSelfTestTv"));
    }
}

TEST(CompositeVideoOut, RefusesTvOutArgumentsBeforeSending)
{
    On(L"ApeTest").Run({{"flag 2", CALL(Start(5, 200, 2)), {}, FailsWithFrames(0x84161505)}});
    On(L"SelfTest")
        .Run({
            {"mode 5", CALL(Start(5, 3, 0)), {}, FailsWithFrames(0x84161506)},
            {"flag 2", CALL(Start(7, 3, 2)), {}, FailsWithFrames(0x84161505)},
            {"pattern 9", CALL(Start(7, 9, 0)), {}, Fails(0x84161504)},
            {"pattern 0", CALL(Start(2, 0, 1)), {}, Fails(0x84161504)},
        });
}

TEST(CompositeVideoOut, MapsTvOutStatuses)
{
    const std::map<int, unsigned long> ape{{68, 0x84161503}, {89, 0x84161504}, {90, 0x84161505}, {91, 0x84161506}};
    On(L"ApeTest").RunStatuses(kApeStart, 10, ape, 0x84161500);
    On(L"ApeTest").RunStatuses(kApeStop, 10, ape, 0x84161500);
    const std::map<int, unsigned long> selfTest{{1, 0x84161508}, {2, 0x84161509}, {3, 0x8416150A}, {4, 0x8416150B},
                                                {5, 0x8416150C}, {6, 0x8416150D}, {7, 0x8416150E}};
    On(L"SelfTest").RunStatuses(kSelfTestStart, 11, selfTest, 0x84161500);
    On(L"SelfTest").RunStatuses(kSelfTestStop, 11, selfTest, 0x84161500);
    On(L"SelfTest")
        .Run({
            {"another test", kSelfTestStart.call, {{kSelfTestStartRequest, "0B | 00 00"}}, FailsWithFrames(0x8416150F)},
            {"another test, failed",
             kSelfTestStop.call,
             {{kSelfTestStopRequest, "0B | 00 03"}},
             FailsWithFrames(0x8416150A)},
        });
}

TEST(CompositeVideoOut, RefusesWrongTvOutReplies)
{
    On(L"ApeTest").RunBadReplies({kApeStart, kApeStop}, Fails(0x84030013));
    On(L"SelfTest").RunBadReplies({kSelfTestStart, kSelfTestStop}, Fails(0x84030013));
}

TEST(CompositeVideoOut, RunsTheHdmiTest)
{
    hdmi.Run({
        Hdmi("result 0", "5F | 00", {}, 0),
        Hdmi("result 1", "5F | 44", {}, 1),
        Hdmi("result 2", "5F | 40", {}, 2),
        Hdmi("status 89", "5F | 59", FailsWithFrames(0x84161504)),
        Hdmi("status 90", "5F | 5A", FailsWithFrames(0x84161505)),
        Hdmi("status 91", "5F | 5B", FailsWithFrames(0x84161506)),
        Hdmi("status 1", "5F | 01", FailsWithFrames(0x84161500)),
        Hdmi("status 0x45", "5F | 45", FailsWithFrames(0x84161500)),
        Hdmi("another message", "EE | 00", FailsWithFrames(0x84161502)),
        Hdmi("not authenticated is just another message", "F0 | 17 00 00 00 00 00", FailsWithFrames(0x84161502)),
        {"silence",
         [](IHdmiVideoOut& it) {
             LONG result = kUnset;
             return it.ExecuteHdmiTest(&result);
         },
         {{kHdmiRequest}},
         Fails(Sim::kTimedOut)},
        {"null pointer", CALL(ExecuteHdmiTest(nullptr)), {}, Fails(E_POINTER)},
    });

    Station station;
    const auto feature = station.Create<CompositeVideoOut, IHdmiVideoOut>();
    station.phone.Expect({{kHdmiRequest, "5F | 40"}});
    EXPECT_EQ(Get(feature, &IHdmiVideoOut::ExecuteHdmiTest), 2);
    EXPECT_THAT(station.log.Traces(), ElementsAre("CCompositeVideoOut::ExecuteHdmiTest"));
    EXPECT_THAT(station.product.queries, IsEmpty());

    // A failure of the stream itself keeps the stream's description.
    station.phone.tamper = [](Bytes& frame) { ++frame.at(8); };
    station.phone.Expect({{kHdmiRequest, "5F | 00"}});
    LONG result = kUnset;
    EXPECT_HR(feature->ExecuteHdmiTest(&result), 0x8400A00C);
    EXPECT_THAT(TakeErrorText(), HasSubstr("Communication error: "));
    EXPECT_EQ(result, kUnset);
}

} // namespace

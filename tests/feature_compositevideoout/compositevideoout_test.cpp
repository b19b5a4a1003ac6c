#include "support/cases.h"

namespace {

constexpr auto kHdmiRequest = "58 5E | 6C 00 00 00 00 00";
constexpr LONG kUnset = 0x5EE15EE1;

using HdmiRow = Case<IHdmiVideoOut>;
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
}

} // namespace

#include "support/cases.h"

namespace {

using Row = Case<ILedControl2>;
const Cases<LedControl, ILedControl2> led;
LONG ignored;

auto WithIntensity(LONG intensity, LONG number, LONG state)
{
    return [=](ILedControl2& it) {
        EXPECT_OK(it.put_Intensity(intensity));
        return it.SetLedState(number, state);
    };
}

const Row kLight{"light", CALL(SetLedState(1, 4)), {{"3A 05 | 02 05 00 00 00 00", "06 | 00 00"}}};
const Row kTrigger{"trigger", CALL(SetLedState(7, 2)), {{"3A 05 | 80 03 01 00 00 00", "06 | 00 00"}}};
const Row kSos{"APE light", CALL(SetLedState(5, 0)), {{"58 46 | 20 01 00 00 00 00", "47 | 00 00"}}};
const Row kLuminance{"luminance", CALL(ReadLuminance(&ignored)), {{"3A 08 | 00 00", "09 | 00 00"}}};
const Row kWriteMode{"write mode", CALL(WriteAmbientMode(163)), {{"3A 03 | 00 01 10 04 A3 00", "04 | 00 00"}}};
const Row kReadMode{
    "read mode", CALL(ReadAmbientMode(&ignored)), {{"3A 01 | 00 00 00 00 40 00", "02 | 00 01 10 04 A7 00"}}};
const Row kStartDisco{"start disco", CALL(StartDiscoPattern()), {{"3A 11 | 01 01", "12 | 00 00"}}};
const Row kStopDisco{"stop disco", CALL(StopDiscoPattern()), {{"3A 11 | 01 02", "12 | 00 00"}}};
const Row kSetDisco{
    "set disco", CALL(SetDiscoPattern(0x81020304, 0x1FE)), {{"3A 13 | FE 00 81 02 03 04", "14 | 00 00"}}};
const std::vector kOneOfEach{kLight,    kTrigger,    kSos,       kLuminance, kWriteMode,
                             kReadMode, kStartDisco, kStopDisco, kSetDisco};

TEST(LedControl, HasItsInterfaces)
{
    const std::string first = "SetLedState put_Intensity get_Intensity ReadLuminance WriteAmbientMode ReadAmbientMode";
    ExpectInterface(L"ILedControl", L"{0CE33BB9-B9B7-4E91-9291-28D8993418E7}", first);
    ExpectInterface(L"ILedControl2", L"{6BD51EC0-AE96-4FEF-A6C3-255A0C40AEAE}",
                    first + " StartDiscoPattern StopDiscoPattern SetDiscoPattern SetLedStateWithTrigger");
}

TEST(LedControl, SendsEachRequest)
{
    const char* ok = "06 | 00 00";
    led.Run(kOneOfEach);
    led.Run({
        {"led 0 carries a time", WithIntensity(-1, 0, 0), {{"3A 05 | 01 01 00 00 00 01 05 04 02 00", ok}}},
        {"intensity first", WithIntensity(50, 0, 0), {{"3A 05 | 01 01 00 00 00 02 03 04 32 00 05 04 02 00", ok}}},
        {"led 1", WithIntensity(0, 1, 0), {{"3A 05 | 02 01 00 00 00 01 04 04 00 00", ok}}},
        {"intensity goes only with state 0", WithIntensity(50, 1, 1), {{"3A 05 | 02 02 00 00 00 00", ok}}},
        {"led 2 takes no intensity", WithIntensity(50, 2, 0), {{"3A 05 | 10 01 00 00 00 01 0C 04 02 00", ok}}},
        {"led 3", WithIntensity(100, 3, 0), {{"3A 05 | 04 01 00 00 00 02 03 04 64 00 05 04 02 00", ok}}},
        {"led 4", WithIntensity(7, 4, 0), {{"3A 05 | 08 01 00 00 00 01 04 04 07 00", ok}}},
        {"led 6", CALL(SetLedState(6, 1)), {{"58 46 | 40 02 00 00 00 00", "47 | 00 00"}}},
        {"led 8", CALL(SetLedState(8, 0)), {{"58 46 | 00 01 00 01 00 00", "47 | 00 00"}}},
        {"led 9", CALL(SetLedState(9, 0)), {{"58 46 | 00 01 00 02 00 00", "47 | 00 00"}}},
        {"led 10", CALL(SetLedState(10, 1)), {{"58 46 | 00 02 00 04 00 00", "47 | 00 00"}}},
        {"repeats",
         CALL(SetLedStateWithTrigger(7, 0, 0x10102, 500)),
         {{"3A 05 | 80 01 01 00 00 01 11 08 01 02 01 F4 00 00", ok}}},
        {"repeat2 alone", CALL(SetLedStateWithTrigger(7, 0, 0, 500)), {{"3A 05 | 80 01 01 00 00 00", ok}}},
    });
}

TEST(LedControl, RefusesArgumentsBeforeSending)
{
    led.Run({
        {"led -1", CALL(SetLedState(-1, 0)), {}, Fails(0x84161801)},
        {"led 11", CALL(SetLedState(11, 0)), {}, Fails(0x84161801)},
        {"trigger on led 6", CALL(SetLedStateWithTrigger(6, 0, 1, 1)), {}, Fails(0x84161801)},
        {"state 5", CALL(SetLedState(0, 5)), {}, Fails(0x84161802)},
        {"state -1", CALL(SetLedState(7, -1)), {}, Fails(0x84161802)},
        {"state 2 of an APE light", CALL(SetLedState(5, 2)), {}, FailsSilently(0x84161802)},
        {"mode 162", CALL(WriteAmbientMode(162)), {}, FailsWithFrames(0x84161806)},
        {"mode 168", CALL(WriteAmbientMode(168)), {}, FailsWithFrames(0x84161806)},
        {"null intensity", CALL(get_Intensity(nullptr)), {}, Fails(0x84161804)},
        {"null luminance", CALL(ReadLuminance(nullptr)), {}, Fails(0x84161804)},
        {"null mode", CALL(ReadAmbientMode(nullptr)), {}, Fails(0x84161804)},
    });
}

TEST(LedControl, MapsStatusesAndBadReplies)
{
    const std::map<int, unsigned long> write{{2, 0x84161810},  {3, 0x84161808}, {4, 0x84161809},  {5, 0x8416180A},
                                             {6, 0x8416180B},  {7, 0x8416180C}, {11, 0x8416180D}, {12, 0x8416180E},
                                             {13, 0x8416180F}, {14, 0x84161810}};
    for (const Row& row : {kLight, kTrigger, kWriteMode})
        led.RunStatuses(row, 10, write, 0x84161800);
    led.RunStatuses(kReadMode, 10, {{2, 0x84161800}, {14, 0x84161810}}, 0x84161800);
    for (const Row& row : {kSos, kStartDisco, kStopDisco, kSetDisco})
        led.RunStatuses(row, 10, {{14, 0x84161800}}, 0x84161800);
    led.RunBadReplies(kOneOfEach, FailsWithFrames(0x84161805));

    const char* read = "3A 01 | 00 00 00 00 40 00";
    led.Run({
        {"no sub-block", kReadMode.call, {{read, "02 | 00 00 10 04 A3 00"}}, FailsWithFrames(0x84161805)},
        {"another sub-block", kReadMode.call, {{read, "02 | 00 01 11 04 A3 00"}}, FailsWithFrames(0x84161805)},
        {"unknown mode", kReadMode.call, {{read, "02 | 00 01 10 04 A8 00"}}, FailsWithFrames(0x84161806)},
    });
}

TEST(LedControl, ReturnsValues)
{
    Station station;
    const auto feature = station.Create<LedControl, ILedControl>();
    station.phone.Expect({{"3A 08 | 00 00", "09 | FF FE"}, kReadMode.dialogue[0]});
    EXPECT_EQ(Get(feature, &ILedControl::ReadLuminance), 65534);
    EXPECT_EQ(Get(feature, &ILedControl::ReadAmbientMode), 167);

    EXPECT_EQ(Get(feature, &ILedControl::get_Intensity), -1);
    EXPECT_OK(feature->put_Intensity(40));
    ExpectOutcome(feature->put_Intensity(101), Fails(0x84161803));
    ExpectOutcome(feature->put_Intensity(-2), Fails(0x84161803));
    EXPECT_EQ(Get(feature, &ILedControl::get_Intensity), 40);
}

} // namespace

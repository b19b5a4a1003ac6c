#include "support/cases.h"

namespace {

using Feature = ILightControl4;
using Sim::Turn;
using Row = Case<Feature>;

Dialogue operator+(Dialogue first, const Dialogue& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A name as a server reports it: "id 10 channel 00", then 12 bytes of text with its terminator.
std::string NameBlock(int id, int channel, std::string_view name)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02X 10 %02X 00", id, channel);
    std::string block = hex;
    for (std::size_t at = 0; at < 12; ++at) {
        std::snprintf(hex, sizeof hex, " %02X", at < name.size() ? name[at] : 0);
        block += hex;
    }
    return block;
}

// The Light server has the channels 1 "Red", 2 "Green" and 33 "Key".
const Dialogue kLightTables{
    {"3A 22 | 01 00", "23 | 00 01 15 0C 00 00 00 00 00 01 00 00 00 03"},
    {"3A 22 | 02 01 15 0C 00 00 00 00 00 01 00 00 00 03",
     "23 | 00 03 " + NameBlock(0x16, 1, "Red") + ' ' + NameBlock(0x16, 2, "Green") + ' ' + NameBlock(0x16, 33, "Key")},
};

// The APE test server has the channels 2 "Aux" and 5 "Side".
const Dialogue kApeTestTables{
    {"58 66 | 01 00", "67 | 00 01 68 0C 00 00 00 00 00 00 00 00 00 12"},
    {"58 66 | 02 01 68 0C 00 00 00 00 00 00 00 00 00 12",
     "67 | 00 02 " + NameBlock(0x69, 2, "Aux") + ' ' + NameBlock(0x69, 5, "Side")},
};

const Dialogue kBothTables = kLightTables + kApeTestTables;

const std::wstring kLight = L"/ProductConfiguration/LightControlConfiguration/Light[Name = '";

void ConfigureTarget(Sim::Host& host, const std::wstring& name, const std::wstring& os, const std::wstring& value,
                     const std::wstring& index)
{
    auto& configuration = host.product.configuration;
    configuration[kLight + name + L"']/OperatingSystem"] = os;
    configuration[kLight + name + L"'][OperatingSystem = '" + os + L"']/LightSupport"] = L"Target";
    const std::wstring target =
        kLight + name + L"'][OperatingSystem = '" + os + L"'][LightSupport = 'Target']/LightTarget";
    configuration[target + L"/Value"] = value;
    configuration[target + L"/TargetIndex"] = index;
}

// Both servers, and these target lights.
void BothServers(Sim::Host& host)
{
    host.detection.hasApeTestServer = VARIANT_TRUE;
    ConfigureTarget(host, L"Display", L"Kyr", L"1", L"1");
    ConfigureTarget(host, L"Keyboard", L"Kyr", L" 0x2", L"1");
    ConfigureTarget(host, L"Display2", L"Kyr", L"4", L"1");
    ConfigureTarget(host, L"Flash", L"Kyr", L"10", L"3"); // hexadecimal: 16
    ConfigureTarget(host, L"Trigger", L"Kyr", L"1", L"2");
    ConfigureTarget(host, L"Trigger2", L"Kyr", L"2", L"2");
    ConfigureTarget(host, L"Back", L"Sos", L"20", L"1");
    ConfigureTarget(host, L"Front", L"Sos", L"4", L"2");
    ConfigureTarget(host, L"NoIndex", L"Kyr", L"1", L"0");
    ConfigureTarget(host, L"NoValue", L"Kyr", L"zz", L"1");
    ConfigureTarget(host, L"Other", L"sos", L"1", L"1");
    ConfigureTarget(host, L"It's", L"Kyr", L"1", L"1");
}

struct Lit {
    const wchar_t* name;
    LONG intensity;
    std::optional<std::array<LONG, 3>> colour = {};
};

// SetLights of the second generation.
auto SetLights(std::vector<Lit> lights)
{
    return [lights](Feature& it) -> HRESULT {
        CComPtr<ILightControlValues2> values;
        EXPECT_OK(it.CreateLightControlValues(values.Put()));
        for (const auto& [name, intensity, colour] : lights) {
            EXPECT_OK(values->Add(CComBSTR(name).Get(), intensity));
            if (colour) {
                EXPECT_OK(values->SetRgbForLight(CComBSTR(name).Get(), (*colour)[0], (*colour)[1], (*colour)[2]));
            }
        }
        return it.SetLights(values.Get());
    };
}

// SetLights of the first generation, with states.
auto SetStates(std::vector<std::pair<const wchar_t*, LONG>> lights)
{
    return [lights](Feature& it) -> HRESULT {
        const auto first = Station::As<ILightControl>(CComPtr<Feature>(&it));
        CComPtr<ILightControlValues> values;
        EXPECT_OK(first->CreateLightControlValues(values.Put()));
        for (const auto& [name, state] : lights)
            EXPECT_OK(values->Add(CComBSTR(name).Get(), state));
        return first->SetLights(values.Get());
    };
}

const char* kChannelDone = "21 | 00 00";
const char* kControlDone = "06 | 00 00";
const char* kApeChannelDone = "65 | 00 00";
const char* kApeControlDone = "47 | 00 00";

const Cases<LightControl, Feature> both{BothServers};
const Cases<LightControl, Feature> lightServer;

TEST(LightControl, HasItsInterfaces)
{
    const std::string second = "SetLights CreateLightControlValues";
    const std::string third = second + " WriteAmbientLightMode ReadAmbientLightMode";
    ExpectInterface(L"ILightControl", L"{C73CE3F6-A6D8-4513-A2E5-E8C96E4D98C2}", second);
    ExpectInterface(L"ILightControl2", L"{B7F06377-96B2-4927-B999-C41BFD795775}", second);
    ExpectInterface(L"ILightControl3", L"{BBBF7749-AFAA-4614-A221-956A7379F929}", third);
    ExpectInterface(L"ILightControl4", L"{D8BEF4AD-FA54-4769-A289-589E8C1B7E9E}",
                    third + " CreateLightControlRgbValues WriteRgbValues ReadRgbValues CreateLightControlNames "
                            "GetLightNames");

    Station station;
    const auto feature = station.Create<LightControl, Feature>();
    const auto errors = Station::As<ISupportErrorInfo>(feature);
    for (const IID& iid :
         {__uuidof(ILightControl), __uuidof(ILightControl2), __uuidof(ILightControl3), __uuidof(ILightControl4)})
        EXPECT_OK(errors->InterfaceSupportsErrorInfo(iid));
    EXPECT_HR(errors->InterfaceSupportsErrorInfo(__uuidof(ISetSubsystemAccess)), S_FALSE);
    // Its event source, which fires nothing.
    CComPtr<IConnectionPoint> point;
    EXPECT_OK(Station::As<IConnectionPointContainer>(feature)->FindConnectionPoint(__uuidof(ILightControlEvents),
                                                                                   point.Put()));
}

TEST(LightControl, SetsLightsOfAllFourKindsInOneCall)
{
    both.Run({{"one of each", SetLights({{L"Red", 3000}, {L"Flash", 10000}, {L"Aux", 10000}, {L"Back", 0}}),
               kBothTables + Dialogue{
                                 {"58 46 | 20 02 00 00 00 00", kApeControlDone},
                                 {"3A 05 | 10 01 00 00 00 01 0C 04 02 00", kControlDone},
                                 {"58 64 | 00 00 00 00 00 00 00 00 00 02 00 02 00 00", kApeChannelDone},
                                 {"3A 20 | 00 00 00 00 00 00 00 00 00 01 00 02 00 01 12 04 0B B8", kChannelDone},
                             }}});
}

TEST(LightControl, GroupsLightsByKindAndState)
{
    const auto channel = [](const char* masks, const char* rest) {
        return Sim::Turn("3A 20 | 00 00 " + std::string(masks) + ' ' + rest, kChannelDone);
    };
    both.Run({
        {"nothing to set", SetLights({}), Dialogue{}, Outcome{}},
        {"one group, with the first intensity", SetLights({{L"Red", 3000}, {L"Green", 8000}}),
         kBothTables + Dialogue{channel("00 00 00 00 00 00 00 03", "00 02 00 01 12 04 0B B8")}},
        {"on before off", SetLights({{L"Green", 0}, {L"Red", 10000}}),
         kBothTables + Dialogue{channel("00 00 00 00 00 00 00 01", "00 02 00 01 12 04 27 10"),
                                channel("00 00 00 00 00 00 00 02", "00 01 00 00")}},
        {"channel 33 in the high mask", SetLights({{L"Key", 1}}),
         kBothTables + Dialogue{channel("00 00 00 01 00 00 00 00", "00 02 00 01 12 04 00 01")}},
        {"a colour after the intensity", SetLights({{L"Red", 500, {{255, 128, 0}}}}),
         kBothTables + Dialogue{channel("00 00 00 00 00 00 00 01", "01 02 00 02 12 04 01 F4 19 08 FF 80 00 00 00 00")}},
        {"APE test server channels go on and off", SetLights({{L"Aux", 10000}, {L"Side", 0}}),
         kBothTables + Dialogue{{"58 64 | 00 00 00 00 00 00 00 00 00 02 00 02 00 00", kApeChannelDone},
                                {"58 64 | 00 00 00 00 00 00 00 00 00 10 00 01 00 00", kApeChannelDone}}},
        {"an APE test server channel is on or off", SetLights({{L"Aux", 5000}}), kBothTables, Fails(0x84160F1A)},
        {"a display at half",
         SetLights({{L"Display", 5000}}),
         {{"3A 05 | 01 01 00 00 00 02 03 04 32 00 05 04 02 00", kControlDone}}},
        {"a display off", SetLights({{L"Display", 0}}), {{"3A 05 | 01 02 00 00 00 01 05 04 02 00", kControlDone}}},
        // Sub-blocks go out in the order of the request's lists, whatever the order of adding.
        {"a second display",
         SetLights({{L"Display2", 199}}),
         {{"3A 05 | 04 01 00 00 00 02 05 04 02 00 08 04 01 00", kControlDone}}},
        {"a keyboard", SetLights({{L"Keyboard", 10000}}), {{"3A 05 | 02 01 00 00 00 01 04 04 64 00", kControlDone}}},
        {"targets together take no sub-block",
         SetLights({{L"Display", 10000}, {L"Keyboard", 2000}}),
         {{"3A 05 | 03 01 00 00 00 00", kControlDone}}},
        {"the flashlight", SetLights({{L"Flash", 1}}), {{"3A 05 | 10 01 00 00 00 01 0C 04 02 00", kControlDone}}},
        {"a triggered target",
         SetLights({{L"Trigger", 10000}}),
         {{"3A 05 | 80 01 01 00 00 01 11 08 00 00 00 14 00 00", kControlDone}}},
        {"a triggered target with another one",
         SetLights({{L"Trigger", 10000}, {L"Display", 2000}}),
         {{"3A 05 | 80 01 01 00 00 01 11 08 00 00 00 14 00 00", kControlDone},
          {"3A 05 | 01 01 00 00 00 02 03 04 64 00 05 04 02 00", kControlDone}}}, // the first intensity
        {"target index 2 takes only the value 1",
         SetLights({{L"Display", 10000}, {L"Trigger2", 10000}}),
         {},
         Fails(0x84160F18)},
        {"APE test server targets",
         SetLights({{L"Back", 10000}, {L"Front", 10000}}),
         {{"58 46 | 20 01 00 04 00 00", kApeControlDone}}},
        {"an APE test server target is on or off", SetLights({{L"Back", 9999}}), {}, Fails(0x84160F1A)},
        {"no target index", SetLights({{L"NoIndex", 10000}}), {}, Fails(0x84160F17)},
        {"no target value", SetLights({{L"NoValue", 10000}}), {}, Fails(0x84160F18)},
        {"nothing sent before a light is refused", SetLights({{L"Display", 10000}, {L"Red", 1}, {L"Blue", 1}}),
         kBothTables, Fails(0x84160F01)},
        {"an unknown operating system makes a channel light", SetLights({{L"Other", 10000}}), kBothTables,
         Fails(0x84160F01)},
        {"a name with an apostrophe is no target", SetLights({{L"It's", 10000}}), kBothTables, Fails(0x84160F01)},
        {"states of the first generation", SetStates({{L"Red", 1}, {L"Display", 1}, {L"Aux", 2}}),
         kBothTables + Dialogue{{"3A 05 | 01 01 00 00 00 01 05 04 02 00", kControlDone},
                                {"58 64 | 00 00 00 00 00 00 00 00 00 02 00 01 00 00", kApeChannelDone},
                                channel("00 00 00 00 00 00 00 01", "00 02 00 01 12 04 27 10")}},
        {"a first-generation state other than on and off", SetStates({{L"Red", 3}}), kBothTables, Fails(0x84160F02)},
        {"no collection", CALL(SetLights(static_cast<ILightControlValues2*>(nullptr))), {}, Fails(0x84160F12)},
    });
}

// A detection may come on any thread while a call sends its groups: the call still sends all of them.
TEST(LightControl, SendsAllItsGroupsThroughADetection)
{
    Station station;
    BothServers(station);
    const auto feature = station.Create<LightControl, Feature>();
    station.phone.onRequest = [&station](std::span<const BYTE>) { station.detection.Fire(); };
    station.phone.Expect({{"58 46 | 20 01 00 00 00 00", kApeControlDone},
                          {"3A 05 | 01 01 00 00 00 02 03 04 64 00 05 04 02 00", kControlDone}});
    EXPECT_OK(SetLights({{L"Display", 10000}, {L"Back", 10000}})(*feature));
    EXPECT_EQ(station.phone.Verify(), "");
}

TEST(LightControl, FindsEachNameInTheServersTables)
{
    const auto apeTestOnly = [](Sim::Host& host) {
        host.detection.hasLightServer = VARIANT_FALSE;
        host.detection.hasApeTestServer = VARIANT_TRUE;
    };
    const auto bothWithoutApeNames = [](Sim::Host& host) { host.detection.hasApeTestServer = VARIANT_TRUE; };
    const Dialogue noApeNames{{"58 66 | 01 00", "67 | 00 00"}, {"58 66 | 02 01 68 0C 00*10", "67 | 00 00"}};
    const Dialogue noLightNames{{"3A 22 | 01 00", "23 | 00 00"}, {"3A 22 | 02 01 15 0C 00*10", "23 | 00 00"}};

    Cases<LightControl, Feature>{apeTestOnly}.Run({
        {"the APE test server alone", SetLights({{L"Side", 10000}}),
         kApeTestTables + Dialogue{{"58 64 | 00 00 00 00 00 00 00 00 00 10 00 02 00 00", kApeChannelDone}}},
        {"a Light server name", SetLights({{L"Red", 10000}}), kApeTestTables, Fails(0x84160F01)},
    });
    Cases<LightControl, Feature>{bothWithoutApeNames}.Run({
        {"no light is skipped", SetLights({{L"Red", 10000}, {L"Aux", 10000}}), kLightTables + noApeNames,
         Fails(0x84160F01)},
        {"no name table at all", SetLights({{L"Red", 10000}}), noLightNames + noApeNames, Fails(0x84160F15)},
    });
    // Channel numbers that the masks cannot carry.
    const Dialogue outOfRange{
        {"3A 22 | 01 00", "23 | 00 00"},
        {"3A 22 | 02 01 15 0C 00*10", "23 | 00 02 " + NameBlock(0x16, 0, "Zero") + ' ' + NameBlock(0x16, 65, "Far")}};
    lightServer.Run({
        {"channel 65", SetLights({{L"Far", 10000}}), outOfRange, Fails(0x84160F14)},
        {"channel 0", SetStates({{L"Zero", 1}}), outOfRange, Fails(0x84160F14)},
    });
    Cases<LightControl, Feature>{[](Sim::Host& host) { host.detection.hasLightServer = VARIANT_FALSE; }}.Run({
        {"no server", SetLights({{L"Red", 10000}}), {}, Fails(0x84160F15)},
    });
    Cases<LightControl, Feature>{[](Sim::Host& host) { host.detection.hasInformation = false; }}.Run({
        {"no product information", SetLights({{L"Red", 10000}}), {}, Fails(0x84160F15)},
    });
    // At the start any flag other than 0 counts as set.
    Cases<LightControl, Feature>{[](Sim::Host& host) { host.detection.hasLightServer = 1; }}.Run({
        {"a flag of 1", SetLights({{L"Red", 10000}}),
         kLightTables + Dialogue{{"3A 20 | 00*8 00 01 00 02 00 01 12 04 27 10", kChannelDone}}},
    });
}

TEST(LightControl, MapsTheServersStatuses)
{
    const std::map<int, unsigned long> statuses{{2, 0x84160F10},  {3, 0x84160F08}, {4, 0x84160F09},  {5, 0x84160F0A},
                                                {6, 0x84160F0B},  {7, 0x84160F0C}, {11, 0x84160F0D}, {12, 0x84160F0E},
                                                {13, 0x84160F0F}, {14, 0x84160F10}};
    lightServer.RunStatuses({"channel", SetLights({{L"Red", 10000}}),
                             kLightTables + Dialogue{{"3A 20 | 00*8 00 01 00 02 00 01 12 04 27 10", kChannelDone}}},
                            10, statuses, 0x84160F00);
    both.RunStatuses(
        {"APE test server target", SetLights({{L"Back", 0}}), {{"58 46 | 20 02 00 00 00 00", kApeControlDone}}}, 10,
        statuses, 0x84160F00);

    const Row channel{"channel", SetLights({{L"Red", 10000}}),
                      kLightTables + Dialogue{{"3A 20 | 00*8 00 01 00 02 00 01 12 04 27 10"}}};
    const auto replying = [&](const char* what, const char* reply, Outcome outcome) {
        Row row = channel;
        row.name += what;
        row.dialogue.back().replies = {FromHex(reply)};
        row.outcome = outcome;
        return row;
    };
    lightServer.Run({
        replying(", not authenticated", "F0 | 17 00", Fails(0x8403002E)),
        replying(", not served", "F0 | 01 20 00 00 00 00", Fails(0x8403002C)),
        replying(", another message", "EE | 00 00", Fails(0x84030013)),
        {"silence", channel.call, channel.dialogue, FailsSilently(Sim::kTimedOut)},
    });
}

// The tables are read on first use after a detection, and a server that cannot serve them counts as one without
// lights.
TEST(LightControl, ReadsTheTablesOncePerDetection)
{
    Station station;
    station.detection.hasApeTestServer = VARIANT_TRUE;
    const auto feature = station.Create<LightControl, Feature>();
    const auto lightRed = SetLights({{L"Red", 10000}});
    const Dialogue redOn{{"3A 20 | 00*8 00 01 00 02 00 01 12 04 27 10", kChannelDone}};

    station.phone.Expect(kBothTables + redOn + redOn);
    EXPECT_OK(lightRed(*feature));
    EXPECT_OK(lightRed(*feature));
    EXPECT_EQ(station.phone.Verify(), "");

    // The next phone's Light server does not serve its tables: the last phone's names are gone with it.
    station.detection.Fire();
    station.phone.Expect(Dialogue{{"3A 22 | 01 00", "F0 | 01 22 00 00 00 00"}} + kApeTestTables);
    ExpectOutcome(lightRed(*feature), Fails(0x84160F01));
    CComPtr<ILightControlNames> names;
    ASSERT_OK(feature->GetLightNames(names.Put()));
    EXPECT_EQ(Get(names, &ILightControlNames::get_Count), 2);
    EXPECT_EQ(station.phone.Verify(), "");

    // A detection that says the product has not changed reads nothing again.
    station.detection.Fire(VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE);
    ASSERT_OK(feature->GetLightNames(names.Put()));
    EXPECT_EQ(station.phone.Verify(), "");

    // Neither server reached: nothing to set, and the tables count as read.
    station.detection.Fire();
    station.phone.Expect({{"3A 22 | 01 00", "F0 | 14 22 00 00 00 00"}, {"58 66 | 01 00", "F0 | 14 66 00 00 00 00"}});
    ExpectOutcome(feature->GetLightNames(names.Put()), Fails(0x84160F15));
    ASSERT_OK(feature->GetLightNames(names.Put()));
    EXPECT_EQ(Get(names, &ILightControlNames::get_Count), 0);

    // A silent phone: the next call asks again.
    station.detection.Fire();
    station.phone.Expect(Dialogue{{"3A 22 | 01 00"}} + kBothTables);
    ExpectOutcome(feature->GetLightNames(names.Put()), FailsSilently(Sim::kTimedOut));
    ASSERT_OK(feature->GetLightNames(names.Put()));
    EXPECT_EQ(Get(names, &ILightControlNames::get_Count), 5);
    EXPECT_EQ(station.phone.Verify(), "");

    // A detection without product information leaves no server.
    station.detection.hasInformation = false;
    station.detection.Fire();
    ExpectOutcome(feature->GetLightNames(names.Put()), Fails(0x84160F15));

    // A detection takes only VARIANT_TRUE for set.
    station.detection.hasInformation = true;
    station.detection.hasLightServer = 1;
    station.detection.hasApeTestServer = 1;
    station.detection.Fire();
    ExpectOutcome(feature->GetLightNames(names.Put()), Fails(0x84160F15));
    EXPECT_EQ(station.phone.Verify(), "");
}

TEST(LightControl, ListsTheLightNames)
{
    Station station;
    station.detection.hasApeTestServer = VARIANT_TRUE;
    const auto feature = station.Create<LightControl, Feature>();
    // The last channel sub-block counts. The first of two names for one channel, and the first channel for one name,
    // stay.
    station.phone.Expect(
        {{"3A 22 | 01 00", "23 | 00 02 15 0C 00*6 00 00 00 01 15 0C 00*6 00 00 00 0F"},
         {"3A 22 | 02 01 15 0C 00 00 00 00 00 00 00 00 00 0F",
          "23 | 00 04 " + NameBlock(0x16, 1, "bar") + ' ' + NameBlock(0x16, 2, "Car") + ' ' +
              NameBlock(0x16, 3, "bar") + ' ' + NameBlock(0x16, 1, "Also")},
         kApeTestTables[0],
         {"58 66 | 02 01 68 0C 00 00 00 00 00 00 00 00 00 12", "67 | 00 01 " + NameBlock(0x69, 2, "Car")}});
    CComPtr<ILightControlNames> names;
    ASSERT_OK(feature->GetLightNames(names.Put()));
    std::vector<std::wstring> listed;
    for (LONG index = 0; index < Get(names, &ILightControlNames::get_Count); ++index) {
        CComBSTR name;
        EXPECT_OK(names->get_Item(index, name.Put()));
        listed.emplace_back(name.View());
    }
    // In the order of the user's locale, which is not that of the character codes.
    EXPECT_THAT(listed, ElementsAre(L"Also", L"bar", L"Car", L"Car"));
    // The list is filled through its own methods, which trace into the feature's log.
    const auto traces = station.log.Traces();
    EXPECT_THAT(traces, testing::Contains("CLightControlNames::Clear"));
    EXPECT_EQ(std::ranges::count(traces, "CLightControlNames::Add"), 4);
    ExpectOutcome(feature->GetLightNames(nullptr), Fails(0x84160F12));
}

TEST(LightControl, SetsTheAmbientLightMode)
{
    const auto version = [](int major) {
        char reply[40];
        std::snprintf(reply, sizeof reply, "F0 | 13 %02X 0A 00 00 00", major);
        return Turn("3A F0 | 12 00", reply);
    };
    LONG mode = 0;
    const auto read = [&mode](Feature& it) { return it.ReadAmbientLightMode(&mode); };
    const char* readChannel = "3A 26 | 00 00";
    const Turn channelRead(readChannel, "27 | 00 00 00 00 00 01 10 04 A5 00");
    lightServer.Run({
        {"write on version 1",
         CALL(WriteAmbientLightMode(0xA5)),
         {version(1), {"3A 03 | 00 01 10 04 A5 00", "04 | 00 00"}}},
        {"read on version 1", read, {version(1), {"3A 01 | 00 00 00 00 40 00", "02 | 00 01 10 04 A5 00"}}},
        {"write on version 2",
         CALL(WriteAmbientLightMode(163)),
         {version(2), {"3A 24 | 00 01 00*8 00 00 00 01 10 04 A3 00", "25 | 00 00"}}},
        {"read on version 3", read, {version(3), channelRead}},
        {"mode 162", CALL(WriteAmbientLightMode(162)), {}, Fails(0x84160F1C)},
        {"mode 168", CALL(WriteAmbientLightMode(168)), {}, Fails(0x84160F1C)},
        {"null mode", CALL(ReadAmbientLightMode(nullptr)), {}, Fails(0x84160F12)},
        {"no mode read", read, {version(3), {readChannel, "27 | 00 00 00 00 00 00"}}, FailsWithFrames(0x84160F16)},
        {"the last of two modes", read, {version(3), {readChannel, "27 | 00 00 00 00 00 02 10 04 A4 00 10 04 A6 00"}}},
        {"a mode out of range",
         read,
         {version(3), {readChannel, "27 | 00 00 00 00 00 02 10 04 A4 00 10 04 10 00"}},
         Fails(0x84160F1C)},
        {"a failure status", read, {version(3), {readChannel, "27 | 03 00 00 00 00 00"}}, FailsWithFrames(0x84160F08)},
    });

    Station station;
    const auto feature = station.Create<LightControl, Feature>();
    station.phone.Expect({{"3A F0 | 12 00"}, version(2), channelRead, channelRead});
    ExpectOutcome(feature->ReadAmbientLightMode(&mode), FailsSilently(Sim::kTimedOut));
    EXPECT_OK(feature->ReadAmbientLightMode(&mode)); // asks again
    EXPECT_EQ(mode, 0xA5);
    EXPECT_OK(feature->ReadAmbientLightMode(&mode)); // but not a third time
    EXPECT_EQ(station.phone.Verify(), "");
    // 2000 ms for each version query, and 5000 ms put back for the rest.
    EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(2000, 2000, 5000, 5000));
    EXPECT_THAT(station.log.Traces(),
                testing::IsSupersetOf({"CLightControl::ReadAmbientLightMode", "CLightControl::QueryLightServerVersion",
                                       "CLightControl::ReadAmbientChannelLightMode"}));

    station.detection.Fire();
    station.phone.Expect({version(1), {"3A 01 | 00 00 00 00 40 00", "02 | 00 01 10 04 A7 00"}});
    EXPECT_OK(feature->ReadAmbientLightMode(&mode));
    EXPECT_EQ(mode, 0xA7);
}

auto WriteRecords(std::vector<std::pair<const wchar_t*, std::array<LONG, 6>>> records)
{
    return [records](Feature& it) -> HRESULT {
        CComPtr<ILightControlRgbValues> values;
        EXPECT_OK(it.CreateLightControlRgbValues(values.Put()));
        for (const auto& [name, v] : records)
            EXPECT_OK(values->Add(CComBSTR(name).Get(), v[0], v[1], v[2], v[3], v[4], v[5]));
        return it.WriteRgbValues(values.Get());
    };
}

TEST(LightControl, WritesCalibrationRecordsWithPermission)
{
    const std::array<LONG, 6> calibration{700, 100, 550, 200, 450, 300};
    const char* record5 = "20 10 05 00 02 BC 00 64 02 26 00 C8 01 C2 01 2C";
    const Dialogue fiveTables{
        {"3A 22 | 01 00", "23 | 00 01 15 0C 00 00 00 00 00 00 00 00 00 10"},
        {"3A 22 | 02 01 15 0C 00 00 00 00 00 00 00 00 00 10", "23 | 00 01 " + NameBlock(0x16, 5, "Rgb")}};
    lightServer.Run({
        {"no records", WriteRecords({}), kLightTables + Dialogue{{"3A 33 | 01 00", "34 | 00 00"}}},
        {"one record", WriteRecords({{L"Rgb", calibration}}),
         fiveTables + Dialogue{{"3A 33 | 01 01 " + std::string(record5), "34 | 00 00"}}},
        {"intensities as their low 16 bits", WriteRecords({{L"Rgb", {700, 70000, 550, -1, 450, 0x12345}}}),
         fiveTables + Dialogue{{"3A 33 | 01 01 20 10 05 00 02 BC 11 70 02 26 FF FF 01 C2 23 45", "34 | 00 00"}}},
        {"an unknown light", WriteRecords({{L"Red", calibration}, {L"Blue", calibration}}), kLightTables,
         Fails(0x84160F01)},
        {"another reply", WriteRecords({}), kLightTables + Dialogue{{"3A 33 | 01 00", "33 | 00 00"}},
         FailsWithFrames(0x84160F05)},
        {"a failure status", WriteRecords({}), kLightTables + Dialogue{{"3A 33 | 01 00", "34 | 0D 00"}},
         FailsWithFrames(0x84160F0F)},
        {"no collection", CALL(WriteRgbValues(nullptr)), {}, Fails(0x84160F12)},
    });
    Cases<LightControl, Feature>{[](Sim::Host& host) { host.security.grantedLevel = 2; }}.Run({
        {"refused", WriteRecords({{L"Red", calibration}}), {}, FailsSilently(E_ACCESSDENIED)},
    });
    Cases<LightControl, Feature>{[](Sim::Host& host) {
        host.detection.hasLightServer = VARIANT_FALSE;
        host.detection.hasApeTestServer = VARIANT_TRUE;
    }}.Run({
        {"channel 0 without the Light server", WriteRecords({{L"Aux", calibration}}),
         kApeTestTables + Dialogue{{"3A 33 | 01 01 20 10 00 00 02 BC 00 64 02 26 00 C8 01 C2 01 2C", "34 | 00 00"}}},
    });
    lightServer.Run({{"more than 255 records",
                      [](Feature& it) {
                          CComPtr<ILightControlRgbValues> values;
                          EXPECT_OK(it.CreateLightControlRgbValues(values.Put()));
                          for (int record = 0; record < 256; ++record)
                              EXPECT_OK(values->Add(CComBSTR(L"Red").Get(), 700, 0, 500, 0, 450, 0));
                          return it.WriteRgbValues(values.Get());
                      },
                      {}, // not even the tables are read
                      Fails(E_INVALIDARG)}});
}

auto ReadRecords(std::vector<const wchar_t*> names, CComPtr<ILightControlRgbValues>* out = nullptr)
{
    return [names, out](Feature& it) -> HRESULT {
        CComPtr<ILightControlNames> list;
        EXPECT_OK(it.CreateLightControlNames(list.Put()));
        for (const wchar_t* name : names)
            EXPECT_OK(list->Add(CComBSTR(name).Get()));
        CComPtr<ILightControlRgbValues> records;
        const HRESULT hr = it.ReadRgbValues(list.Get(), records.Put());
        if (out)
            *out = records;
        return hr;
    };
}

TEST(LightControl, ReadsCalibrationRecords)
{
    const char* allChannels = "3A 31 | 01 01 15 0C 00 00 00 00 00 01 00 00 00 03";
    const Dialogue fortyTables{{"3A 22 | 01 00", "23 | 00 01 15 0C 00 00 00 00 00 80 00 00 00 04"},
                               {"3A 22 | 02 01 15 0C 00 00 00 00 00 80 00 00 00 04",
                                "23 | 00 02 " + NameBlock(0x16, 3, "Three") + ' ' + NameBlock(0x16, 40, "Forty")}};
    lightServer.Run({
        {"all channels", ReadRecords({}), kLightTables + Dialogue{{allChannels, "32 | 00 00"}}},
        {"the named channels", ReadRecords({L"Forty", L"Three"}),
         fortyTables + Dialogue{{"3A 31 | 01 01 15 0C 00 00 00 00 00 80 00 00 00 04", "32 | 00 00"}}},
        {"an unknown name", ReadRecords({L"Blue"}), kLightTables, Fails(0x84160F01)},
        {"a name on channel 0", ReadRecords({L"Zero"}),
         Dialogue{{"3A 22 | 01 00", "23 | 00 00"},
                  {"3A 22 | 02 01 15 0C 00*10", "23 | 00 01 " + NameBlock(0x16, 0, "Zero")}},
         Fails(0x84160F14)},
        {"a channel not in the table", ReadRecords({}),
         kLightTables + Dialogue{{allChannels, "32 | 00 01 20 10 07 00 02 BC 00 64 02 26 00 C8 01 C2 01 2C"}},
         Fails(0x84160F14)},
        {"a wavelength that reads as -1", ReadRecords({}),
         kLightTables + Dialogue{{allChannels, "32 | 00 01 20 10 01 00 FF FF 00 64 02 26 00 C8 01 C2 01 2C"}},
         Fails(0x84160F1D)},
        {"another reply", ReadRecords({}), kLightTables + Dialogue{{allChannels, "33 | 00 00"}},
         FailsWithFrames(0x84160F05)},
        {"no names", ReadRecords({}),
         Dialogue{{"3A 22 | 01 00", "23 | 00 00"},
                  {"3A 22 | 02 01 15 0C 00*10", "23 | 00 00"},
                  {"3A 31 | 01 01 15 0C 00*10", "32 | 00 01 20 10 01 00 02 BC 00 64 02 26 00 C8 01 C2 01 2C"}},
         Fails(0x84160F13)},
        {"no names collection",
         [](Feature& it) {
             CComPtr<ILightControlRgbValues> records;
             return it.ReadRgbValues(nullptr, records.Put());
         },
         {},
         Fails(0x84160F12)},
    });

    Station station;
    const auto feature = station.Create<LightControl, Feature>();
    station.phone.Expect(kLightTables +
                         Dialogue{{allChannels, "32 | 00 02 20 10 21 00 02 BC 00 64 02 26 00 C8 01 C2 "
                                                "81 2C 20 10 01 00 02 58 FF FF 01 F4 00 00 01 90 00 00"}});
    CComPtr<ILightControlRgbValues> records;
    ASSERT_OK(ReadRecords({}, &records)(*feature));
    ASSERT_EQ(Get(records, &ILightControlRgbValues::get_Count), 2);
    CComPtr<ILightControlRgbValue> record;
    ASSERT_OK(records->get_Item(1, record.Put()));
    CComBSTR name;
    EXPECT_OK(record->get_Name(name.Put()));
    EXPECT_EQ(name.View(), L"Key");
    EXPECT_EQ(Get(record, &ILightControlRgbValue::get_IntensityBlue), 0x812C - 0x10000);
    ASSERT_OK(records->get_Item(2, record.Put()));
    EXPECT_EQ(Get(record, &ILightControlRgbValue::get_IntensityRed), -1);
    EXPECT_EQ(Get(record, &ILightControlRgbValue::get_WavelengthBlue), 400);
    ExpectOutcome(record->get_WavelengthRed(nullptr), Fails(0x84160F12));
    const auto traces = station.log.Traces();
    EXPECT_THAT(traces, testing::Contains("CLightControlRgbValues::Clear"));
    EXPECT_EQ(std::ranges::count(traces, "CLightControlRgbValues::Add"), 2);

    // The next phone has no Light server: the last phone's channels and names are neither asked for nor used.
    station.detection.hasLightServer = VARIANT_FALSE;
    station.detection.hasApeTestServer = VARIANT_TRUE;
    station.detection.Fire();
    station.phone.Expect(kApeTestTables + Dialogue{{"3A 31 | 01 01 15 0C 00*10",
                                                    "32 | 00 01 20 10 01 00 02 BC 00 64 02 26 00 C8 01 C2 01 2C"}});
    ExpectOutcome(ReadRecords({})(*feature), Fails(0x84160F13));
    EXPECT_EQ(station.phone.Verify(), "");
}

} // namespace

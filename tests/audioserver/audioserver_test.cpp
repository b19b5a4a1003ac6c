#include "support/cases.h"

namespace {

using Row = Case<IAudioServer>;
const Cases<AudioServer, IAudioServer> server;
LONG value;

const Row kRegisterIn{"register in", CALL(AudioRegisterIn()), {{"0B 00 | 07 00", "01 | 2A"}}};
const Row kRegisterOut{"register out", CALL(AudioRegisterOut()), {{"0B 04 | 00 00", "05 | 00"}}};
const Row kTestStart{"test start", CALL(AudioTestStart(16, 0xFFFF, 0)), {{"0B 1C | 10 00 FF FF 00 00", "1D | 00"}}};
const Row kTestStop{"test stop", CALL(AudioTestStop(34)), {{"0B 1F | 22 00", "20 | 00"}}};
const Row kRoute{"route", CALL(AudioTestStart(0x10003, 1, 2)), {{"58 05 | 48 02 00 01 00 02", "06 | 00"}}};
const Row kRouteStop{"route stop", CALL(AudioTestStop(0x1000E)), {{"58 05 | 49 0D 00 00 00 00", "06 | 00"}}};
const Row kGainSet{"gain set",
                   CALL(SetAnalogInGainAbsValue(0x10007)),
                   {{"0B 14 | 00 00 00 00 00 01 03 08 01 00 00 07 00 00", "15 | 00 00 00 00"}}};
const Row kGainGet{
    "gain get", CALL(GetAnalogInGainAbsValue(&value)), {{"0B 11 | 00 01", "12 | 00 00 00 00 00 00 00 0F"}}};
const Row kToneSwitch{"tone switch",
                      CALL(SetToneSwitch(2, 0x101)),
                      {{"0B 14 | 00 04 00 00 00 03 03 08 06 00 00 01 00 00 03 08 07 00 03 E8 00 00 "
                        "03 08 08 00 00 09 00 00",
                        "15 | 00 00"}}};
const Row kAddressGet{"address get", CALL(GetAccessoryModeAddress(&value)), {{"0B 5F | 06 01", "60 | 00 00 12 34"}}};
const Row kAddressSet{"address set", CALL(SetAccessoryModeAddress(0x1AB)), {{"0B 5D | 06 01 00 AB 00 00", "5E | 00"}}};
const Row kDsp{"dsp left",
               CALL(DspAudioExtToIhfLeft(5, 6, 2, 3)),
               {{"F3 1B | 00 01 00 02 00 10 01 0A 00 05 00 12 00 06 98 00 00 00", "1C | 00 00"}}};

// A layer write of one item and a layer read, for each method pair.
struct Item {
    const char* name;
    std::function<HRESULT(IAudioServer&, LONG)> set;
    std::function<HRESULT(IAudioServer&, LONG*)> get;
    const char* blockAndItem;
};

#define SETTER(METHOD) [](IAudioServer& it, LONG v) { return it.METHOD(v); }
#define GETTER(METHOD) [](IAudioServer& it, LONG* v) { return it.METHOD(v); }

const Item kItems[] = {
    {"analog in gain", SETTER(SetAnalogInGainAbsValue), GETTER(GetAnalogInGainAbsValue), "00 01"},
    {"analog out level", SETTER(SetAnalogOutVolumeLevel), GETTER(GetAnalogOutVolumeLevel), "01 00"},
    {"analog out abs", SETTER(SetAnalogOutVolumeAbsValue), GETTER(GetAnalogOutVolumeAbsValue), "01 01"},
    {"analog out balance", SETTER(SetAnalogOutVolumeBalance), GETTER(GetAnalogOutVolumeBalance), "01 02"},
    {"tone 3 frequency", [](IAudioServer& it, LONG v) { return it.SetToneFrequency(3, v); },
     [](IAudioServer& it, LONG* v) { return it.GetToneFrequency(3, v); }, "04 0A"},
    {"tone 1 volume", [](IAudioServer& it, LONG v) { return it.SetToneVolumeLevel(1, v); },
     [](IAudioServer& it, LONG* v) { return it.GetToneVolumeLevel(1, v); }, "04 05"},
    {"tone 0 switch", nullptr, [](IAudioServer& it, LONG* v) { return it.GetToneSwitch(0, v); }, "04 00"},
    {"up link", SETTER(SetMixerUpLinkInSelect), GETTER(GetMixerUpLinkInSelect), "05 01"},
    {"down link", SETTER(SetMixerDownLinkOutSelect), GETTER(GetMixerDownLinkOutSelect), "05 09"},
    {"tone out", SETTER(SetMixerToneOutSelect), GETTER(GetMixerToneOutSelect), "05 05"},
    {"accessory", SETTER(SetModeAccessory), GETTER(GetModeAccessory), "06 01"},
};

TEST(AudioServer, HasItsInterface)
{
    ExpectInterface(
        L"IAudioServer", L"{4BEE61F6-0627-4C58-B836-4956E3AFAD3E}",
        "AudioRegisterIn AudioRegisterOut AudioTestStart AudioTestStop RESERVED_SetAnalogInGainLevel "
        "RESERVED_GetAnalogInGainLevel SetAnalogInGainAbsValue GetAnalogInGainAbsValue SetAnalogOutVolumeLevel "
        "GetAnalogOutVolumeLevel SetAnalogOutVolumeAbsValue GetAnalogOutVolumeAbsValue SetAnalogOutVolumeBalance "
        "GetAnalogOutVolumeBalance RESERVED_GetDtmfSwitch RESERVED_SetDtmfSwitch RESERVED_GetDtmfDigit "
        "RESERVED_SetDtmfDigit RESERVED_GetDtmfVolumeLevel RESERVED_SetDtmfVolumeLevel GetToneSwitch SetToneSwitch "
        "GetToneFrequency SetToneFrequency GetToneVolumeLevel SetToneVolumeLevel RESERVED_GetToneSequenceType "
        "RESERVED_SetToneSequenceType SetMixerUpLinkInSelect GetMixerUpLinkInSelect SetMixerDownLinkOutSelect "
        "GetMixerDownLinkOutSelect RESERVED_SetMixerDtmfOutSelect RESERVED_GetMixerDtmfOutSelect "
        "RESERVED_GetMixerModeOut RESERVED_SetMixerModeOut RESERVED_GetMixerQuality RESERVED_SetMixerQuality "
        "RESERVED_SetMixerAppInSelect RESERVED_GetMixerAppInSelect RESERVED_SetMixerAppUpLinkSelect "
        "RESERVED_GetMixerAppUpLinkSelect RESERVED_SetMixerAppRecSelect RESERVED_GetMixerAppRecSelect "
        "SetMixerToneOutSelect GetMixerToneOutSelect RESERVED_GetModeAnalogDigital RESERVED_SetModeAnalogDigital "
        "GetModeAccessory SetModeAccessory GetAccessoryModeAddress SetAccessoryModeAddress DspAudioExtToIhfLeft "
        "DspAudioExtToIhfRight DspAudioExtToIhf");
}

TEST(AudioServer, SendsEachRequest)
{
    server.Run({kRegisterIn, kRegisterOut, kTestStart, kTestStop, kRoute, kRouteStop, kGainSet, kGainGet, kToneSwitch,
                kAddressGet, kAddressSet, kDsp});
    server.Run({
        {"test with the low 16 bits", CALL(AudioTestStart(5, 0x10001, 7)), {{"0B 1C | 05 00 00 01 00 07", "1D | 00"}}},
        {"route without arguments", CALL(AudioTestStart(0x10002, 1, 2)), {{"58 05 | 48 01 00 00 00 00", "06 | 00"}}},
        {"dsp right",
         CALL(DspAudioExtToIhfRight(-1, 0x10002, 0x1F, 7)),
         {{"F3 1B | 00 01 00 02 00 10 01 0A FF FF 00 13 00 02 F8 00 00 00", "1C | 00 00"}}},
        {"dsp",
         CALL(DspAudioExtToIhf(1, 2, 0, 1)),
         {{"F3 1B | 00 01 00 02 00 10 01 0A 00 01 00 11 00 02 08 00 00 00", "1C | 00 00"}}},
    });
    for (const Item& item : kItems) {
        const std::string read = std::string("0B 11 | ") + item.blockAndItem;
        server.Run({{std::string(item.name) + " get",
                     [&](IAudioServer& it) { return item.get(it, &value); },
                     {{read, "12 | 00 00 00 00 00 00 00 01"}}}});
        if (item.set)
            server.Run({{std::string(item.name) + " set",
                         [&](IAudioServer& it) { return item.set(it, 0x1FFFF); },
                         {{std::string("0B 14 | 00 ") + std::string(item.blockAndItem).substr(0, 2) +
                               " 00 00 00 01 03 08 " + std::string(item.blockAndItem).substr(3) + " 00 FF FF 00 00",
                           "15 | 00 00"}}}});
    }
}

TEST(AudioServer, ReservedSlotsDoNothing)
{
    server.Run({
        {"set", CALL(RESERVED_SetMixerQuality(1)), {}, Fails(0x84161700)},
        {"get", CALL(RESERVED_GetModeAnalogDigital(&value)), {}, Fails(0x84161700)},
        {"get with null", CALL(RESERVED_GetDtmfSwitch(nullptr)), {}, Fails(0x84161700)},
    });
}

TEST(AudioServer, RefusesArgumentsBeforeSending)
{
    server.Run({
        {"test 3", CALL(AudioTestStart(3, 0, 0)), {}, Fails(0x84161715)},
        {"stop test 0", CALL(AudioTestStop(0)), {}, Fails(0x84161715)},
        {"test 16, first too large", CALL(AudioTestStart(16, 0x10000, 0)), {}, Fails(0x84161702)},
        {"test 16, second negative", CALL(AudioTestStart(16, 0, -1)), {}, Fails(0x84161702)},
        {"tone 4", CALL(GetToneFrequency(4, &value)), {}, Fails(0x84161702)},
        {"tone -1", CALL(SetToneVolumeLevel(-1, 0)), {}, Fails(0x84161702)},
        {"switch of tone 4", CALL(SetToneSwitch(4, 1)), {}, FailsSilently(0x84161702)},
        {"switch of tone -1", CALL(SetToneSwitch(-1, 1)), {}, FailsSilently(0x84161702)},
        {"null value", CALL(GetMixerToneOutSelect(nullptr)), {}, Fails(E_POINTER)},
        {"null tone value", CALL(GetToneSwitch(0, nullptr)), {}, Fails(E_POINTER)},
        {"null address", CALL(GetAccessoryModeAddress(nullptr)), {}, Fails(E_POINTER)},
    });
}

TEST(AudioServer, MapsStatusesAndBadReplies)
{
    const std::map<int, unsigned long> testReasons{{0, 0x84161705},  {6, 0x84161704},  {7, 0x84161703},
                                                   {16, 0x84161716}, {17, 0x84161717}, {18, 0x84161718}};
    server.RunStatuses({"start refused", kTestStart.call, {{"0B 1C | 10 00 FF FF 00 00", "1E | 00 00"}}}, 11,
                       testReasons, 0x84161706);
    server.RunStatuses({"stop refused", kTestStop.call, {{"0B 1F | 22 00", "21 | 00 00"}}}, 11, testReasons,
                       0x84161706);
    const std::map<int, unsigned long> layerReasons{{0, 0x84161708}, {1, 0x84161707}, {2, 0x84161709}, {3, 0x8416170A},
                                                    {4, 0x8416170B}, {5, 0x8416170C}, {6, 0x84161704}, {7, 0x8416170D}};
    server.RunStatuses(
        {"layer write refused", kGainSet.call, {{"0B 14 | 00 00 00 00 00 01 03 08 01 00 00 07 00 00", "16 | 00 00"}}},
        11, layerReasons, 0x84161706);
    server.RunStatuses(kGainSet, 11, {{1, 0x8416170E}}, 0x8416170F);
    server.RunStatuses({"layer read refused", kGainGet.call, {{"0B 11 | 00 01", "13 | 00 00 00"}}}, 12, layerReasons,
                       0x84161706, Fails);
    server.RunStatuses({"register in refused", kRegisterIn.call, {{"0B 00 | 07 00", "02 | 00"}}}, 10,
                       {{0, 0x84161708}, {1, 0x84161707}}, 0x84161706);
    server.RunStatuses({"register out refused", kRegisterOut.call, {{"0B 04 | 00 00", "06 | 00"}}}, 10,
                       {{0, 0x84161706}, {2, 0x84161709}}, 0x84161706);
    server.RunStatuses(kRoute, 10, {{0x40, 0x84161712}, {0x43, 0x84161711}, {0x44, 0x84161702}, {0x45, 0x84161701}},
                       0x84161706);
    const std::map<int, unsigned long> accessory{{1, 0x84161712}, {2, 0x8416170A}, {3, 0x8416170B}, {4, 0x84161702}};
    server.RunStatuses(kAddressGet, 10, accessory, 0x84161706, Fails);
    server.RunStatuses(kAddressSet, 10, accessory, 0x84161706, Fails);

    server.RunBadReplies({kRegisterIn, kRegisterOut, kRoute, kGainSet, kToneSwitch, kDsp}, FailsWithFrames(0x84161706));
    // A get method reports a failed read once more, without the frames.
    server.Run({
        {"read answered otherwise", kGainGet.call, {{"0B 11 | 00 01", "EE | 00 00"}}, Fails(0x84161706)},
        {"read not authenticated", kGainGet.call, {{"0B 11 | 00 01", "F0 | 17 00"}}, Fails(0x8403002E)},
        {"read unanswered", kGainGet.call, {{"0B 11 | 00 01"}}, Fails(Sim::kTimedOut)},
    });
    server.RunBadReplies({kAddressGet, kAddressSet}, Fails(0x84161706));

    const char* gain = "0B 14 | 00 00 00 00 00 01 03 08 01 00 00 07 00 00";
    server.Run({
        {"layer write with byte 14 set", kGainSet.call, {{gain, "15 | 00 00 00 00 01"}}, FailsWithFrames(0x84161710)},
        {"layer write answered in common", kGainSet.call, {{gain, "F0 | 01"}}, FailsWithFrames(0x84161706)},
        {"dsp refused",
         kDsp.call,
         {{"F3 1B | 00 01 00 02 00 10 01 0A 00 05 00 12 00 06 98 00 00 00", "1C | 00 01"}},
         FailsWithFrames(0x84161712)},
        {"gain above 15", kGainGet.call, {{"0B 11 | 00 01", "12 | 00 00 00 00 00 00 00 10"}}, Fails(0x84161713)},
        {"a test starts on any other reply", kTestStart.call, {{"0B 1C | 10 00 FF FF 00 00", "F0 | 02"}}},
    });
    for (const char* reply : {"F0 | 01 00", "F0 | 14 00"})
        server.Run(
            {{"start not served", kTestStart.call, {{"0B 1C | 10 00 FF FF 00 00", reply}}, FailsWithFrames(0x84161706)},
             {"stop not served", kTestStop.call, {{"0B 1F | 22 00", reply}}, FailsWithFrames(0x84161706)}});
}

TEST(AudioServer, TracesItsSteps)
{
    const char* gain = "0B 14 | 00 00 00 00 00 01 03 08 01 00 00 07 00 00";
    const std::vector<std::pair<Row, std::vector<std::string>>> rows{
        {kRoute, {"AudioTestStart", "SendAndWaitSosRoute"}},
        {kTestStop, {"AudioTestStop"}},
        {kGainSet, {"SetAnalogInGainAbsValue", "AudioLayerSubstitute"}},
        {{"layer write refused", kGainSet.call, {{gain, "16 | 00 06"}}, FailsWithFrames(0x84161704)},
         {"SetAnalogInGainAbsValue", "AudioLayerSubstitute", "CheckErrorCode"}},
        {{"volume level",
          CALL(SetAnalogOutVolumeLevel(1)),
          {{"0B 14 | 00 01 00 00 00 01 03 08 00 00 00 01 00 00", "15 | 00 00"}}},
         {"AudioLayerSubstitute"}},
        {kToneSwitch, {"AudioLayerToneSubstitute"}},
        {{"tone frequency",
          CALL(SetToneFrequency(0, 5)),
          {{"0B 14 | 00 04 00 00 00 01 03 08 01 00 00 05 00 00", "15 | 00 00"}}},
         {"SetToneFrequency", "AudioLayerSubstitute"}},
        // The layer read opens no scope of its own.
        {kGainGet, {"GetAnalogInGainAbsValue"}},
        {{"layer read refused", kGainGet.call, {{"0B 11 | 00 01", "13 | 00 00 02"}}, Fails(0x84161709)},
         {"GetAnalogInGainAbsValue", "CheckErrorCode"}},
        {kAddressSet, {"SetAccessoryModeAddress"}},
        {kDsp, {"DspAudioExtToIhfLeft", "SendAndWaitDspMessage"}},
        {{"reserved", CALL(RESERVED_GetMixerAppRecSelect(&value)), {}, Fails(0x84161700)},
         {"RESERVED_GetMixerAppRecSelect"}},
    };
    for (const auto& [row, names] : rows) {
        SCOPED_TRACE(row.name);
        Station station;
        const auto feature = station.Create<AudioServer, IAudioServer>();
        station.phone.Expect(row.dialogue);
        station.log.records.clear();
        ExpectOutcome(row.call(*feature), row.outcome);
        std::vector<std::string> expected;
        for (const std::string& name : names)
            expected.push_back("CAudioServer::" + name);
        EXPECT_EQ(station.log.Traces(), expected);
    }
}

TEST(AudioServer, ReturnsValuesAndKeepsTheHandle)
{
    Station station;
    const auto feature = station.Create<AudioServer, IAudioServer>();
    station.phone.Expect({kRegisterIn.dialogue[0],
                          {"0B 14 | 2A 06 00 00 00 01 03 08 01 00 00 02 00 00", "15 | 00 00"},
                          {"0B 04 | 2A 00", "05 | 00"},
                          {"0B 14 | 2A 06 00 00 00 01 03 08 01 00 00 02 00 00", "15 | 00 00"}});
    EXPECT_OK(feature->AudioRegisterIn());
    EXPECT_OK(feature->SetModeAccessory(2));
    EXPECT_OK(feature->AudioRegisterOut());
    EXPECT_OK(feature->SetModeAccessory(2));

    station.phone.Expect({{"0B 11 | 05 05", "12 | 00 00 00 00 00 00 FF FE"}, kAddressGet.dialogue[0]});
    EXPECT_EQ(Get(feature, &IAudioServer::GetMixerToneOutSelect), 0xFFFE);
    EXPECT_EQ(Get(feature, &IAudioServer::GetAccessoryModeAddress), 0x1234);

    value = 77;
    station.phone.Expect({{"0B 11 | 00 01", "12 | 00 00 00 00 00 00 00 10"}});
    ExpectOutcome(feature->GetAnalogInGainAbsValue(&value), Fails(0x84161713));
    EXPECT_EQ(value, 77);
}

} // namespace

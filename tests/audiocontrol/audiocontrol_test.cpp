/*
 * Exercises the audio control COM interfaces against a simulated phone that is given the requests
 * to expect and the replies to send. A row joins a name, a call on the newest interface, that
 * dialogue and, where it is not success, the expected outcome; the rows near the top are reused by
 * the tests of statuses, bad replies and traces. Tests that look at returned objects build a
 * Station themselves, and there the phone must be told its dialogue before the call that uses it.
 * A request is written with its resource and message id before the bar, a reply with its message
 * id alone.
 */
#include "support/cases.h"

namespace {

using Row = Case<IAudioControl13>;
const Cases<AudioControl, IAudioControl13> audio;
// Changes the product configuration of the simulated host for its rows, so RunMicPowerLevelsTest
// talks to resource 0x58 with message 0x84 instead of resource 0x40 with 0x61.
const Cases<AudioControl, IAudioControl13> onApe{[](Sim::Host& host) {
    host.product.configuration[L"/ProductConfiguration/AudioControlConfiguration/MicPowerLevelTestServer"] = L"APE";
}};

constexpr const wchar_t* kQmxServer = L"/ProductConfiguration/AudioControlConfiguration/QmxServer";

// The answer to an accepted 0B 14 request. The second byte is the status;
// MapsStatusesAndBadReplies shows that 1 and 2 there are failures.
const char* const kLayerOk = "15 | 00 00";
// The 14 bytes that end the tone requests, the same for start and stop; what varies stands before
// them.
const char* const kToneTail = "00 00 00 00 00 00 00 00 FF 0A FF 00 00 0A";

// A row's call that needs an object made by the feature first.
template <class Body>
auto WithTones(Body body)
{
    // Captures body by copy, because the row keeps the returned function long after WithTones has
    // returned.
    return [body](IAudioControl13& it) {
        CComPtr<IMixerOutTones> tones;
        // A failure to create ends the row with that code, so body does not get a null object.
        if (const HRESULT hr = it.CreateMixerOutTones(tones.Put()); FAILED(hr))
            return hr;
        // What AddTone and Clear return is not checked here; their effect shows in the value that
        // SelectMixerOutTones sends.
        body(*tones);
        return it.SelectMixerOutTones(tones.Get());
    };
}

// Returns the result of the measurement alone. Failures while the collection is built are reported
// by EXPECT_OK but do not stop the call. The default parameter 7 is the 00 07 that ends the
// expected request.
HRESULT MeasureChannels(IAudioControl13& it, std::initializer_list<LONG> numbers, LONG parameter = 7)
{
    CComPtr<IMicChannels> channels;
    EXPECT_OK(it.CreateMicChannels(channels.Put()));
    for (const LONG number : numbers)
        EXPECT_OK(channels->Add(number));
    CComPtr<IMicChannelPowerLevels> levels;
    return it.MeasureMicChannelPowerLevels(channels.Get(), parameter, levels.Put());
}

// A SAFEARRAY of longs, freed at the end of the statement that made it.
struct LongArray {
    // The lower bound can be chosen to check that coefficients are read from the array's own first
    // index and not from 0. An empty vector still gives a real array, of no elements, which is not
    // the same as a null pointer.
    explicit LongArray(std::vector<LONG> values, LONG lower = 0)
    {
        SAFEARRAYBOUND bound{static_cast<ULONG>(values.size()), lower};
        array = SafeArrayCreate(VT_I4, 1, &bound);
        for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
            // SafeArrayPutElement counts from the array's lower bound: with lower 5, the first
            // value goes to index 5.
            LONG index = lower + i;
            SafeArrayPutElement(array, &index, &values[static_cast<std::size_t>(i)]);
        }
    }
    ~LongArray() { SafeArrayDestroy(array); }
    SAFEARRAY* array;
};

// Somewhere to put a result, so that the row with null channels can fail for no reason but the
// null channels.
IMicChannelPowerLevels* noLevels;

// Calls a method that hands out an object, and drops it.
template <class Out>
auto Creating(HRESULT (STDMETHODCALLTYPE IAudioControl13::*method)(Out**))
{
    // Out is deduced from the method's signature, so the pointer has the right type without the
    // row naming it. The object is released on return; rows made this way check the result code
    // and the frames, not the values.
    return [method](IAudioControl13& it) {
        CComPtr<Out> out;
        return (it.*method)(out.Put());
    };
}

// The 2A in the reply is the handle that later requests have to carry, as ReturnsValues shows.
// Rows run without registering first have 00 in that place.
const Row kRegisterIn{"register in", CALL(RegisterInToAudioServer()), {{"0B 00 | 07 00", "01 | 2A"}}};
const Row kRegisterOut{"register out", CALL(RegisterOutFromAudioServer()), {{"0B 04 | 00 00", "05 | 00"}}};
// Test 5 takes any number and sends its low 16 bits: 0x10001 goes out as 00 01. Test 16, by
// contrast, refuses what does not fit.
const Row kTestStart{"test start", CALL(StartAudioTest(5, 0x10001, 7)), {{"0B 1C | 05 00 00 01 00 07", "1D | 00"}}};
const Row kTestStop{"test stop", CALL(StopAudioTest(128)), {{"0B 1F | 80 00", "20 | 00"}}};
// Ids from 0x10001 to 0x10011 are routes, sent to resource 0x58 as the id less 0x10001: 0x10003
// gives 02. The two arguments follow as 16-bit words.
const Row kRoute{"route", CALL(StartAudioTest(0x10003, 1, 2)), {{"58 05 | 48 02 00 01 00 02", "06 | 00"}}};
// Stopping has the same message id and index as starting, but 49 in place of 48, and zeros for the
// arguments.
const Row kRouteStop{"route stop", CALL(StopAudioTest(0x10003)), {{"58 05 | 49 02 00 00 00 00", "06 | 00"}}};
// Three blocks of 8 bytes follow the count 03. Their item numbers are three times the first
// argument plus 0, 1 and 2, here 3, 4 and 5, and carry the switch, the frequency (1000 is 03 E8)
// and the volume.
const Row kToneSettings{"tone settings",
                        CALL(SetAudioToneSettings(1, 1, 1000, 9)),
                        {{"0B 14 | 00 04 00 00 00 03 03 08 03 00 00 01 00 00 03 08 04 00 03 E8 00 00 "
                          "03 08 05 00 00 09 00 00",
                          kLayerOk}}};
// Item 0F carries the low 8 bits of the argument: 0x107 becomes 07.
const Row kTransmitter{"transmitter",
                       CALL(SelectMixerOutTransmitter(0x107)),
                       {{"0B 14 | 00 05 00 00 00 01 03 08 0F 00 00 07 00 00", kLayerOk}}};
// The volume keeps 16 bits where the transmitter keeps 8: 0x12345 becomes 23 45.
const Row kVolume{"volume",
                  CALL(SetAnalogAbsoluteVolumeOut(0x12345)),
                  {{"0B 14 | 00 01 00 00 00 01 03 08 01 00 23 45 00 00", kLayerOk}}};
const Row kAccessory{
    "accessory", CALL(SetAccessoryMode(0x104)), {{"0B 14 | 00 06 00 00 00 01 03 08 01 00 00 04 00 00", kLayerOk}}};
// The reply repeats the state. When 6C brings 00 after a request for 01, the call fails, as a
// later row checks.
const Row kEanc{"eanc on", CALL(EnableEanc(VARIANT_TRUE)), {{"0B 6B | 01 00", "6C | 01"}}};
// Two signed 32-bit levels, high byte first: 5 and -2. ReturnsValues reads them back.
const Row kEancLevels{
    "eanc levels", Creating(&IAudioControl13::ReadEancMicLevelDatas), {{"0B 6F |", "70 | 00 00 00 05 FF FF FF FE"}}};
// The channels go out as a mask with bit n-1 for channel n, so channel 2 is 00 02, and channels 1
// and 2 together are 00 03.
const Row kMeasure{"measure",
                   [](IAudioControl13& it) { return MeasureChannels(it, {2}); },
                   {{"F3 0D | 00 E8 00 02 00 07", "0E | 00 E9 00 00 00 0A FF FF FF FE"}}};
// The reply holds a status, a count of sub-blocks and one sub-block 2D with eight 16-bit levels,
// numbered 1 to 8 so that a swapped pair would show.
const Row kApeTest{"APE power levels",
                   Creating(&IAudioControl13::RunMicPowerLevelsTest),
                   {{"40 61 | 01 00", "62 | 00 01 2D 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 00"}}};
// Creating the command asks for the server version first; executing it then sends F3 1B. The empty
// command has a block count of 00 00.
const Row kCommand{"command",
                   [](IAudioControl13& it) {
                       CComPtr<IAudioControlCommand8> command;
                       EXPECT_OK(it.CreateAudioControlCommand(command.Put()));
                       return it.ExecuteAudioControlCommand(command.Get());
                   },
                   {{"F3 F0 | 12 00", "F0 | 13 06 00"}, {"F3 1B | 00 00", "1C | 00 00"}}};

TEST(AudioControl, HasItsInterfaces)
{
    // Methods are listed in slot order, since COM callers reach them by position. Moving one
    // within a published interface would make existing callers run another method.
    const std::string tests = "RegisterInToAudioServer RegisterOutFromAudioServer StartAudioTest StopAudioTest ";
    const std::string first = tests + "CreateAudioControlCommand ExecuteAudioControlCommand";
    ExpectInterface(L"IAudioControl", L"{E614EECB-520E-4F72-B072-C3418266AC68}", first);
    ExpectInterface(L"IAudioControl2", L"{7529153F-4EA9-4C50-830A-7504B9274C67}",
                    first + " SetAudioToneSettings SelectMixerOutTransmitter");
    ExpectInterface(L"IAudioControl3", L"{CC7DF5EA-D950-4B48-9F7F-D3F075B41250}",
                    first + " SetAudioToneSettings SelectMixerOutTransmitter CreateMixerOutTones SelectMixerOutTones");

    // Version 4 is not version 3 with methods added: ExecuteAudioControlCommand moves behind the
    // tone and mixer methods. From here on, new methods go to the end, which is why each list can
    // be built from the one before.
    const std::string v4 = tests +
                           "CreateAudioControlCommand SetAudioToneSettings SelectMixerOutTransmitter "
                           "CreateMixerOutTones SelectMixerOutTones ExecuteAudioControlCommand StopAudioControlCommand";
    const std::string v5 = v4 + " SetAnalogAbsoluteVolumeOut";
    const std::string v6 = v5 + " SetMixerAudioLink";
    const std::string v7 = v6 + " EnableEanc";
    const std::string v8 = v7 + " StartToneGeneration StopToneGeneration";
    const std::string v9 = v8 + " ReadEancMicLevelDatas";
    const std::string v10 = v9 + " TuneMicEqFilterData48kHz CreateMicChannels MeasureMicChannelPowerLevels";
    ExpectInterface(L"IAudioControl4", L"{FDA511AC-ED67-4353-92B5-3648CD61A0EF}", v4);
    ExpectInterface(L"IAudioControl5", L"{8C31F73E-4C93-4CE0-B7F1-BC46A862A278}", v5);
    ExpectInterface(L"IAudioControl6", L"{93FA6A07-CBD0-4101-BE09-EA97A9B8FBD2}", v6);
    ExpectInterface(L"IAudioControl7", L"{EDD9B1E9-DBC6-48AC-84CC-550CBF9ABAF0}", v7);
    ExpectInterface(L"IAudioControl8", L"{FABA8740-10CE-4CC1-BBB5-BE932D6E3077}", v8);
    ExpectInterface(L"IAudioControl9", L"{D207B796-0D12-4AAC-9BC1-FF54694F9243}", v9);
    // Versions 10 and 11 have the same methods and differ in their interface id alone.
    ExpectInterface(L"IAudioControl10", L"{C498E722-DE7A-4A57-800A-8B8D9FFA89D5}", v10);
    ExpectInterface(L"IAudioControl11", L"{E541AD02-3ECA-4023-A2E2-46D397B130AF}", v10);
    ExpectInterface(L"IAudioControl12", L"{08AE2CDB-1ECF-4507-A764-8E3C1B6B8D47}", v10 + " SetAccessoryMode");
    ExpectInterface(L"IAudioControl13", L"{FCA6CE4A-47F4-4EB6-B01B-27B57158E494}",
                    v10 + " SetAccessoryMode RunMicPowerLevelsTest");

    ExpectInterface(L"IMixerOutTones", L"{DB871408-E436-4DE9-81E0-1FEC370B0B43}", "AddTone Clear");
    ExpectInterface(L"IEancMicLevelDatas", L"{70B0A323-2896-4695-B86A-A0E72BEBBC7D}",
                    "get_Mic1LevelData get_Mic2LevelData");
    ExpectInterface(L"IMicChannels", L"{9F8AE936-C015-404A-87BB-88BDE675618F}",
                    "get_Count get_Item get__NewEnum Add Clear");
    ExpectInterface(L"IMicChannelPowerLevels", L"{94C91621-528F-4200-8AE2-765BF68401AF}",
                    "get_Count get_Channel get_PowerLevel");
    ExpectInterface(L"IMicPowerLevelsTestResults", L"{E6DC0C5C-6746-482D-9FB0-5C27A50B7B6D}",
                    "get_AvgHighLevelMonoLeft get_AvgLowLevelMonoLeft get_MinLevelLeft get_MaxLevelLeft "
                    "get_AvgHighLevelMonoRight get_AvgLowLevelMonoRight get_MinLevelRight get_MaxLevelRight");
}

TEST(AudioControl, OldAndNewOrdersReachTheSameMethods)
{
    // Slot 12 is ExecuteAudioControlCommand in IAudioControl3 and SetAudioToneSettings in IAudioControl4.
    Station station;
    // IUnknown and IDispatch take slots 0 to 6, so the first method is slot 7 and the sixth is
    // slot 12. The object is asked for the old interface first, to call through its older order.
    const auto feature = station.Create<AudioControl, IAudioControl3>();
    station.phone.Expect({{"F3 F0 | 12 00", "F0 | 13 06 00"}, {"F3 1B | 00 00", "1C | 00 00"}});
    CComPtr<IAudioControlCommand> command;
    ASSERT_OK(feature->CreateAudioControlCommand(command.Put()));
    EXPECT_OK(feature->ExecuteAudioControlCommand(command.Get()));

    const auto newer = Station::As<IAudioControl4>(feature);
    // No version query is expected, because the command made above through version 3 is passed to
    // version 4 as it is.
    station.phone.Expect(
        {{"0B 14 | 00 05 00 00 00 01 03 08 0F 00 00 03 00 00", kLayerOk}, {"F3 1B | 00 00", "1C | 00 00"}});
    EXPECT_OK(newer->SelectMixerOutTransmitter(3));
    EXPECT_OK(newer->ExecuteAudioControlCommand(command.Get()));

    // Back to the old interface on the same object, where SelectMixerOutTransmitter sits in
    // another slot than in version 4 and must still send the same request.
    const auto third = Station::As<IAudioControl3>(feature);
    station.phone.Expect({{"0B 14 | 00 05 00 00 00 01 03 08 0F 00 00 04 00 00", kLayerOk}});
    EXPECT_OK(third->SelectMixerOutTransmitter(4));

    // Each version hands out its own command interface.
    CComPtr<IAudioControlCommand5> fifth;
    // Nothing is scripted for the phone: the server version learnt at the first creation is used
    // again.
    ASSERT_OK(Station::As<IAudioControl6>(feature)->CreateAudioControlCommand(fifth.Put()));
    EXPECT_TRUE(Query<IAudioControlCommand>(fifth));
}

TEST(AudioControl, SendsEachRequest)
{
    // These shared rows must succeed as they stand, since other tests change their replies and
    // expect failures.
    audio.Run({kRegisterIn, kRegisterOut, kTestStart, kTestStop, kRoute, kRouteStop, kToneSettings, kTransmitter,
               kVolume, kAccessory, kEanc, kEancLevels, kMeasure, kApeTest, kCommand});
    // Rows at the edges of what is accepted. A tone frequency goes out in quarters: 1000.0 is
    // 4000, or 0F A0, and 16383.9 is cut to FF FF. Routes 0x10001, 0x10002 and 0x10011 send zeros
    // for their arguments, while 0x1000F sends the low 16 bits. In the mixer link, 255 leaves an
    // item out, and the third argument goes out before the second.
    audio.Run({
        {"test 16 takes words", CALL(StartAudioTest(16, 0xFFFF, 0xFFFF)), {{"0B 1C | 10 00 FF FF FF FF", "1D | 00"}}},
        {"route without arguments", CALL(StartAudioTest(0x10002, 1, 2)), {{"58 05 | 48 01 00 00 00 00", "06 | 00"}}},
        {"last route", CALL(StartAudioTest(0x10011, 5, 6)), {{"58 05 | 48 10 00 00 00 00", "06 | 00"}}},
        {"first route", CALL(StartAudioTest(0x10001, 5, 6)), {{"58 05 | 48 00 00 00 00 00", "06 | 00"}}},
        {"route 0x1000F carries",
         CALL(StartAudioTest(0x1000F, -1, 0x10002)),
         {{"58 05 | 48 0E FF FF 00 02", "06 | 00"}}},
        {"tone start",
         CALL(StartToneGeneration(1000.0, 1, 0, 0x10005)),
         {{std::string("F3 00 | 00 E5 00 05 0F A0 ") + kToneTail}}},
        {"tone flags",
         CALL(StartToneGeneration(16383.9, 0xFF, 1, 0)),
         {{std::string("F3 00 | 00 FF 00 00 FF FF ") + kToneTail}}},
        {"tone stop", CALL(StopToneGeneration()), {{std::string("F3 00 | 00 E0 00 00 00 00 ") + kToneTail}}},
        {"tone switch keeps 8 bits",
         CALL(SetAudioToneSettings(0, 0x1FF, 500, 3)),
         {{"0B 14 | 00 04 00 00 00 03 03 08 00 00 00 FF 00 00 03 08 01 00 01 F4 00 00 03 08 02 00 00 03 00 00",
           kLayerOk}}},
        {"tone items wrap at 256",
         CALL(SetAudioToneSettings(86, 0, 0, 0)),
         {{"0B 14 | 00 04 00 00 00 03 03 08 02 00 00 00 00 00 03 08 03 00 00 00 00 00 03 08 04 00 00 00 00 00",
           kLayerOk}}},
        {"mixer link without 6 and 0",
         CALL(SetMixerAudioLink(2, 255, 3, 255)),
         {{"0B 14 | 00 05 00 00 00 02 03 08 09 00 00 02 00 00 03 08 01 00 00 03 00 00", kLayerOk}}},
        {"mixer link of four",
         CALL(SetMixerAudioLink(2, 4, 3, 5)),
         {{"0B 14 | 00 05 00 00 00 04 03 08 09 00 00 02 00 00 03 08 01 00 00 03 00 00 03 08 06 00 00 04 00 00 "
           "03 08 00 00 00 05 00 00",
           kLayerOk}}},
        {"mixer tones",
         WithTones([](IMixerOutTones& tones) {
             // Tones combine as bits: 1, 4 and 1 again give 05, not 06, so adding a tone twice
             // changes nothing.
             tones.AddTone(1);
             tones.AddTone(4);
             tones.AddTone(1);
         }),
         {{"0B 14 | 00 05 00 00 00 01 03 08 05 00 00 05 00 00", kLayerOk}}},
        {"mixer tones keep 8 bits, and clear",
         WithTones([](IMixerOutTones& tones) {
             // Cleared again before sending, so none of its bits may show in the 02 expected
             // below, which is the low 8 bits of 0x102.
             tones.AddTone(0x7F);
             tones.Clear();
             tones.AddTone(0x102);
         }),
         {{"0B 14 | 00 05 00 00 00 01 03 08 05 00 00 02 00 00", kLayerOk}}},
        {"eanc off unless VARIANT_TRUE", CALL(EnableEanc(1)), {{"0B 6B | 00 00", "6C | 00"}}},
        {"measure both",
         [](IAudioControl13& it) {
             // The order in which channels are added does not matter to the mask, 00 03; the
             // parameter keeps its low 16 bits, 23 45.
             return MeasureChannels(it, {2, 1}, 0x12345);
         },
         {{"F3 0D | 00 E8 00 03 23 45", "0E | 00 E9 00 00 00 01 00 00 00 02"}}},
        {"measure none",
         [](IAudioControl13& it) { return MeasureChannels(it, {}); },
         {{"F3 0D | 00 E8 00 00 00 07", "0E | 00 E9"}}},
        {"stop command",
         CALL(StopAudioControlCommand()),
         {{"F3 F0 | 12 00", "F0 | 13 06 00"},
          {"F3 1B | 00 03 00 08 00 08 00 00 00 00 00 04 00 08 00 00 00 00 00 01 00 08 00 00 00 00", "1C | 00 00"}}},
    });

    // The same call as kApeTest but another dialogue: the APE answers with sub-block 99 where the
    // other server uses 2D.
    onApe.Run({{"power levels on the APE",
                kApeTest.call,
                {{"58 84 | 01 00", "85 | 00 01 99 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 00"}}}});
}

TEST(AudioControl, RefusesArgumentsBeforeSending)
{
    // An empty dialogue means that nothing may reach the phone. Three codes are told apart:
    // 0x84161614 for a value out of range, 0x84161616 for a test id that does not exist and
    // 0x84161612 for a null pointer. Several rows sit one step past a limit: 0x10012 follows the
    // last route, volume 10 follows 9, and 16384.0 in quarters is 65536, one more than 16 bits
    // hold.
    audio.Run({
        {"test 16, first too large", CALL(StartAudioTest(16, 0x10000, 0)), {}, Fails(0x84161614)},
        {"test 16, second negative", CALL(StartAudioTest(16, 0, -1)), {}, Fails(0x84161614)},
        {"test 3", CALL(StartAudioTest(3, 0, 0)), {}, Fails(0x84161616)},
        {"test 0x10012", CALL(StartAudioTest(0x10012, 0, 0)), {}, Fails(0x84161616)},
        {"stop test 30", CALL(StopAudioTest(30)), {}, Fails(0x84161616)},
        {"frequency 16384", CALL(StartToneGeneration(16384.0, 0, 0, 0)), {}, Fails(0x84161614)},
        {"frequency -0.5", CALL(StartToneGeneration(-0.5, 0, 0, 0)), {}, Fails(0x84161614)},
        {"tone frequency", CALL(SetAudioToneSettings(0, 1, 0x10000, 9)), {}, Fails(0x84161614)},
        {"tone volume", CALL(SetAudioToneSettings(0, 1, 1000, 10)), {}, Fails(0x84161614)},
        {"null tones", CALL(SelectMixerOutTones(nullptr)), {}, Fails(0x84161612)},
        {"null out", CALL(CreateMixerOutTones(nullptr)), {}, Fails(0x84161612)},
        {"null command out",
         CALL(CreateAudioControlCommand(static_cast<IAudioControlCommand8**>(nullptr))),
         {},
         Fails(0x84161612)},
        {"null command",
         CALL(ExecuteAudioControlCommand(static_cast<IAudioControlCommand8*>(nullptr))),
         {},
         Fails(0x84161612)},
        {"null eanc out", CALL(ReadEancMicLevelDatas(nullptr)), {}, Fails(0x84161612)},
        {"null channels out", CALL(CreateMicChannels(nullptr)), {}, Fails(0x84161612)},
        {"null channels", CALL(MeasureMicChannelPowerLevels(nullptr, 0, &noLevels)), {}, Fails(0x84161612)},
        {"null results", CALL(RunMicPowerLevelsTest(nullptr)), {}, Fails(0x84161612)},
    });
}

// An object of the right interface that this DLL did not make.
class ForeignTones : public IMixerOutTones {
public:
    // Answers for the interfaces that a real tones object has, so a refusal cannot come from a
    // failed query for IMixerOutTones. It skips AddRef because the count is not kept.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IMixerOutTones) ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    // Fixed numbers in place of a count: nothing deletes the object, so references need no
    // tracking.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    // Succeeds, so that a refusal has to come from where the object was made and not from one of
    // its methods.
    STDMETHODIMP AddTone(LONG) override { return S_OK; }
    STDMETHODIMP Clear() override { return S_OK; }
};

TEST(AudioControl, RefusesObjectsItDidNotMake)
{
    // Static, so a pointer kept by the feature would not dangle, as Release does not control its
    // lifetime.
    static ForeignTones tones;
    audio.Run({{"foreign tones",
                [](IAudioControl13& it) { return it.SelectMixerOutTones(&tones); },
                {},
                Fails(E_INVALIDARG)}});

    // A command from one feature works on another; a command object of another kind does not.
    Station station;
    const auto feature = station.Create<AudioControl, IAudioControl13>();
    station.phone.Expect({{"F3 F0 | 12 00", "F0 | 13 06 00"}});
    CComPtr<IAudioControlCommand8> command;
    ASSERT_OK(feature->CreateAudioControlCommand(command.Put()));
    // Gives the command something to recognise: the other feature must send block 8 with the value
    // 1.
    EXPECT_OK(command->SetBlock8Value(1));
    // A second feature in the same station. Executing needs no version query, so its script holds
    // F3 1B alone.
    const auto other = station.Create<AudioControl, IAudioControl5>();
    station.phone.Expect({{"F3 1B | 00 01 00 08 00 08 00 01 00 00", "1C | 00 00"}});
    EXPECT_OK(other->ExecuteAudioControlCommand(Station::As<IAudioControlCommand>(command).Get()));
    // The later versions ask the object for the first command interface before they look behind it.
    ExpectOutcome(other->ExecuteAudioControlCommand(reinterpret_cast<IAudioControlCommand*>(&tones)),
                  Fails(E_INVALIDARG));
    // The cast passes the tones object off as a command. ForeignTones refuses the query for the
    // command interface, and its E_NOINTERFACE comes back unchanged.
    ExpectOutcome(feature->ExecuteAudioControlCommand(reinterpret_cast<IAudioControlCommand8*>(&tones)),
                  Fails(E_NOINTERFACE));
}

TEST(AudioControl, MapsStatusesAndBadReplies)
{
    // Reasons given in refusals, by their byte. A value missing here, such as 1, has to give the
    // general 0x84161605 named in the calls below.
    const std::map<int, unsigned long> audioReasons{
        {0, 0x84161604}, {2, 0x84161608}, {3, 0x84161609},  {4, 0x8416160A},  {5, 0x8416160B},
        {6, 0x84161603}, {7, 0x84161602}, {16, 0x84161618}, {17, 0x84161619}, {18, 0x8416161A}};
    // The number after the row is the offset of the status in the reply frame: 10 is the first
    // byte after the bar and 11 the second. Reply 1E in place of 1D marks the refusal.
    audio.RunStatuses({"start refused", kTestStart.call, {{"0B 1C | 05 00 00 01 00 07", "1E | 00 00"}}}, 11,
                      audioReasons, 0x84161605);
    audio.RunStatuses({"stop refused", kTestStop.call, {{"0B 1F | 80 00", "21 | 00 00"}}}, 11, audioReasons,
                      0x84161605);
    audio.RunStatuses(
        {"layer refused", kVolume.call, {{"0B 14 | 00 01 00 00 00 01 03 08 01 00 23 45 00 00", "16 | 00 00"}}}, 11,
        audioReasons, 0x84161605);
    // In the accepting reply 15 just 1 and 2 are failures, and other values count as success,
    // hence S_OK as the fallback.
    audio.RunStatuses(kVolume, 11, {{1, 0x8416160D}, {2, 0x84161615}}, S_OK);
    // Registering has reasons of its own in the first byte: 0 is 0x84161607 on the way in but
    // 0x84161605 on the way out, so the maps cannot be shared.
    audio.RunStatuses({"register in refused", kRegisterIn.call, {{"0B 00 | 07 00", "02 | 00"}}}, 10,
                      {{0, 0x84161607}, {1, 0x84161606}}, 0x84161605);
    audio.RunStatuses({"register out refused", kRegisterOut.call, {{"0B 04 | 00 00", "06 | 00"}}}, 10,
                      {{0, 0x84161605}, {2, 0x84161608}}, 0x84161605);
    // Starting and stopping a route read the status in the same way, so one map serves both.
    const std::map<int, unsigned long> routeStatuses{
        {0x40, 0x84161611}, {0x43, 0x8416160E}, {0x44, 0x84161601}, {0x45, 0x84161600}};
    audio.RunStatuses(kRoute, 10, routeStatuses, 0x84161605);
    audio.RunStatuses(kRouteStop, 10, routeStatuses, 0x84161605);
    audio.RunStatuses(kApeTest, 10, {{2, 0x84161601}, {0x40, 0x84161611}, {0x56, 0x84161624}, {0x5E, 0x84161625}},
                      0x84161605);

    // Grouped by the error that an unusable answer gives: 0x84161610 for these, 0x84161622 for the
    // microphone measurement and 0x84161605 for registering.
    audio.RunBadReplies({kRoute, kToneSettings, kCommand}, FailsWithFrames(0x84161610));
    audio.RunBadReplies({kMeasure}, FailsWithFrames(0x84161622));
    audio.RunBadReplies({kRegisterIn, kRegisterOut}, FailsWithFrames(0x84161605));
    audio.RunBadReplies({kEanc, kEancLevels, kApeTest}, FailsWithFrames(0x84161610), FailsWithFrames(0x84161610));

    // The first two rows show replies that are let through: a test start is not failed by F0 02,
    // nor a layer write by a response that ends before its status. The others pin down which error
    // a misleading reply gives. With two sub-blocks, a second one that begins with 99 fails even
    // though the first is good.
    audio.Run({
        {"a test starts on any other reply", kTestStart.call, {{"0B 1C | 05 00 00 01 00 07", "F0 | 02"}}},
        {"a layer write response without its status byte",
         kVolume.call,
         {{"0B 14 | 00 01 00 00 00 01 03 08 01 00 23 45 00 00", "15 | 00"}}},
        {"eanc not confirmed", kEanc.call, {{"0B 6B | 01 00", "6C | 00"}}, FailsWithFrames(0x84161617)},
        {"mic level of another function",
         kMeasure.call,
         {{"F3 0D | 00 E8 00 02 00 07", "0E | 00 E8 00 00 00 0A"}},
         FailsWithFrames(0x84161622)},
        {"mic level of another id",
         kMeasure.call,
         {{"F3 0D | 00 E8 00 02 00 07", "0F | 00 E9"}},
         FailsWithFrames(0x84161622)},
        {"command refused",
         kCommand.call,
         {kCommand.dialogue[0], {"F3 1B | 00 00", "1C | 00 01"}},
         FailsWithFrames(0x84161611)},
        {"command answered otherwise",
         kCommand.call,
         {kCommand.dialogue[0], {"F3 1B | 00 00", "1D | 00 00"}},
         FailsWithFrames(0x84161610)},
        {"no power levels", kApeTest.call, {{"40 61 | 01 00", "62 | 00 00"}}, Fails(0x84161626)},
        {"power levels of another sub-block",
         kApeTest.call,
         {{"40 61 | 01 00", "62 | 00 02 2D 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 00 99"}},
         FailsWithFrames(0x84161627)},
        {"power-level server not reached", kApeTest.call, {{"40 61 | 01 00", "F0 | 14"}}, FailsWithFrames(0x84161628)},
        {"power-level service not identified",
         kApeTest.call,
         {{"40 61 | 01 00", "F0 | 01"}},
         FailsWithFrames(0x84161628)},
    });

    // The reply stops right after the id of its sub-block. A refusing status has to decide the
    // result before the levels are read, or these rows would end in another error. The APE's
    // statuses differ too: 0x44 here gives what 0x5E gives on the other server.
    const Row ape{"APE", kApeTest.call, {{"58 84 | 01 00", "85 | 00 01 99"}}};
    onApe.RunStatuses(ape, 10, {{2, 0x84161601}, {4, 0x84161629}, {0x40, 0x84161611}, {0x44, 0x84161625}}, 0x84161605);
}

TEST(AudioControl, TestsNotServedAreFailures)
{
    // The phone's common answers that no server took the request.
    for (const char* reply : {"F0 | 01 00", "F0 | 14 00"}) {
        // Takes name and call from the shared rows and replaces the reply. These two answers must
        // fail even for a test start, which lets other unexpected replies pass.
        audio.Run(
            {{kTestStart.name, kTestStart.call, {{"0B 1C | 05 00 00 01 00 07", reply}}, FailsWithFrames(0x84161610)},
             {kTestStop.name, kTestStop.call, {{"0B 1F | 80 00", reply}}, FailsWithFrames(0x84161610)}});
    }
}

TEST(AudioControl, ReturnsValues)
{
    Station station;
    // One feature is kept through the whole test, because the handle from registering lives on
    // between its calls.
    const auto feature = station.Create<AudioControl, IAudioControl13>();

    // The handle of the last register-in goes with register-out and every layer write.
    station.phone.Expect({kRegisterIn.dialogue[0],
                          {"0B 14 | 2A 05 00 00 00 01 03 08 0F 00 00 01 00 00", kLayerOk},
                          {"0B 04 | 2A 00", "05 | 00"},
                          {"0B 14 | 2A 05 00 00 00 01 03 08 0F 00 00 01 00 00", kLayerOk}});
    EXPECT_OK(feature->RegisterInToAudioServer());
    EXPECT_OK(feature->SelectMixerOutTransmitter(1));
    // Registering out does not forget the handle: the transmitter request after it still carries
    // 2A.
    EXPECT_OK(feature->RegisterOutFromAudioServer());
    EXPECT_OK(feature->SelectMixerOutTransmitter(1));

    station.phone.Expect(kEancLevels.dialogue);
    CComPtr<IEancMicLevelDatas> eanc;
    ASSERT_OK(feature->ReadEancMicLevelDatas(eanc.Put()));
    EXPECT_EQ(Get(eanc, &IEancMicLevelDatas::get_Mic1LevelData), 5);
    // FF FF FF FE must come back as -2: these levels are signed.
    EXPECT_EQ(Get(eanc, &IEancMicLevelDatas::get_Mic2LevelData), -2);
    ExpectOutcome(eanc->get_Mic1LevelData(nullptr), Fails(0x84161612));

    // Two sub-blocks of the same kind: the values of the last one win, so none of the 9s of the
    // first may come back.
    station.phone.Expect({{"40 61 | 01 00", "62 | 00 02 2D 00 00 09 00 09 00 09 00 09 00 09 00 09 00 09 00 09 00 00 "
                                            "2D 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 FF FF 00 00"}});
    CComPtr<IMicPowerLevelsTestResults> results;
    ASSERT_OK(feature->RunMicPowerLevelsTest(results.Put()));
    using R = IMicPowerLevelsTestResults;
    EXPECT_EQ(Get(results, &R::get_AvgHighLevelMonoLeft), 1);
    EXPECT_EQ(Get(results, &R::get_AvgLowLevelMonoLeft), 2);
    EXPECT_EQ(Get(results, &R::get_MinLevelLeft), 3);
    EXPECT_EQ(Get(results, &R::get_MaxLevelLeft), 4);
    EXPECT_EQ(Get(results, &R::get_AvgHighLevelMonoRight), 5);
    EXPECT_EQ(Get(results, &R::get_AvgLowLevelMonoRight), 6);
    EXPECT_EQ(Get(results, &R::get_MinLevelRight), 7);
    // FF FF must read as 65535: these 16-bit levels are unsigned, unlike the microphone levels
    // above.
    EXPECT_EQ(Get(results, &R::get_MaxLevelRight), 65535);
    ExpectOutcome(results->get_MaxLevelRight(nullptr), Fails(0x84161612));
}

TEST(AudioControl, TracesItsSteps)
{
    // Stopping builds a command of its own, so the version query comes before the request that
    // zeroes blocks 8, 4 and 1.
    const auto stopCommand = Row{"stop command",
                                 CALL(StopAudioControlCommand()),
                                 {{"F3 F0 | 12 00", "F0 | 13 06 00"},
                                  {"F3 1B | 00 03 00 08 00 08 00 00 00 00 00 04 00 08 00 00 00 00 00 01 00 08 00 00 "
                                   "00 00",
                                   "1C | 00 00"}}};
    const auto tune = Row{"tune",
                          CALL(TuneMicEqFilterData48kHz(LongArray({}).array, LongArray({}).array)),
                          {{"F3 0D | 00 01 00 01 00 00 40 00 00 00 00 00 00 00", "0E |"},
                           {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 01 00 00", "60 | 00 00 00 00"},
                           {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 02 00 00", "60 | 00 00 00 00"}}};
    const auto tone = Row{
        "tone", CALL(StartToneGeneration(1000.0, 1, 0, 5)), {{std::string("F3 00 | 00 E5 00 05 0F A0 ") + kToneTail}}};
    // Pairs each row with the scopes it opens, in order of entry. Nested calls add their own
    // lines, so moving a step into a helper with a trace changes the list.
    const std::vector<std::pair<Row, std::vector<std::string>>> rows{
        {kRoute, {"StartAudioTest", "SendAndWaitSosRoute"}},
        {kTestStop, {"StopAudioTest"}},
        {kAccessory, {"SetAccessoryMode", "ExecuteAudioLayerRequest"}},
        // A later version goes through the first one; the version query opens no scope of its own.
        {kCommand,
         {"CreateAudioControlCommand", "CreateAudioControlCommand", "ReadKvoApiConfiguration",
          "ExecuteAudioControlCommand", "ExecuteAudioControlCommand"}},
        {stopCommand,
         {"StopAudioControlCommand", "CreateAudioControlCommand", "ReadKvoApiConfiguration",
          "ExecuteAudioControlCommand"}},
        {tone, {"StartToneGeneration", "ReadKvoApiConfiguration"}},
        {tune, {"TuneMicEqFilterData48kHz", "SwitchAlgSwitchForMicEqFilterTuning"}},
        {kApeTest, {"RunMicPowerLevelsTest", "ReadKvoApiMicPLConfiguration", "RunMicPLTestOruTest"}},
    };
    for (const auto& [row, names] : rows) {
        SCOPED_TRACE(row.name);
        // A fresh station for each row: a server version learnt in an earlier row would drop the
        // query that the next one expects.
        Station station;
        const auto feature = station.Create<AudioControl, IAudioControl13>();
        station.phone.Expect(row.dialogue);
        // Drops what creating the feature logged, so that just the call is compared.
        station.log.records.clear();
        EXPECT_OK(row.call(*feature));
        std::vector<std::string> expected;
        for (const std::string& name : names)
            expected.push_back("CAudioControl::" + name);
        EXPECT_EQ(station.log.Traces(), expected);
    }

    // The collection's own getters trace only where they can fail with a report.
    Station station;
    const auto feature = station.Create<AudioControl, IAudioControl13>();
    station.phone.Expect(kMeasure.dialogue);
    station.log.records.clear();
    EXPECT_OK(kMeasure.call(*feature));
    // The get_Item at the end comes from the measurement itself, which reads the one channel back
    // from the collection.
    EXPECT_THAT(station.log.Traces(),
                ElementsAre("CAudioControl::CreateMicChannels", "CMicChannels::Add",
                            "CAudioControl::MeasureMicChannelPowerLevels", "CMicChannels::get_Item"));
}

TEST(AudioControl, CollectsAndMeasuresMicChannels)
{
    Station station;
    const auto feature = station.Create<AudioControl, IAudioControl13>();
    CComPtr<IMicChannels> channels;
    ASSERT_OK(feature->CreateMicChannels(channels.Put()));
    EXPECT_OK(channels->Add(2));
    EXPECT_OK(channels->Add(1));
    // A channel may be in the collection once, and 1 and 2 are the numbers allowed. The duplicate
    // has a code of its own, while 3 and 0 share the one for values out of range.
    ExpectOutcome(channels->Add(2), Fails(0x8416161C));
    ExpectOutcome(channels->Add(3), Fails(0x84161614));
    ExpectOutcome(channels->Add(0), Fails(0x84161614));
    // Still 2: the three refused calls left nothing behind.
    EXPECT_EQ(Get(channels, &IMicChannels::get_Count), 2);
    LONG channel = 0;
    // Positions count from 1 and follow the order of adding, so the first is channel 2. Positions
    // 0 and 3 lie just outside.
    EXPECT_OK(channels->get_Item(1, &channel));
    EXPECT_EQ(channel, 2);
    ExpectOutcome(channels->get_Item(0, &channel), FailsSilently(0x8416160F));
    ExpectOutcome(channels->get_Item(3, &channel), FailsSilently(0x8416160F));
    ExpectOutcome(channels->get_Item(1, nullptr), Fails(0x84161612));
    CComPtr<IUnknown> unknown;
    ASSERT_OK(channels->get__NewEnum(unknown.Put()));
    VARIANT items[3]{};
    ULONG fetched = 0;
    // Asking for three when two are left gives S_FALSE along with the two, as IEnumVARIANT
    // prescribes, so fetched has to be checked and not the result code alone.
    EXPECT_HR(Station::As<IEnumVARIANT>(unknown)->Next(3, items, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(items[0].vt, VT_I4);
    EXPECT_EQ(items[0].lVal, 2);
    EXPECT_EQ(items[1].lVal, 1);

    // Levels pair with positions, not with the numbers in the collection.
    station.phone.Expect({{"F3 0D | 00 E8 00 03 00 00", "0E | 00 E9 00 00 00 0A FF FF FF FE"}});
    CComPtr<IMicChannelPowerLevels> levels;
    ASSERT_OK(feature->MeasureMicChannelPowerLevels(channels.Get(), 0, levels.Put()));
    EXPECT_EQ(Get(levels, &IMicChannelPowerLevels::get_Count), 2);
    LONG level = 0;
    // 00 00 00 0A is 10, and FF FF FF FE below is -2, so these levels are signed 32-bit numbers.
    EXPECT_OK(levels->get_PowerLevel(1, &level));
    EXPECT_EQ(level, 10);
    EXPECT_OK(levels->get_PowerLevel(2, &level));
    EXPECT_EQ(level, -2);
    EXPECT_OK(levels->get_Channel(1, &channel));
    EXPECT_EQ(channel, 2);
    ExpectOutcome(levels->get_Channel(2, &channel), FailsSilently(0x84161601));
    ExpectOutcome(levels->get_Count(nullptr), FailsSilently(0x84161612));

    EXPECT_OK(channels->Clear());
    EXPECT_EQ(Get(channels, &IMicChannels::get_Count), 0);
    const auto enumerator = Station::As<IEnumVARIANT>(unknown); // it follows the collection as it changes
    // The enumerator had run to the end, so it goes back to the start before the emptied
    // collection is tried.
    EXPECT_HR(enumerator->Reset(), S_OK);
    EXPECT_HR(enumerator->Next(1, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    // Channel 2 is accepted again, so duplicates are judged by the present contents. The
    // enumerator then finds it without another Reset.
    EXPECT_OK(channels->Add(2));
    EXPECT_OK(enumerator->Next(1, items, &fetched));
    EXPECT_EQ(items[0].lVal, 2);
    station.phone.Expect({{"F3 0D | 00 E8 00 02 00 00", "0E | 00 E9 00 00 00 0A"}});
    // Lets go of the first result before the pointer is filled again.
    levels.Release();
    ASSERT_OK(feature->MeasureMicChannelPowerLevels(channels.Get(), 0, levels.Put()));
    // The reply held one level, so position 2 has none and the getter must say so.
    ExpectOutcome(levels->get_PowerLevel(2, &level), Fails(0x8416161B));
    EXPECT_OK(levels->get_Channel(1, &channel));
    EXPECT_EQ(channel, 2);
}

TEST(AudioControl, TunesEqFilters)
{
    // Switches the algorithm and goes out before either filter is sent, so it opens each dialogue
    // below.
    const char* const algorithm = "F3 0D | 00 01 00 01 00 00 40 00 00 00 00 00 00 00";
    const char* const accepted = "60 | 00 00 00 00";
    const auto tune = [](std::vector<LONG> first, std::vector<LONG> second) {
        return [=](IAudioControl13& it) {
            // The second array starts at index 5, so its coefficients come out right only if its
            // lower bound is respected. Both temporaries live until the call has returned.
            return it.TuneMicEqFilterData48kHz(LongArray(first).array, LongArray(second, 5).array);
        };
    };
    // A filter's block has 8 bytes and then 16-bit coefficients, filled up with a zero to an odd
    // number: three make 14 (00 0E), two are padded to the same 14, and one or none makes 10 (00
    // 0A). A rejection is put down to the first or second filter if it names block 4E, otherwise
    // the code is the general 0x84161621. The null second filter is noticed after the first has
    // been sent.
    audio.Run({
        {"three and none",
         tune({1, 2, 0x30003}, {}),
         {{algorithm, "0E |"},
          {"F3 5F | 00 00 00 01 00 01 00 4E 00 0E 00 00 00 01 00 01 00 02 00 03", accepted},
          {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 02 00 00", "60 | 00 00 FF FF"}}},
        {"two are padded",
         tune({-1}, {7, 8}),
         {{algorithm, "0E |"},
          {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 01 FF FF", accepted},
          {"F3 5F | 00 00 00 01 00 01 00 4E 00 0E 00 00 00 02 00 07 00 08 00 00", accepted}}},
        {"algorithm not switched", tune({}, {}), {{algorithm, "0F |"}}, FailsWithFrames(0x84161623)},
        {"first rejected",
         tune({}, {}),
         {{algorithm, "0E |"},
          {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 01 00 00", "60 | 00 00 00 01 00 00 00 4E"}},
         FailsWithFrames(0x8416161F)},
        {"second rejected",
         tune({}, {}),
         {{algorithm, "0E |"},
          {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 01 00 00", accepted},
          {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 02 00 00", "60 | 00 00 00 01 00 00 00 4E"}},
         FailsWithFrames(0x84161620)},
        {"another sub-block rejected",
         tune({}, {}),
         {{algorithm, "0E |"},
          {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 01 00 00", "60 | 00 00 00 01 00 00 00 4F"}},
         FailsWithFrames(0x84161621)},
        {"status 2",
         tune({}, {}),
         {{algorithm, "0E |"}, {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 01 00 00", "60 | 00 00 00 02"}},
         FailsWithFrames(0x84161621)},
        {"another reply",
         tune({}, {}),
         {{algorithm, "0E |"}, {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 01 00 00", "61 | 00 00 00 00"}},
         FailsWithFrames(0x84161621)},
        {"null second filter",
         CALL(TuneMicEqFilterData48kHz(LongArray({}).array, nullptr)),
         {{algorithm, "0E |"}, {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 01 00 00", accepted}},
         Fails(0x84161612)},
    });
}

TEST(AudioControl, RefusesFiltersThatDoNotFit)
{
    // 32,757 coefficients are the most that the frame's length field can count.
    std::vector<LONG> largest(32757, 0x10007);
    std::string expected = "F3 5F | 00 00 00 01 00 01 00 4E FF F2 00 00 00 01";
    for (std::size_t i = 0; i < largest.size(); ++i)
        expected += " 00 07";
    const char* const algorithm = "F3 0D | 00 01 00 01 00 00 40 00 00 00 00 00 00 00";
    audio.Run({{"largest",
                [&](IAudioControl13& it) {
                    return it.TuneMicEqFilterData48kHz(LongArray(largest).array, LongArray({}).array);
                },
                {{algorithm, "0E |"},
                 {expected, "60 | 00 00 00 00"},
                 {"F3 5F | 00 00 00 01 00 01 00 4E 00 0A 00 00 00 02 00 00", "60 | 00 00 00 00"}}}});

    // One past the limit. The row using it expects the algorithm switch alone, so the size is
    // checked after the switch but before a filter goes out.
    largest.push_back(0);
    // Arrays of the wrong shape or element type: two dimensions, floating point and 64-bit
    // integers. Each is valid in itself, so the refusal must come from the feature's own check.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    SAFEARRAY* square = SafeArrayCreate(VT_I4, 2, bounds);
    SAFEARRAYBOUND bound{2, 0};
    SAFEARRAY* real = SafeArrayCreate(VT_R8, 1, &bound);
    SAFEARRAY* wide = SafeArrayCreate(VT_I8, 1, &bound);
    audio.Run({
        {"one too many",
         [&](IAudioControl13& it) {
             return it.TuneMicEqFilterData48kHz(LongArray(largest).array, LongArray({}).array);
         },
         {{algorithm, "0E |"}},
         Fails(0x84161614)},
        {"two dimensions",
         [&](IAudioControl13& it) { return it.TuneMicEqFilterData48kHz(square, square); },
         {{algorithm, "0E |"}},
         Fails(0x84161614)},
        {"not integers",
         [&](IAudioControl13& it) { return it.TuneMicEqFilterData48kHz(real, real); },
         {{algorithm, "0E |"}},
         Fails(0x84161614)},
        {"integers of 64 bits",
         [&](IAudioControl13& it) { return it.TuneMicEqFilterData48kHz(wide, wide); },
         {{algorithm, "0E |"}},
         Fails(0x84161614)},
    });
    // Freed after the run, because the rows hold the pointers by reference and use them while it
    // lasts.
    SafeArrayDestroy(square);
    SafeArrayDestroy(real);
    SafeArrayDestroy(wide);
}

TEST(AudioControl, QueriesTheServerVersionWhenTheProductMayHaveChanged)
{
    Station station;
    const auto feature = station.Create<AudioControl, IAudioControl13>();
    // Creates a command and returns it. Whether a version query goes out depends on what the phone
    // was told to expect just before.
    const auto create = [&] {
        CComPtr<IAudioControlCommand8> command;
        EXPECT_OK(feature->CreateAudioControlCommand(command.Put()));
        return command;
    };

    // A failed query still gives a command, of version 0.0, and the next creation asks again.
    station.phone.Expect({{"F3 F0 | 12 00", "F0 | 12 06 00"}});
    const auto command = create();
    EXPECT_OK(command->SetBlock2Or3(0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 1.0f, 7, 1)); // too old for this one
    EXPECT_OK(command->SetBlock8Value(5));
    // One block in the request, number 8 with the value 5: the block set before it was accepted
    // with success but left out, as a command of version 0.0 does not carry it.
    station.phone.Expect({{"F3 1B | 00 01 00 08 00 08 00 05 00 00", "1C | 00 00"}});
    EXPECT_OK(feature->ExecuteAudioControlCommand(command.Get()));

    station.phone.Expect({{"F3 F0 | 12 00", "F0 | 13 02 31"}});
    // The first creation uses up the scripted query and learns the version; the second finds it
    // known and sends nothing.
    create();
    create();
    // The first flag alone does not make the version doubtful, so the creation after it sends
    // nothing either.
    station.detection.Fire(VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE);
    create();
    station.detection.Fire(VARIANT_FALSE, VARIANT_FALSE, 1); // any flag but 0 is true
    // The third flag does: the version is forgotten, and the next creation has to ask again.
    station.phone.Expect({{"F3 F0 | 12 00", "F0 | 13 02 31"}});
    create();
}

} // namespace

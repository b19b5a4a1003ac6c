/*
 * Checks how sensor and autofocus tests are started, polled and turned into results objects, using
 * scripted replies from both servers. A start sends the chosen tests, and a read then asks until a
 * usable reply comes, sleeping 1000 between tries and giving up after twenty. The server version
 * learnt during a start decides which reads are accepted later, so the order of start and read
 * matters. Many tests also follow the receive time-out, using a harmless FlashLight call to see
 * what a read left behind. The replies are built as hex text, with values chosen so that a getter
 * reading the wrong position is noticed.
 */
#include "camera.h"

namespace {

const char* kStartReply = "14 | 00 00";
// Asks for the sensor results with no sub-block attached, hence the count 00.
const char* kAsk = "58 13 | 2D 00";
// StartSensorTest with test 1 against a test server 7.0, which makes later reads take the nested records.
const Dialogue kStartOnServer7{
    {"58 F0 | 12 00", "F0 | 13 07 00"},
    {"58 13 | 26 04 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 01 58 67 08 01 02 00 01 00 00", kStartReply}};

CComPtr<ICameraSensorTests> Tests(ICameraTests13& feature, std::initializer_list<LONG> ids)
{
    CComPtr<ICameraSensorTests> tests;
    EXPECT_OK(feature.CreateCameraSensorTests(tests.Put()));
    // The list accepts numbers that no server knows, such as 0 and -7 below. They are dropped
    // later, when the mask is built.
    for (const LONG id : ids)
        EXPECT_OK(tests->Add(id));
    return tests;
}

HRESULT StartTests(ICameraTests13& feature, std::initializer_list<LONG> ids)
{
    // Both temporaries live until the end of the full expression, so the plain pointers stay valid
    // for the whole call.
    return feature.StartSensorTest(Settings2(feature).Get(), Tests(feature, ids).Get());
}

struct SensorStation : Station {
    explicit SensorStation(void (*route)(Sim::Host&) = Sos)
    {
        // The route is a function that configures the host, which is why a test picks its server
        // by passing Sos or Kyr.
        route(*this);
        feature = Create<CameraTests, ICameraTests13>();
    }

    // Starts the sensor test against a test server 7.0.
    void StartOnServer7()
    {
        phone.Expect(kStartOnServer7);
        EXPECT_OK(StartTests(*feature, {1}));
        // Forgets the time-outs of the start, so that a later check sees just those of the calls
        // after it.
        phone.receiveTimeouts.clear();
    }

    CComPtr<ICameraTests13> feature;
};

template <class Results, class Getter>
LONG Value(const CComPtr<Results>& results, Getter getter)
{
    return Get(results, getter);
}

TEST(CameraSensorTests, StartWithTheMaskOfTheTestServer)
{
    const Cases<CameraTests, ICameraTests13> sos{Sos};
    const Cases<CameraTests, ICameraTests13> kyr{Kyr};
    // The four sub-blocks common to a start with tests are FA, F9, 53 and 67. This prefix ends
    // after 53, and the rows append the 67 block with the mask.
    const std::string start = "58 13 | 26 04 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 01 58 ";
    // Test n sets bit n-1: test 7 gives 40 and test 8 gives 80. Server 7 takes the form 02 with
    // two mask bytes, in which tests 11 and 12 together add a single bit, so 1, 11 and 12 become
    // 01 01. Older servers take the form 01 with one mask byte, and there 11 and 12 vanish. Tests
    // 9 and 10 set no bit in these rows. An empty list sends no 67 block, and then the version is
    // not asked for either.
    sos.Run({
        {"7 and 9",
         [](auto& it) {
             return StartTests(it, {7, 9});
         },
         {{"58 F0 | 12 00", "F0 | 13 07 00"}, {start + "67 08 01 02 00 40 00 00", kStartReply}}},
        {"server 7",
         [](auto& it) {
             return StartTests(it, {1, 11, 12});
         },
         {{"58 F0 | 12 00", "F0 | 13 07 00"}, {start + "67 08 01 02 01 01 00 00", kStartReply}}},
        {"server 6",
         [](auto& it) {
             return StartTests(it, {1, 11, 12});
         },
         {{"58 F0 | 12 00", "F0 | 13 06 09"}, {start + "67 08 01 01 01 00 00 00", kStartReply}}},
        {"no test",
         [](auto& it) { return StartTests(it, {}); },
         {{"58 13 | 26 03 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 01 58", kStartReply}}},
        {"8 and 10",
         [](auto& it) {
             return StartTests(it, {8, 10, 0, -7});
         },
         {{"58 F0 | 12 00", "F0 | 13 05 00"}, {start + "67 08 01 01 80 00 00 00", kStartReply}}},
        {"a reply with sub-blocks",
         [](auto& it) { return StartTests(it, {}); },
         {{"58 13 | 26 03 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 01 58", "14 | 00 01 0D 09"}},
         FailsWithFrames(0x84161208)},
        {"status 83",
         [](auto& it) { return StartTests(it, {}); },
         {{"58 13 | 26 03 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 01 58", "14 | 53 00"}},
         FailsWithFrames(0x84161231)},
        {"no list", [](auto& it) { return it.StartSensorTest(Settings2(it).Get(), nullptr); }, {}, Fails(0x84161206)},
        {"no settings", CALL(StartSensorTest(nullptr, nullptr)), {}, Fails(0x84161206)},
    });
    // The camera server takes no list of tests, so a null list is accepted here, though the test
    // server route refuses it with 0x84161206.
    kyr.Run({{"camera server",
              [](auto& it) { return it.StartSensorTest(Settings2(it, 2).Get(), nullptr); },
              {{"61 09 | 02 04", "0A | 00 00"}}}});
}

TEST(CameraSensorTests, RunAndCollectVersion1)
{
    SensorStation station;
    const auto third = Station::As<ICameraTests3>(station.feature);
    CComPtr<ICameraSensorTests> tests;
    ASSERT_OK(third->CreateCameraSensorTests(tests.Put()));
    ASSERT_OK(tests->Add(2));
    // RunSensorTest starts and collects in one call. It sends the one-byte mask, 02 for test 2,
    // without asking for the server version. The first answer has no record, so a second request
    // follows.
    station.phone.Expect(
        {{"58 13 | 26 04 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 01 58 67 08 01 01 02 00 00 00", kStartReply},
         {kAsk, "14 | 00 00"},
         {kAsk, "14 | 00 01 0D 0B 01 02 03 04 05 06 07 08 09 0A 0B"}});
    CComPtr<ICameraSensorTestResults> results;
    ASSERT_OK(third->RunSensorTest(Settings2(*third).Get(), tests.Get(), results.Put()));
    // The values are taken by position: the first byte is the brightness, the fourth the largest
    // cluster and the ninth the ND filter brightness. The bytes 0A and 0B after them are not
    // reported, so the macro brightness stays at -1.
    EXPECT_EQ(Value(results, &ICameraSensorTestResults::get_Brightness), 1);
    EXPECT_EQ(Value(results, &ICameraSensorTestResults::get_SizeOfLargestCluster), 4);
    EXPECT_EQ(Value(results, &ICameraSensorTestResults::get_NDFilterBrightness), 9);
    const auto second = Station::As<ICameraSensorTestResults2>(results);
    EXPECT_EQ(Value(second, &ICameraSensorTestResults2::get_MacroBrightness), -1);
    // The start uses 5000 and both result requests 20000, with one sleep between the requests.
    EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(5000, 20000, 20000));
    EXPECT_THAT(Sim::SleepRecorder::sleeps, ElementsAre(1000));

    station.phone.Expect(
        {{kAsk, "14 | 00 01 0D 0B 09 08 07 06 05 04 03 02 01"}, {"58 46 | 10 01 00 00 00 00", "47 | 00 00"}});
    station.phone.receiveTimeouts.clear();
    ASSERT_OK(Station::As<ICameraTests10>(station.feature)->GetSensorTestResultsFromProduct(results.Put()));
    EXPECT_EQ(Value(results, &ICameraSensorTestResults::get_Brightness), 9);
    EXPECT_OK(station.feature->FlashLight(1));
    // The raised time-out applies to the read alone; the next call is back at 5000.
    EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(20000, 5000));
    ExpectOutcome(Station::As<ICameraTests10>(station.feature)->GetSensorTestResultsFromProduct(nullptr),
                  Fails(0x84161206));
}

TEST(CameraSensorTests, ReadTheShortAndLongRecords)
{
    SensorStation station;
    CComPtr<ICameraSensorTestResults4> results;
    // The text passed in begins with the length byte, since the record type 0D is already in the
    // prefix.
    const auto read = [&](const std::string& record) {
        station.phone.Expect({{kAsk, "14 | 00 01 0D " + record}});
        return station.feature->ReadSensorTestResults4(results.Put());
    };
    const auto value = [&](auto getter) { return Value(results, getter); };
    using R = ICameraSensorTestResults4;

    // Length 10 brings the macro pair, taken from the tenth and eleventh values, 0A and 0B. With
    // length 0C the same bytes follow, but the pair reads 0.
    ASSERT_OK(read("10 01 02 03 04 05 06 07 08 09 0A 0B"));
    EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(20000));
    EXPECT_EQ(value(&R::get_MacroBrightness), 10);
    EXPECT_EQ(value(&R::get_MacroVignetting), 11);
    EXPECT_EQ(value(&R::get_ExposureTimeOrLowSnr), -1);
    ASSERT_OK(read("0C 01 02 03 04 05 06 07 08 09 0A 0B"));
    EXPECT_EQ(value(&R::get_MacroBrightness), 0);
    EXPECT_EQ(value(&R::get_MacroVignetting), 0);
    ASSERT_OK(read("53 01 02 03 04 05 06 07 08 09"));
    EXPECT_EQ(value(&R::get_Brightness), 1); // below 0x54, the short form

    // The length 5C is 92: two bytes for type and length, two zero bytes and 22 words of four
    // bytes.
    std::string words = "5C 00 00";
    // A word holds its own number, so a getter reveals which word it reads. Word 0 is 16 instead,
    // to differ from an empty value, and word 20 is FF FF FF FE to show that words are signed.
    for (int word = 0; word < 22; ++word)
        words += word == 0    ? " 00 00 00 10"
                 : word == 20 ? " FF FF FF FE"
                              : " 00 00 00 " + ToHex(Bytes{std::uint8_t(word)});
    ASSERT_OK(read(words));
    EXPECT_EQ(value(&R::get_CornerDarkening), 16);
    EXPECT_EQ(value(&R::get_ShutterBrightness), -2);
    EXPECT_EQ(value(&R::get_ExposureTimeOrLowSnr), 1);
    EXPECT_EQ(value(&R::get_BWeakPixelCount), 16);
    EXPECT_EQ(value(&R::get_MacroBrightnessHigh), 19);
    EXPECT_EQ(value(&R::get_NDFilterBrightness), 21);
    // The long form has no word for these two, and a value without a source reads -1.
    EXPECT_EQ(value(&R::get_Brightness), -1);
    EXPECT_EQ(value(&R::get_TotalNumberOfPixels), -1);

    // A version 2 object from the same record form.
    CComPtr<ICameraSensorTestResults2> second;
    station.phone.Expect({{kAsk, "14 | 00 01 0D 10 01 02 03 04 05 06 07 08 09 0A 0B"}});
    ASSERT_OK(Station::As<ICameraTests7>(station.feature)->ReadSensorTestResults2(second.Put()));
    EXPECT_EQ(Value(second, &ICameraSensorTestResults2::get_MacroVignetting), 11);

    // Status 67 ends these versions at once; a reply without a record is not ready yet.
    station.phone.Expect({{kAsk, "14 | 43 00"}});
    ExpectOutcome(station.feature->ReadSensorTestResults4(results.Put()), FailsWithFrames(0x8416121E));
    station.phone.Expect({{kAsk, "14 | 00 01 0E 10"}});
    ExpectOutcome(station.feature->ReadSensorTestResults4(results.Put()), FailsWithFrames(0x84161208));
    // Both failures above came from a single request, without a sleep.
    EXPECT_THAT(Sim::SleepRecorder::sleeps, IsEmpty());
    // After twenty answers without a record the read gives up with 0x84161212. The sleep also
    // follows the last answer, so there are twenty sleeps, not nineteen.
    station.phone.Expect(Dialogue(20, {kAsk, "14 | 00 00"}));
    ExpectOutcome(station.feature->ReadSensorTestResults4(results.Put()), FailsWithFrames(0x84161212));
    // The round brackets matter: they make twenty elements of 1000, whereas braces would make a
    // list of the two numbers.
    EXPECT_EQ(Sim::SleepRecorder::sleeps, std::vector<DWORD>(20, 1000));
    station.phone.Expect({{"58 46 | 10 01 00 00 00 00", "47 | 00 00"}});
    EXPECT_OK(station.feature->FlashLight(1));
    EXPECT_EQ(station.phone.receiveTimeouts.back(), 5000u); // a failed read leaves the usual time-out too
}

// The long record W0 to W21, each word its number plus 0x100; as a reply to [2D 00].
std::string LongRecord()
{
    // The offset makes the high and low part of a word visible: word 17 is 00 00 01 11, or 0x111.
    std::string words = "14 | 00 01 0D 5C 00 00";
    for (int word = 0; word < 22; ++word)
        words += " 00 00 01 " + ToHex(Bytes{std::uint8_t(word)});
    return words;
}

TEST(CameraSensorTests, ReadTheLongRecordInVersionsThreeAndFourOnly)
{
    SensorStation station;
    CComPtr<ICameraSensorTestResults3> third;
    station.phone.Expect({{kAsk, LongRecord()}});
    ASSERT_OK(Station::As<ICameraTests8>(station.feature)->ReadSensorTestResults3(third.Put()));
    using R3 = ICameraSensorTestResults3;
    // The getters follow the word numbers: corner darkening is word 0, macro vignetting word 17
    // and ND filter brightness word 21. Brightness and macro brightness have no word and stay at
    // -1.
    EXPECT_EQ(Value(third, &R3::get_CornerDarkening), 0x100);
    EXPECT_EQ(Value(third, &R3::get_AnalogGainOrHighSnr), 0x102);
    EXPECT_EQ(Value(third, &R3::get_MacroVignetting), 0x111);
    EXPECT_EQ(Value(third, &R3::get_ShutterBrightness), 0x114);
    EXPECT_EQ(Value(third, &R3::get_NDFilterBrightness), 0x115);
    EXPECT_EQ(Value(third, &R3::get_Brightness), -1);
    EXPECT_EQ(Value(third, &R3::get_MacroBrightness), -1);

    // Version 2 knows the short record only: bytes 14 on are single values, and there is no macro pair.
    CComPtr<ICameraSensorTestResults2> second;
    station.phone.Expect({{kAsk, LongRecord()}});
    ASSERT_OK(Station::As<ICameraTests7>(station.feature)->ReadSensorTestResults2(second.Put()));
    using R2 = ICameraSensorTestResults2;
    // Read as single bytes after the length, the record runs 00 00 00 00 01 00 00 00 01. The first
    // byte is the brightness, the fifth the dead pixels and the ninth the ND filter brightness,
    // which gives 0, 1 and 1.
    EXPECT_EQ(Value(second, &R2::get_Brightness), 0);
    EXPECT_EQ(Value(second, &R2::get_DeadPixels), 1);
    EXPECT_EQ(Value(second, &R2::get_NDFilterBrightness), 1);
    EXPECT_EQ(Value(second, &R2::get_MacroBrightness), 0);
}

TEST(CameraSensorTests, ReadTheNestedRecords)
{
    SensorStation station;
    // Without this start the server version is unknown and ReadSensorTestResults5 is refused.
    station.StartOnServer7();
    const auto second = Station::As<ICameraTests11>(station.feature);
    CComPtr<ICameraSensorTestResults5> results;
    const auto read = [&](const std::string& records) {
        // The byte that begins the records text is their number; type and length of the individual
        // records come after it.
        station.phone.Expect({{kAsk, "14 | 00 01 0D 00 00 " + records}});
        return station.feature->ReadSensorTestResults5(results.Put());
    };
    using R = ICameraSensorTestResults5;
    const auto value = [&](auto getter) { return Value(results, getter); };
    // The length 50 is 80: four bytes of head and 19 words holding 1 to 19.
    std::string picture = "13 50 00 00";
    for (int word = 1; word <= 19; ++word)
        picture += " 00 00 00 " + ToHex(Bytes{std::uint8_t(word)});
    // The length 28 is 40: four bytes of head and nine words. They start at 0x101 so that they
    // cannot be mistaken for words of the first record.
    std::string couplets = "D3 28 00 00";
    for (int word = 1; word <= 9; ++word)
        couplets += " 00 00 01 " + ToHex(Bytes{std::uint8_t(word)});

    // Both records are merged into one object. The second replaces the values it has, such as
    // vignetting, and leaves the others, so exposure time is still word 3 of the first record.
    ASSERT_OK(read("02 " + picture + " " + couplets));
    EXPECT_EQ(value(&R::get_TotalPixels), 1);
    EXPECT_EQ(value(&R::get_Vignetting), 0x101); // replaced by the record of set 2
    EXPECT_EQ(value(&R::get_ExposureTime), 3);
    EXPECT_EQ(value(&R::get_MajorCoupletBorder), 0x107);
    EXPECT_EQ(value(&R::get_GrDeadPixelCount), 11); // kept from set 1
    EXPECT_EQ(value(&R::get_DigitalGain), 19);
    EXPECT_EQ(value(&R::get_WeakPixelCount), 0x109);
    ExpectOutcome(results->get_TotalPixels(nullptr), Fails(0x84161206));
    EXPECT_EQ(value(&R::get_BlemishCount), -1);
    EXPECT_EQ(value(&R::get_NDFilterBrightnessLow), -1);
    EXPECT_EQ(Get(second, &ICameraTests11::get_ResultRecordSet), 2);
    SAFEARRAY* iris = nullptr;
    // Without an iris record the getter fails instead of returning an empty array.
    ExpectOutcome(results->get_IrisTestResults(&iris), Fails(0x84161246));

    // An unknown record is stepped over by its length, and the 0x28 record is unknown to version 5.
    ASSERT_OK(read("04 28 0C 00 00 00 05 FF FF 00 01 00 02 77 02 24 14 00 00 00 00 00 01 00 00 00 02 00 00 00 03 "
                   "FF FF FF FF 26 10 03 00 00 00 00 07 FF FF FF FD 00 00 00 00"));
    // Record 24 holds words 1, 2, 3 and -1. Reaching it proves that the two unknown records before
    // it, of 12 and 2 bytes, were skipped exactly.
    EXPECT_EQ(value(&R::get_NDFilterBrightnessLow), 1);
    EXPECT_EQ(value(&R::get_MecShutterBrightnessHigh), -1);
    // The array belongs to the caller, who must destroy it. Its data may be used only between
    // SafeArrayAccessData and SafeArrayUnaccessData.
    ASSERT_OK(results->get_IrisTestResults(&iris));
    LONG* values = nullptr;
    ASSERT_OK(SafeArrayAccessData(iris, reinterpret_cast<void**>(&values)));
    LONG lower = -1;
    SafeArrayGetLBound(iris, 1, &lower);
    EXPECT_EQ(lower, 0);
    // The third byte of record 26 is the number of values. Three values need 4 + 3 * 4 = 16 bytes,
    // the length 10.
    EXPECT_EQ(iris->rgsabound[0].cElements, 3u);
    EXPECT_THAT(std::vector(values, values + 3), ElementsAre(7, -3, 0));
    SafeArrayUnaccessData(iris);
    SafeArrayDestroy(iris);
    EXPECT_EQ(Get(second, &ICameraTests11::get_ResultRecordSet), 1);

    CComPtr<ICameraSensorTestResults6> sixth;
    // The record that version 5 skipped is read by version 6. Its four values are unsigned and two
    // bytes wide, so FF FF is 65535 and not -1.
    station.phone.Expect({{kAsk, "14 | 00 01 0D 00 00 01 28 0C 00 00 00 05 FF FF 00 01 00 02"}});
    ASSERT_OK(station.feature->ReadSensorTestResults6(sixth.Put()));
    using S = ICameraSensorTestResults6;
    EXPECT_EQ(Value(sixth, &S::get_BlemishCountLow), 5);
    EXPECT_EQ(Value(sixth, &S::get_BlemishCountHigh), 65535);
    EXPECT_EQ(Value(sixth, &S::get_BlemishThresholdLow), 1);
    EXPECT_EQ(Value(sixth, &S::get_BlemishThresholdHigh), 2);

    // Wrong lengths hand out nothing. A wrong iris record is reported on its own first.
    const auto count = [](const std::vector<std::string>& lines, std::string_view text) {
        return std::ranges::count_if(lines, [&](const std::string& line) { return line.find(text) != line.npos; });
    };
    // Emptied here so that the check below can tell that neither failed read handed out an object.
    results.Release();
    // This server's record 13 must have the length 50, as above; 4C is refused.
    ExpectOutcome(read("01 13 4C 00 00"), FailsWithFrames(0x84161210));
    EXPECT_EQ(count(station.log.Errors(), "0x84161210"), 1);
    // Length 0C leaves room for two values while the record announces three. The error is logged
    // twice, which takes the count from 1 to 3.
    ExpectOutcome(read("01 26 0C 03 00 00 00 00 07"), FailsWithFrames(0x84161210));
    EXPECT_EQ(count(station.log.Errors(), "0x84161210"), 3);
    EXPECT_FALSE(results);

    // Status 67 and empty records are polled: 20 exchanges and 20 sleeps, and no results object is made.
    const char* kMade = "Constructing object class CCameraSensorTestResults";
    // Counted before and after, because the earlier reads of this test have already logged objects
    // of their own.
    const auto made = count(station.log.Lines(), kMade);
    // Unlike ReadSensorTestResults4, this read treats status 67, byte 43, as not ready and asks
    // again. A reply with zero records counts as not ready too.
    station.phone.Expect(Dialogue(19, {kAsk, "14 | 43 00"}));
    station.phone.Expect({{kAsk, "14 | 00 01 0D 00 00 00"}});
    ExpectOutcome(station.feature->ReadSensorTestResults5(results.Put()), Fails(0x84161212));
    EXPECT_EQ(Sim::SleepRecorder::sleeps, std::vector<DWORD>(20, 1000));
    EXPECT_EQ(count(station.log.Lines(), kMade), made);
    // A poll's reply shows nothing of the one before.
    station.phone.Expect({{kAsk, "14 | 00 01 0D 00 00 00"}, {kAsk, "14 | 00 01"}});
    ExpectOutcome(station.feature->ReadSensorTestResults5(results.Put()), FailsWithFrames(0x84161208));

    // A null pointer, and the record set cleared first.
    ExpectOutcome(station.feature->ReadSensorTestResults5(nullptr), Fails(0x84161206));
    // The set was 1 after the last good version 5 read. Zero shows that a read clears it even when
    // it then refuses its pointer.
    EXPECT_EQ(Get(second, &ICameraTests11::get_ResultRecordSet), 0);
}

// The autofocus start leaves its time-out on the stream; a read puts the usual one back, even when it refuses its
// pointer.
TEST(CameraSensorTests, PutTheUsualTimeOutBackAlsoWhenThePointerIsNull)
{
    SensorStation station;
    const auto& feature = station.feature;
    const std::function<HRESULT()> reads[] = {
        [&] { return Station::As<ICameraTests7>(feature)->ReadSensorTestResults2(nullptr); },
        [&] { return Station::As<ICameraTests8>(feature)->ReadSensorTestResults3(nullptr); },
        [&] { return feature->ReadSensorTestResults4(nullptr); },
        [&] { return feature->ReadSensorTestResults5(nullptr); },
        [&] { return feature->ReadSensorTestResults6(nullptr); }};
    for (const auto& read : reads) {
        // The refused read sends nothing, so the light's frame directly follows the autofocus
        // start in the script.
        station.phone.Expect({{"58 13 | 26 03 FA 04 01 00 F9 08 01 FD 02 04 00 00 53 04 03 58", kStartReply},
                              {"58 46 | 10 01 00 00 00 00", "47 | 00 00"}});
        ASSERT_OK(feature->StartAutoFocusTest(1));
        ExpectOutcome(read(), Fails(0x84161206));
        // A call with no time-out of its own, used to show which value is now on the stream.
        EXPECT_OK(feature->FlashLight(1));
        EXPECT_EQ(station.phone.receiveTimeouts.back(), 5000u);
    }
}

TEST(CameraSensorTests, ReadTheVersionThatFitsTheTestServer)
{
    SensorStation station;
    CComPtr<ICameraSensorTestResults5> fifth;
    // No start has told the feature a server version yet. The refusal comes before any frame and
    // leaves the time-out alone, as the single 5000 below shows.
    ExpectOutcome(station.feature->ReadSensorTestResults5(fifth.Put()), Fails(0x8416124A));
    station.phone.Expect({{"58 46 | 10 01 00 00 00 00", "47 | 00 00"}});
    EXPECT_OK(station.feature->FlashLight(1));
    EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(5000));

    // Cleared first, so that the traces examined are those of the start.
    station.log.records.clear();
    station.StartOnServer7();
    EXPECT_THAT(station.log.Traces(), testing::Not(Contains("CCameraTests::QuerySosServerVersion")));
    CComPtr<ICameraSensorTestResults4> fourth;
    // Once version 7 is known, the older read is refused without a frame: the two forms of reading
    // exclude each other.
    ExpectOutcome(station.feature->ReadSensorTestResults4(fourth.Put()), Fails(0x84161249));

    Station none;
    const auto feature = none.Create<CameraTests, ICameraTests13>();
    ExpectOutcome(feature->ReadSensorTestResults4(fourth.Put()), Fails(0x8416123D));
}

TEST(CameraSensorTests, ComeFromPictureResultsOnTheCameraServer)
{
    SensorStation station(Kyr);
    // The length 4C is 76: four bytes of head and 18 words holding 101 to 118. On this server that
    // is the right length for record 13.
    std::string details = "13 4C 00 00";
    for (int word = 1; word <= 18; ++word)
        details += " 00 00 00 " + ToHex(Bytes{std::uint8_t(100 + word)});
    // Seven words follow the head: 10, 70, 20, 50, 60, 30 and 40, which makes the length 20, or
    // 32. The values do not follow their order, so a mixed-up position is noticed.
    const std::string basic = "0B 20 00 00 00 00 00 0A 00 00 00 46 00 00 00 14 00 00 00 32 00 00 00 3C 00 00 00 1E "
                              "00 00 00 28";
    // Scripts two requests: the server first answers with status 1D, which means ask again, and
    // then sends one or two records.
    const auto ask = [&](bool withDetails) {
        station.phone.Expect(
            {{"61 17 | 01 00", "18 | 1D"},
             {"61 17 | 01 00", withDetails ? "18 | 00 02 " + basic + " " + details : "18 | 00 01 " + basic}});
    };

    CComPtr<ICameraSensorTestResults3> third;
    ask(false);
    ASSERT_OK(Station::As<ICameraTests8>(station.feature)->ReadSensorTestResults3(third.Put()));
    using R3 = ICameraSensorTestResults3;
    // Brightness is word 1, corner darkening word 2, dead pixels word 4 and the largest cluster
    // word 7 of the basic record. Shutter and ND filter brightness are 0 here, while the macro and
    // exposure values are -1.
    EXPECT_EQ(Value(third, &R3::get_Brightness), 10);
    EXPECT_EQ(Value(third, &R3::get_SizeOfLargestCluster), 40);
    EXPECT_EQ(Value(third, &R3::get_DeadPixels), 50);
    EXPECT_EQ(Value(third, &R3::get_CornerDarkening), 70);
    EXPECT_EQ(Value(third, &R3::get_ShutterBrightness), 0);
    EXPECT_EQ(Value(third, &R3::get_NDFilterBrightness), 0);
    EXPECT_EQ(Value(third, &R3::get_MacroBrightness), -1);
    EXPECT_EQ(Value(third, &R3::get_ExposureTimeOrLowSnr), -1);
    EXPECT_THAT(Sim::SleepRecorder::sleeps, ElementsAre(1000));
    station.phone.Expect({{"61 09 | 01 05", "0A | 00 00"}});
    EXPECT_OK(station.feature->FlashLight(1));
    EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(60000, 60000, 5000)); // raised for the read alone

    CComPtr<ICameraSensorTestResults4> fourth;
    ask(false);
    ASSERT_OK(station.feature->ReadSensorTestResults4(fourth.Put()));
    using R4 = ICameraSensorTestResults4;
    EXPECT_EQ(Value(fourth, &R4::get_TotalNumberOfPixels), 0); // no detail values: 0, not -1
    EXPECT_EQ(Value(fourth, &R4::get_AverageBrightnessLow), 0);
    EXPECT_EQ(Value(fourth, &R4::get_ShutterBrightness), -1);

    CComPtr<ICameraSensorTestResults5> fifth;
    ask(true);
    ASSERT_OK(station.feature->ReadSensorTestResults5(fifth.Put()));
    using R5 = ICameraSensorTestResults5;
    // The blemish count comes from the basic record and the pixel values from the details.
    EXPECT_EQ(Value(fifth, &R5::get_BlemishCount), 40);
    EXPECT_EQ(Value(fifth, &R5::get_TotalPixels), 101);
    EXPECT_EQ(Value(fifth, &R5::get_Vignetting), 102);
    EXPECT_EQ(Value(fifth, &R5::get_AverageBrightnessLow), 105);
    EXPECT_EQ(Value(fifth, &R5::get_BWeakPixelCount), 118);
    // Words 3 and 4 of the details are not reported as exposure time, although the test server's
    // record 13 has it in word 3.
    EXPECT_EQ(Value(fifth, &R5::get_ExposureTime), -1);
    EXPECT_EQ(Value(fifth, &R5::get_MacroVignetting), -1);
    const auto first = Station::As<ICameraSensorTestResults>(fifth); // every version answers
    // The older interface can be reached from the version 5 object, but its brightness is not
    // filled in.
    EXPECT_EQ(Value(first, &ICameraSensorTestResults::get_Brightness), -1);
    SAFEARRAY* iris = nullptr;
    ExpectOutcome(fifth->get_IrisTestResults(&iris), Fails(0x84161246));
    ExpectOutcome(fifth->get_Vignetting(nullptr), Fails(0x84161206));

    // RunSensorTest, with the busy server asked 20 times.
    const auto third3 = Station::As<ICameraTests3>(station.feature);
    CComPtr<ICameraSensorTests> tests;
    ASSERT_OK(third3->CreateCameraSensorTests(tests.Put()));
    station.phone.Expect({{"61 09 | 02 04", "0A | 00 00"}});
    station.phone.Expect(Dialogue(20, {"61 17 | 02 00", "18 | 1D"}));
    CComPtr<ICameraSensorTestResults> results;
    // The three reads above slept as well; without this the count would not be twenty.
    Sim::SleepRecorder::sleeps.clear();
    ExpectOutcome(third3->RunSensorTest(Settings2(*third3, 2).Get(), tests.Get(), results.Put()),
                  FailsWithFrames(0x84161212));
    EXPECT_EQ(Sim::SleepRecorder::sleeps, std::vector<DWORD>(20, 1000));
}

TEST(CameraSensorTests, HaveSixInterfaces)
{
    const std::string first =
        "get_Brightness get_ColourDifference get_LargeBlemishClusters get_SizeOfLargestCluster "
        "get_DeadPixels get_MildDeadPixels get_CornerDarkening get_ShutterBrightness get_NDFilterBrightness";
    ExpectInterface(L"ICameraSensorTestResults", L"{5DC281E2-CB0C-4D53-9B02-CD1B371D3693}", first);
    ExpectInterface(L"ICameraSensorTestResults2", L"{C399058A-B87D-4931-A68F-043E95084188}",
                    first + " get_MacroBrightness get_MacroVignetting");
    const std::string pixels =
        "get_AverageBrightnessLow get_AverageBrightnessHigh get_MinorCoupletCentre "
        "get_MinorCoupletBorder get_MajorCoupletCentre get_MajorCoupletBorder get_GrDeadPixelCount "
        "get_GbDeadPixelCount get_RDeadPixelCount get_BDeadPixelCount get_GrWeakPixelCount "
        "get_GbWeakPixelCount get_RWeakPixelCount get_BWeakPixelCount";
    // Version 4 merely adds to this list. The version 5 list is built anew, as it lacks the nine
    // names of the first version.
    const std::string third = first +
                              " get_MacroBrightness get_MacroVignetting get_ExposureTimeOrLowSnr "
                              "get_AnalogGainOrHighSnr " +
                              pixels + " get_MacroBrightnessLow get_MacroBrightnessHigh";
    ExpectInterface(L"ICameraSensorTestResults3", L"{F6B0937F-6E26-42FC-AA63-73A429D64705}", third);
    ExpectInterface(L"ICameraSensorTestResults4", L"{FF2116D2-A57B-4B91-95EB-3C69F0264918}",
                    third + " get_TotalNumberOfPixels");
    const std::string fifth = "get_TotalPixels get_Vignetting get_ExposureTime get_AnalogGain " + pixels +
                              " get_DigitalGain get_NDFilterBrightnessLow get_NDFilterBrightnessHigh "
                              "get_MecShutterBrightnessLow get_MecShutterBrightnessHigh get_InfinityVignetting "
                              "get_InfinityBrightnessLow get_InfinityBrightnessHigh get_MacroVignetting "
                              "get_MacroBrightnessLow get_MacroBrightnessHigh get_IrisTestResults get_DeadPixelCount "
                              "get_WeakPixelCount get_BlemishCount";
    ExpectInterface(L"ICameraSensorTestResults5", L"{18C19E52-1199-4D4B-B526-7A347CF5F4D1}", fifth);
    ExpectInterface(L"ICameraSensorTestResults6", L"{882860C7-098B-4D5E-AC9B-71A471C303CB}",
                    fifth +
                        " get_BlemishCountLow get_BlemishCountHigh get_BlemishThresholdLow get_BlemishThresholdHigh");
}

// The camera server's reply to the autofocus test, with seven values.
std::string AutoFocusValues()
{
    // The length 20 is 32: four bytes of head and seven words holding 1 to 7, so a getter's value
    // is its position.
    return "0A | 00 01 2D 20 00 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07";
}

TEST(CameraAutoFocusResults, NeedANewEnoughCameraServer)
{
    struct Row {
        // Left empty, the version stays unknown to the feature, and the results are then accepted.
        std::optional<std::pair<LONG, LONG>> version;
        HRESULT hr;
    };
    // Of the versions tried, 10.1, 11.1 and 12.0 pass, while 10.0, 10.2 and 11.0 are refused: a
    // higher minor number alone is not enough. The casts are needed because the codes do not fit a
    // signed HRESULT and braces forbid the narrowing.
    for (const auto& [version, hr] :
         {Row{{{10, 1}}, S_OK}, Row{{{11, 1}}, S_OK}, Row{{{12, 0}}, S_OK}, Row{{}, S_OK},
          Row{{{10, 0}}, static_cast<HRESULT>(0x84161243)}, Row{{{10, 2}}, static_cast<HRESULT>(0x84161243)},
          Row{{{11, 0}}, static_cast<HRESULT>(0x84161243)}}) {
        Station station;
        Kyr(station);
        if (version)
            station.servers.Set(0x61, version->first, version->second);
        const auto feature = station.Create<CameraTests, ICameraTests13>();
        station.phone.Expect({{"61 09 | 01 08", AutoFocusValues()}});
        ASSERT_OK(feature->StartAutoFocusTest(1));
        CComPtr<IAutoFocusTestResults> results;
        EXPECT_HR(feature->GetAutoFocusTestResults(20000, results.Put()), hr);
        // An object is handed out exactly when the call succeeds.
        EXPECT_EQ(!results, FAILED(hr));
        if (results) {
            EXPECT_EQ(Get(results, &IAutoFocusTestResults::get_TotalNumberOfPixels), 1);
            EXPECT_EQ(Get(results, &IAutoFocusTestResults::get_InfinityPositionAverageBrightnessHigh), 4);
            EXPECT_EQ(Get(results, &IAutoFocusTestResults::get_MacroPositionAverageBrightnessHigh), 7);
            ExpectOutcome(results->get_MacroPositionVignetting(nullptr), Fails(0x84161206));
        }
    }
}

TEST(CameraAutoFocusResults, AreRefusedWithoutValues)
{
    Station station;
    Kyr(station);
    const auto feature = station.Create<CameraTests, ICameraTests13>();
    CComPtr<IAutoFocusTestResults> results;
    station.phone.Expect({{"61 09 | 01 08", AutoFocusValues()}});
    ASSERT_OK(feature->StartAutoFocusTest(1));
    ExpectOutcome(feature->GetAutoFocusTestResults(20000, nullptr), Fails(0x84161205)); // after the reply is taken
    // Naming std::pair once is enough, as the element type is deduced from the first entry. A
    // missing record and a record of another type give the same error, a status has its own code,
    // and a reply opening with 0B instead of 0A is malformed.
    for (const auto& [reply, hr] : {std::pair{"0A | 00 00", 0x84161242UL},
                                    {"0A | 00 01 2E 04", 0x84161242UL},
                                    {"0A | 09 00", 0x8416121CUL},
                                    {"0B | 00 00", 0x84161208UL}}) {
        station.phone.Expect({{"61 09 | 01 08", reply}});
        ASSERT_OK(feature->StartAutoFocusTest(1));
        ExpectOutcome(feature->GetAutoFocusTestResults(20000, results.Put()), Fails(hr));
    }
    // The start only sends its frame and succeeds without a reply; the missing reply is noticed
    // when the results are fetched.
    station.phone.Expect({{"61 09 | 01 08"}, {"58 46 | 10 01 00 00 00 00", "47 | 00 00"}});
    ASSERT_OK(feature->StartAutoFocusTest(1));
    ExpectOutcome(feature->GetAutoFocusTestResults(20000, results.Put()), FailsSilently(Sim::kTimedOut));
    EXPECT_OK(Station::As<ICameraTests>(feature)->put_TestType(1));
    // The configured system would override the type put by hand, so it must be removed before the
    // light can take the test server route.
    station.product.configuration.clear();
    EXPECT_OK(feature->FlashLight(1));
    EXPECT_EQ(station.phone.receiveTimeouts.back(), 60000u); // as the start left it
}

} // namespace

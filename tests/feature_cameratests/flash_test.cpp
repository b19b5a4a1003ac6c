#include "camera.h"

namespace {

const Cases<CameraTests, ICameraTests2> sos2{Sos};
const Cases<CameraTests, ICameraTests2> kyr2{Kyr};
const Cases<CameraTests, ICameraTests13> sos13{Sos};
const Cases<CameraTests, ICameraTests13> kyr13{Kyr};

const char* kSosStart = "58 13 | 26 03 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 02 58";
const char* kSosPoll = "58 13 | 2D 01 53 04 02 58";
const char* kValues = "14 | 00 01 56 08 00 00 00 12 00 34";

template <class Results>
std::pair<LONG, LONG> Values(const CComPtr<Results>& results)
{
    return {Get(results, &IFlashWhiteBalanceResults::get_WhiteBalanceValue1),
            Get(results, &IFlashWhiteBalanceResults::get_WhiteBalanceValue2)};
}

TEST(CameraFlashWhiteBalance, HandsOutTheValuesOfTheTestJustRun)
{
    Station station;
    Sos(station);
    const auto feature = station.Create<CameraTests, ICameraTests3>();
    station.phone.Expect({{kSosStart, kValues}});
    CComPtr<IFlashWhiteBalanceResults> results;
    ASSERT_OK(feature->RunFlashWhiteBalanceTest(Settings2(*feature).Get(), results.Put()));
    EXPECT_EQ(Values(results), std::pair(0x12L, 0x34L));

    // Another test, perhaps of another phone, whose values never come: the first test's are not handed out.
    station.phone.Expect({{kSosStart, "14 | 00 00"}, {kSosPoll, "14 | 00 00"}});
    CComPtr<IFlashWhiteBalanceResults> second;
    ExpectOutcome(feature->RunFlashWhiteBalanceTest(Settings2(*feature).Get(), second.Put()), Fails(0x84161212));
    EXPECT_FALSE(second);
    EXPECT_THAT(Sim::SleepRecorder::sleeps, IsEmpty()); // the poll ends at a reply without values

    // Values that come with the poll.
    station.phone.Expect({{kSosStart, "14 | 00 00"}, {kSosPoll, "14 | 00 01 56 08 00 00 FF FF 00 01"}});
    ASSERT_OK(feature->RunFlashWhiteBalanceTest(Settings2(*feature).Get(), second.Put()));
    EXPECT_EQ(Values(second), std::pair(0xFFFFL, 1L));

    const auto first = Station::As<ICameraTests>(feature);
    CComPtr<IFlashWhiteBalanceResults> again;
    ASSERT_OK(first->GetFlashWhiteBalanceResults(again.Put()));
    EXPECT_EQ(Values(again), std::pair(0xFFFFL, 1L));
    ExpectOutcome(first->GetFlashWhiteBalanceResults(nullptr), Fails(0x84161205));
    Kyr(station); // values are handed out on the test server's route only
    ExpectOutcome(first->GetFlashWhiteBalanceResults(again.Put()), Fails(0x84161212));

    // Start with a flash white-balance test forgets them as well.
    Sos(station);
    const auto settings = Settings1(*first);
    settings->put_FlashWhiteBalanceTest(1);
    station.phone.Expect({{kSosStart, "14 | 00 00"}, {kSosPoll, "14 | 00 00"}});
    EXPECT_OK(first->Start(settings.Get()));
    CComPtr<IFlashWhiteBalanceResults> none;
    ExpectOutcome(first->GetFlashWhiteBalanceResults(none.Put()), Fails(0x84161212));
}

TEST(CameraFlashWhiteBalance, StartsAndCollects)
{
    Station station;
    Sos(station);
    const auto feature = station.Create<CameraTests, ICameraTests13>();
    station.phone.Expect({{kSosStart, kValues}});
    EXPECT_OK(feature->StartFlashWhiteBalanceTest(Settings2(*feature).Get()));
    CComPtr<IFlashWhiteBalanceResults> results;
    ASSERT_OK(feature->GetFlashWhiteBalanceResultsFromProduct(results.Put())); // nothing more to ask
    EXPECT_EQ(Values(results), std::pair(0x12L, 0x34L));

    // A new start forgets the values; the busy phone is asked 20 times, 1000 ms apart.
    station.phone.Expect({{kSosStart, "14 | 00 00"}});
    EXPECT_OK(feature->StartFlashWhiteBalanceTest(Settings2(*feature).Get()));
    Dialogue busy(20, {"58 13 | 2D 01 53 04 02 58", "14 | 05 00"});
    station.phone.Expect(busy);
    ExpectOutcome(feature->GetFlashWhiteBalanceResultsFromProduct(results.Put()), FailsWithFrames(0x84161207));
    EXPECT_EQ(Sim::SleepRecorder::sleeps, std::vector<DWORD>(20, 1000));

    Sim::SleepRecorder::sleeps.clear();
    station.phone.Expect({{kSosPoll, "14 | 05 00"}, {kSosPoll, "14 | 00 01 56 08 00 00 00 01 00 02"}});
    ASSERT_OK(feature->GetFlashWhiteBalanceResultsFromProduct(results.Put()));
    EXPECT_EQ(Values(results), std::pair(1L, 2L));
    EXPECT_THAT(Sim::SleepRecorder::sleeps, ElementsAre(1000));

    kyr13.Run({
        {"start",
         [](auto& it) { return it.StartFlashWhiteBalanceTest(Settings2(it, 3).Get()); },
         {{"61 09 | 03 07", "0A | 00 00"}}},
        {"null", CALL(StartFlashWhiteBalanceTest(nullptr)), {}, Fails(0x84161206)},
        {"null results", CALL(GetFlashWhiteBalanceResultsFromProduct(nullptr)), {}, Fails(0x84161206)},
    });
}

TEST(CameraFlashWhiteBalance, ReportsItsStatuses)
{
    const auto run = [](const char* block) {
        return Case<ICameraTests13>{block,
                                    [](auto& it) { return it.StartFlashWhiteBalanceTest(Settings2(it).Get()); },
                                    {{kSosStart, std::string("14 | 00 01 56 08 ") + block}}};
    };
    struct Row {
        const char* block;
        unsigned long hr;
        const char* text;
    };
    for (const auto& [block, hr, text] :
         {Row{"40 00 00 01 00 02", 0x84161209, "0x40"}, Row{"46 00 00 01 00 02", 0x84161215, "0x46"},
          Row{"44 00 00 01 00 02", 0x84161216, "(invalid command: 0x44)"},
          Row{"07 00 00 01 00 02", 0x84161216, "(unknown status code: 0x7)"}}) {
        SCOPED_TRACE(block);
        Station station;
        Sos(station);
        const auto feature = station.Create<CameraTests, ICameraTests13>();
        station.phone.Expect(run(block).dialogue);
        EXPECT_HR(feature->StartFlashWhiteBalanceTest(Settings2(*feature).Get()), hr);
        EXPECT_THAT(TakeErrorText(), HasSubstr(text));
    }
    // Values, then an autofocus failure: the values are kept and the call fails.
    Station station;
    Sos(station);
    const auto feature = station.Create<CameraTests, ICameraTests13>();
    station.phone.Expect({{kSosStart, "14 | 00 02 56 08 00 00 00 05 00 06 55 04 40 00"}});
    ExpectOutcome(feature->StartFlashWhiteBalanceTest(Settings2(*feature).Get()), FailsWithFrames(0x84161214));
    CComPtr<IFlashWhiteBalanceResults> results;
    ASSERT_OK(feature->GetFlashWhiteBalanceResultsFromProduct(results.Put()));
    EXPECT_EQ(Values(results), std::pair(5L, 6L));
}

TEST(CameraFlashWhiteBalance, HasNoValuesOnTheCameraServer)
{
    Station station;
    Kyr(station);
    const auto feature = station.Create<CameraTests, ICameraTests3>();
    station.phone.Expect({{"61 09 | 01 07", "0A | 00 00"}});
    auto results = reinterpret_cast<IFlashWhiteBalanceResults*>(1);
    EXPECT_OK(feature->RunFlashWhiteBalanceTest(Settings2(*feature).Get(), &results));
    EXPECT_EQ(results, nullptr);
    ExpectOutcome(feature->RunFlashWhiteBalanceTest(nullptr, &results), Fails(0x84161206));

    // A test started on the camera server forgets the values that the test server gave before.
    Sos(station);
    station.phone.Expect({{kSosStart, kValues}, {"61 09 | 01 07", "0A | 00 00"}});
    CComPtr<IFlashWhiteBalanceResults> earlier;
    ASSERT_OK(feature->RunFlashWhiteBalanceTest(Settings2(*feature).Get(), earlier.Put()));
    Kyr(station);
    EXPECT_OK(feature->RunFlashWhiteBalanceTest(Settings2(*feature).Get(), &results));
    Sos(station);
    CComPtr<IFlashWhiteBalanceResults> later;
    ExpectOutcome(Station::As<ICameraTests>(feature)->GetFlashWhiteBalanceResults(later.Put()), Fails(0x84161212));
}

std::vector<LONG> PictureValues(const CComPtr<IPictureResults>& results)
{
    std::vector<LONG> values;
    for (const auto getter :
         {&IPictureResults::get_Brightness, &IPictureResults::get_ColourDifference,
          &IPictureResults::get_LargeBlemishClusters, &IPictureResults::get_SizeOfLargestCluster,
          &IPictureResults::get_DeadPixels, &IPictureResults::get_MildDeadPixels, &IPictureResults::get_CornerDarkening,
          &IPictureResults::get_ExtraValue1, &IPictureResults::get_ExtraValue3, &IPictureResults::get_DetailValue1,
          &IPictureResults::get_DetailValue18, &IPictureResults::get_ResultGroups})
        values.push_back(Get(results, getter));
    return values;
}

TEST(CameraPictureResults, ComeFromTheTestServersRecord)
{
    static const char* request = "58 13 | 2D 00";
    const auto get = [](const char* reply) {
        Station station;
        Sos(station);
        const auto feature = station.Create<CameraTests, ICameraTests>();
        station.phone.Expect({{request, reply}});
        CComPtr<IPictureResults> results;
        EXPECT_OK(feature->GetPictureResults(results.Put()));
        return results ? PictureValues(results) : std::vector<LONG>();
    };
    EXPECT_THAT(get("14 | 00 01 0D 09 01 02 03 FF 05 06 07"), ElementsAre(1, 2, 3, 255, 5, 6, 7, 0, 0, 0, 0, 2));
    // Of two records the last stands; a record of 9 bytes or more is stepped over by its length.
    EXPECT_THAT(get("14 | 00 02 0D 0A 01 01 01 01 01 01 01 EE 0D 08 09 08 07 06 05 04 03"),
                ElementsAre(9, 8, 7, 6, 5, 4, 3, 0, 0, 0, 0, 2));

    sos2.Run({
        {"no record", CALL(GetPictureResults(nullptr)), {{request, "14 | 00 00"}}},
        {"no record, results wanted",
         [](auto& it) {
             CComPtr<IPictureResults> results;
             return it.GetPictureResults(results.Put());
         },
         {{request, "14 | 00 00"}},
         FailsWithFrames(0x84161212)},
        {"a record, then a failure",
         [](auto& it) {
             CComPtr<IPictureResults> results;
             const HRESULT hr = it.GetPictureResults(results.Put());
             EXPECT_FALSE(results);
             return hr;
         },
         {{request, "14 | 00 02 0D 09 01 02 03 04 05 06 07 55 04 40 00"}},
         FailsWithFrames(0x84161214)},
        {"an unknown record",
         CALL(GetPictureResults(nullptr)),
         {{request, "14 | 00 01 0E 08 01 02 03 04 05 06 07"}},
         FailsWithFrames(0x84161208)},
    });
}

TEST(CameraPictureResults, ComeFromTheCameraServersBlocks)
{
    Station station;
    Kyr(station);
    const auto feature = station.Create<CameraTests, ICameraTests2>();
    const auto settings = Settings1(*feature, 2);
    station.phone.Expect({{"61 09 | 02 04", "0A | 00 00"}});
    ASSERT_OK(feature->Start(settings.Get())); // the camera asked for the results
    const std::string basic = "0B 20 00 00 00 00 00 01 00 00 00 07 00 00 00 02 00 00 00 05 00 00 00 06 00 00 00 03 "
                              "FF FF FF FF";
    std::string details = "13 4C 00 00 00 00 00 0B";
    for (int i = 12; i <= 28; ++i)
        details += " 00 00 00 " + ToHex(Bytes{static_cast<std::uint8_t>(i)});
    station.phone.Expect({{"61 17 | 02 00", "18 | 00 03 " + basic + " 21 05 AA BB CC " + details}});
    CComPtr<IPictureResults> results;
    ASSERT_OK(feature->GetPictureResults(results.Put()));
    EXPECT_THAT(PictureValues(results), ElementsAre(1, 2, 3, -1, 5, 6, 7, 0, 0, 11, 28, 6));

    station.phone.Expect({{"61 17 | 02 00", "18 | 00 01 07 10 00 00 00 00 00 08 00 00 00 09 00 00 00 0A"}});
    ASSERT_OK(feature->GetPictureResults(results.Put()));
    EXPECT_THAT(PictureValues(results), ElementsAre(0, 0, 0, 0, 0, 0, 0, 8, 10, 0, 0, 1));

    station.phone.Expect({{"61 17 | 02 00", "18 | 00 01 0B 1C 00 00 00 00 00 01 00 00 00 07 00 00 00 02 00 00 00 05 "
                                            "00 00 00 06 00 00 00 03"}});
    auto* untouched = reinterpret_cast<IPictureResults*>(1);
    ExpectOutcome(feature->GetPictureResults(&untouched), FailsWithFrames(0x84161210));
    EXPECT_EQ(untouched, reinterpret_cast<IPictureResults*>(1));
    station.phone.Expect({{"61 17 | 02 00", "18 | 1D"}});
    ExpectOutcome(feature->GetPictureResults(results.Put()), FailsWithFrames(0x84161212));
}

TEST(CameraPictureResults, AreAskedForTheCameraOfTheLastTest)
{
    // The camera is taken before the route is known, so a call refused for want of one still names it.
    using Feature = CComPtr<ICameraTests4>;
    using Call = HRESULT (*)(const Feature&, ICameraSettings2*);
    const std::pair<const char*, Call> calls[] = {
        {"flash white balance",
         [](const Feature& it, ICameraSettings2* s) { return it->StartFlashWhiteBalanceTest(s); }},
        {"autofocus", [](const Feature& it, ICameraSettings2* s) { return it->RunAutoFocusTest(s); }},
        {"flash white balance, run",
         [](const Feature& it, ICameraSettings2* s) {
             CComPtr<IFlashWhiteBalanceResults> results;
             return Station::As<ICameraTests3>(it)->RunFlashWhiteBalanceTest(s, results.Put());
         }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        Station station;
        const auto feature = station.Create<CameraTests, ICameraTests4>();
        ExpectOutcome(call(feature, Settings2(*feature, 3).Get()), Fails(0x8416123D));
        const auto first = Station::As<ICameraTests>(feature);
        EXPECT_OK(first->put_TestType(2));
        station.phone.Expect({{"61 17 | 03 00", "18 | 00 00"}});
        CComPtr<IPictureResults> results;
        EXPECT_OK(first->GetPictureResults(results.Put()));
    }
}

TEST(CameraAutoFocus, StartsAndWaits)
{
    Station station;
    Sos(station);
    const auto feature = station.Create<CameraTests, ICameraTests13>();
    station.phone.Expect({{"58 13 | 26 03 FA 04 02 00 F9 08 02 FD 02 04 00 00 53 04 03 58", "14 | 00 00"}});
    ASSERT_OK(feature->StartAutoFocusTest(2));
    EXPECT_THAT(station.phone.receiveTimeouts, IsEmpty()); // its reply waits for the next call
    ASSERT_OK(feature->GetAutoFocusTestResult(10000));
    // A wait that fails leaves the 60000 ms of the start too.
    ExpectOutcome(feature->GetAutoFocusTestResult(7000), FailsSilently(Sim::kTimedOut));
    station.phone.Expect({{"58 46 | 10 01 00 00 00 00", "47 | 00 00"}});
    EXPECT_OK(feature->FlashLight(1));
    EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(10000, 7000, 60000));

    const auto outcome = [&](const char* reply, Outcome expected) {
        station.phone.Expect({{"58 13 | 26 03 FA 04 01 00 F9 08 01 FD 02 04 00 00 53 04 03 58", reply}});
        EXPECT_OK(feature->StartAutoFocusTest(1));
        const HRESULT hr = feature->GetAutoFocusTestResult(1000);
        const auto text = TakeErrorText();
        EXPECT_HR(hr, expected.hr) << reply;
        if (FAILED(hr)) {
            EXPECT_THAT(text, HasSubstr("; request: ; reply: 00,10,00,58,")) << reply;
        }
    };
    outcome("14 | 00 01 55 04 40 00", Fails(0x84161214));
    outcome("14 | 00 01 55 04 46 00", Fails(0x8416123A));
    outcome("14 | 00 02 55 04 40 00", Outcome());
    outcome("14 | 03 00", Fails(0x84161239));
    outcome("15 | 00 00", Fails(0x84161208));
}

TEST(CameraAutoFocus, WaitsOnTheCameraServer)
{
    Station station;
    Kyr(station);
    const auto feature = station.Create<CameraTests, ICameraTests13>();
    station.phone.Expect({{"61 09 | 03 08", "0A | 00 00"}});
    ASSERT_OK(feature->StartAutoFocusTest(3));
    ASSERT_OK(feature->GetAutoFocusTestResult(2000));

    for (const auto& [reply, hr] :
         {std::pair{"0A | 00 01 2D 20", 0x84161244UL}, {"0A | 02 00", 0x8416121AUL}, {"0B | 00 00", 0x84161208UL}}) {
        station.phone.Expect({{"61 09 | 01 08", reply}});
        EXPECT_OK(feature->StartAutoFocusTest(1));
        EXPECT_HR(feature->GetAutoFocusTestResult(2000), hr) << reply;
    }
}

TEST(CameraAutoFocus, RunsOnTheTestServerOnly)
{
    const Cases<CameraTests, ICameraTests4> sos4{Sos};
    const Cases<CameraTests, ICameraTests4> kyr4{Kyr};
    sos4.Run({
        {"run",
         [](auto& it) { return it.RunAutoFocusTest(Settings2(it, 2).Get()); },
         {{"58 13 | 26 03 FA 04 02 00 F9 08 02 02 02 04 00 00 53 04 03 58", "14 | 00 01 55 04 00 00"}}},
        {"run fails",
         [](auto& it) { return it.RunAutoFocusTest(Settings2(it, 2).Get()); },
         {{"58 13 | 26 03 FA 04 02 00 F9 08 02 02 02 04 00 00 53 04 03 58", "14 | 00 01 55 04 40 00"}},
         FailsWithFrames(0x84161214)},
    });
    kyr4.Run({{"run", [](auto& it) { return it.RunAutoFocusTest(Settings2(it).Get()); }, {}, Fails(0x8416123D)}});
}

} // namespace

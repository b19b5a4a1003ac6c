#include "support/cases.h"

namespace {

using Row = Case<IDisplayPatterns>;
constexpr auto kServerType = L"/ProductConfiguration/DisplayPatternsConfiguration/ServerType";

// Display patterns on a host whose configuration names `server`; none for a host that has no such value.
Cases<DisplayPatterns, IDisplayPatterns> On(const wchar_t* server)
{
    return {[=](Sim::Host& host) {
        if (server)
            host.product.configuration[kServerType] = server;
    }};
}

template <class Call>
auto OnDisplay(LONG display, Call call)
{
    return [=](IDisplayPatterns& it) {
        EXPECT_OK(it.put_DisplayNumber(display));
        return call(it);
    };
}

template <class Call>
auto AsType(LONG testType, Call call)
{
    return [=](IDisplayPatterns& it) {
        EXPECT_OK(it.put_TestType(testType));
        return call(it);
    };
}

const Row kApeShow{"APE show", CALL(ShowPattern(7)), {{"58 00 | 12 01 00 04 07 00", "01 | 00"}}};
const Row kPanelShow{
    "panel show", OnDisplay(2, CALL(ShowPattern(5))), {{"0E 8A | 03 02 00 00 00 01 00 04 05 64", "8B | 00"}}};
const Row kPanelStart{"panel start", CALL(Start()), {{"0E 8A | 01 01 00 00 00 00", "8B | 00"}}};
const Row kTestShow{"test show", CALL(ShowPattern(0x1FF)), {{"40 00 | 12 01 00 04 FF 00", "01 | 00"}}};
const Row kTestStart{"test start", CALL(Start()), {{"40 00 | 0F 00", "01 | 00"}}};
const Row kSelfTestShow{
    "self-test show", CALL(ShowPattern(7)), {{"35 0A | 00 00 00 00 00 01 04 04 00 07", "0B | 5A 00"}}};

// The rectangle calls read no configuration: each sets its server first.
const Row kPanelRectangle{"panel rectangle",
                          AsType(2, OnDisplay(3, CALL(ShowRectangleLevel(1, 2, 0x10003, 4, 100)))),
                          {{"0E 8A | 03 03 00 00 00 01 02 0C 00 01 00 02 00 03 00 04 64 00", "8B | 00"}}};
const Row kTestRectangle{"test rectangles",
                         AsType(4, CALL(ShowRectangleLevels(-1, 0x7FFF, 10, 20, 0, 100))),
                         {{"40 00 | 12 01 1E 0C FF FF 7F FF 00 0A 00 14 00 64", "01 | 00"}}};

TEST(DisplayPatterns, HasItsInterfaces)
{
    const std::string rest = "get_DisplayNumber put_DisplayNumber Start Stop ShowRectangleLevel ShowRectangleLevels "
                             "ShowRectangleQuarters";
    ExpectInterface(L"IDisplayPatterns", L"{20A573E5-970C-4F61-8E02-499760CA3870}",
                    "ShowPattern get_TestType put_TestType " + rest);
    ExpectInterface(L"IDisplayPatterns2", L"{BDED1CDF-0006-4D6E-A78E-5C901AE0C5E7}", "ShowPattern " + rest);
}

TEST(DisplayPatterns, ShowsStartsAndStopsOnEachServer)
{
    On(L"ApeTest").Run({kApeShow, {"APE start", CALL(Start()), {}}, {"APE stop", CALL(Stop()), {}}});
    On(L"Panel").Run({
        kPanelShow,
        kPanelStart,
        {"panel stop", AsType(2, OnDisplay(0, CALL(Stop()))), {{"0E 8A | 02 00 00 00 00 00", "8B | 00"}}},
    });
    On(L"Test").Run({kTestShow, kTestStart, {"test stop", AsType(4, CALL(Stop())), {{"40 00 | 10 00", "01 | 00"}}}});
    On(L"SelfTest")
        .Run({
            kSelfTestShow,
            {"display 0 goes as 0xFF",
             OnDisplay(0, CALL(ShowPattern(0x102))),
             {{"35 0A | 00 00 00 00 00 01 04 04 FF 02", "0B | 00 00"}}},
            {"self-test start", CALL(Start()), {}},
            {"self-test stop", AsType(8, OnDisplay(5, CALL(Stop()))), {{"35 0A | 00 01 00 00 00 00", "0B | 00 00"}}},
        });
}

TEST(DisplayPatterns, FollowsTheConfigurationOnlyWhereItNamesAServer)
{
    const auto asTest = AsType(4, CALL(ShowPattern(1)));
    const Dialogue toTest{{"40 00 | 12 01 00 04 01 00", "01 | 00"}};
    On(L"Unknown").Run({{"unknown value", asTest, toTest}});
    On(L"panel").Run({{"names are case-sensitive", asTest, toTest}});
    On(nullptr).Run({{"no value", asTest, toTest}});
    On(L"Panel").Run({
        {"the configuration wins at the next pattern",
         AsType(4, CALL(ShowPattern(1))),
         {{"0E 8A | 03 01 00 00 00 01 00 04 01 64", "8B | 00"}}},
        {"stop reads no configuration", CALL(Stop()), {}},
        {"rectangles read no configuration", CALL(ShowRectangleLevel(0, 0, 1, 1, 0)), {}, Fails(0x84160606)},
        {"start has set the server for them",
         [](IDisplayPatterns& it) {
             EXPECT_OK(it.Start());
             return it.ShowRectangleLevel(0, 0, 1, 1, 0);
         },
         {kPanelStart.dialogue[0], {"0E 8A | 03 01 00 00 00 01 02 0C 00 00 00 00 00 01 00 01 00 00", "8B | 00"}}},
    });

    // A failing query leaves the test type. The configuration is reached through the first framework view.
    for (const char* failing : {"GetText", "IFrameworkView"}) {
        SCOPED_TRACE(failing);
        Station station;
        station.product.configuration[kServerType] = L"Panel";
        station.faults.FailOnce(failing);
        const auto feature = station.Create<DisplayPatterns, IDisplayPatterns>();
        station.phone.Expect(kApeShow.dialogue);
        EXPECT_OK(feature->ShowPattern(7));
        EXPECT_EQ(TakeErrorText(), "");
    }
}

TEST(DisplayPatterns, DrawsRectangles)
{
    const auto quarters = CALL(ShowRectangleQuarters(10, 20, 101, 50, 40));
    const auto negative = CALL(ShowRectangleQuarters(-10, 0, -101, 3, 0));
    On(nullptr).Run({
        kPanelRectangle,
        kTestRectangle,
        {"panel quarters",
         AsType(2, quarters),
         {{"0E 8A | 03 01 00 00 00 04 01 0C 00 0A 00 14 00 32 00 19 28 00 01 0C 00 3C 00 14 00 32 00 19 28 21"
           "       01 0C 00 0A 00 2D 00 32 00 19 28 64 01 0C 00 3C 00 2D 00 32 00 19 28 42",
           "8B | 00"}}},
        {"test quarters of a negative size",
         AsType(4, negative),
         {{"40 00 | 12 04 1E 0C FF F6 00 00 FF CE 00 01 00 00 1E 0C FF C4 00 00 FF CE 00 01 00 21"
           "       1E 0C FF F6 00 01 FF CE 00 01 00 64 1E 0C FF C4 00 01 FF CE 00 01 00 42",
           "01 | 00"}}},
        {"test level",
         AsType(4, CALL(ShowRectangleLevel(0, 0, 0, 0, 0))),
         {{"40 00 | 12 01 09 0C 00 00 00 00 00 00 00 00 00 00", "01 | 00"}}},
        {"panel levels",
         AsType(2, CALL(ShowRectangleLevels(0, 0, 0, 0, 1, 2))),
         {{"0E 8A | 03 01 00 00 00 01 01 0C 00 00 00 00 00 00 00 00 01 02", "8B | 00"}}},
    });
}

TEST(DisplayPatterns, RefusesArgumentsBeforeSending)
{
    On(nullptr).Run({
        {"test type 3", CALL(put_TestType(3)), {}, Fails(0x84160606)},
        {"test type 0", CALL(put_TestType(0)), {}, Fails(0x84160606)},
        {"rectangle on the APE server", CALL(ShowRectangleLevel(0, 0, 10, 10, 101)), {}, Fails(0x84160606)},
        {"rectangle on the self-test server",
         AsType(8, CALL(ShowRectangleQuarters(0, 0, 1, 1, 0))),
         {},
         Fails(0x84160606)},
        {"second level", AsType(2, CALL(ShowRectangleLevels(0, 0, 10, 10, 50, 101))), {}, Fails(0x8416060A)},
        {"both levels", AsType(4, CALL(ShowRectangleLevels(0, 0, 10, 10, 101, 101))), {}, Fails(0x84160609)},
        {"negative level", AsType(4, CALL(ShowRectangleLevel(0, 0, 10, 10, -1))), {}, Fails(0x84160609)},
        {"quarter level", AsType(2, CALL(ShowRectangleQuarters(0, 0, 10, 10, 101))), {}, Fails(0x84160609)},
        {"negative display", CALL(put_DisplayNumber(-1)), {}, Fails(0x8416060E)},
        {"display 11 on the panel", AsType(2, CALL(put_DisplayNumber(11))), {}},
        {"display 11 on the self-test server", AsType(8, CALL(put_DisplayNumber(11))), {}, Fails(0x8416060E)},
        {"display 10 on the self-test server", AsType(8, CALL(put_DisplayNumber(10))), {}},
        {"null test type", CALL(get_TestType(nullptr)), {}, Fails(0x8416060F)},
        {"null display", CALL(get_DisplayNumber(nullptr)), {}, Fails(0x8416060F)},
    });
}

TEST(DisplayPatterns, KeepsItsProperties)
{
    Station station;
    const auto feature = station.Create<DisplayPatterns, IDisplayPatterns>();
    EXPECT_EQ(Get(feature, &IDisplayPatterns::get_TestType), 1);
    EXPECT_EQ(Get(feature, &IDisplayPatterns::get_DisplayNumber), 1);
    EXPECT_OK(feature->put_TestType(8));
    EXPECT_OK(feature->put_DisplayNumber(4));
    ExpectOutcome(feature->put_TestType(5), Fails(0x84160606));
    ExpectOutcome(feature->put_DisplayNumber(11), Fails(0x8416060E));
    EXPECT_EQ(Get(feature, &IDisplayPatterns::get_TestType), 8);
    EXPECT_EQ(Get(feature, &IDisplayPatterns2::get_DisplayNumber), 4);
    EXPECT_THAT(station.log.Traces(),
                ElementsAre("CDisplayPatterns::get_TestType", "CDisplayPatterns::get_DisplayNumber",
                            "CDisplayPatterns::put_DisplayNumber", "CDisplayPatterns::put_DisplayNumber",
                            "CDisplayPatterns::get_TestType", "CDisplayPatterns::get_DisplayNumber"));
}

TEST(DisplayPatterns, TracesOnlySomeRequests)
{
    const std::vector<std::pair<Row, std::vector<std::string>>> traced{
        {kApeShow, {"CDisplayPatterns::SendAndWaitSosMessage"}},
        {kPanelStart, {"CDisplayPatterns::Start", "CDisplayPatterns::SendAndWaitPanelMessage"}},
        {kTestShow, {}},
        {kSelfTestShow, {"CDisplayPatterns::SendAndWaitSelfTestMessage"}},
    };
    for (const auto& [row, traces] : traced) {
        SCOPED_TRACE(row.name);
        Station station;
        station.product.configuration[kServerType] = row.name.starts_with("APE")     ? L"ApeTest"
                                                     : row.name.starts_with("panel") ? L"Panel"
                                                     : row.name.starts_with("test")  ? L"Test"
                                                                                     : L"SelfTest";
        const auto feature = station.Create<DisplayPatterns, IDisplayPatterns>();
        station.phone.Expect(row.dialogue);
        EXPECT_OK(row.call(*feature));
        EXPECT_EQ(station.log.Traces(), traces);
    }
}

TEST(DisplayPatterns, MapsStatusesAndBadReplies)
{
    On(L"ApeTest").RunStatuses(kApeShow, 10, {{2, 0x84160601}}, 0x84160600);
    const std::map<int, unsigned long> panel{
        {1, 0x84160601}, {2, 0x84160602}, {3, 0x84160603}, {4, 0x84160604}, {5, 0x84160605}};
    for (const Row& row : {kPanelShow, kPanelStart})
        On(L"Panel").RunStatuses(row, 10, panel, 0x84160600);
    On(nullptr).RunStatuses(kPanelRectangle, 10, panel, 0x84160600);
    const std::map<int, unsigned long> test{{2, 0x84160601},  {3, 0x84160607},  {4, 0x84160602},
                                            {20, 0x84160603}, {21, 0x84160608}, {26, 0x84160605}};
    for (const Row& row : {kTestShow, kTestStart})
        On(L"Test").RunStatuses(row, 10, test, 0x84160600);
    On(nullptr).RunStatuses(kTestRectangle, 10, test, 0x84160600);
    On(L"SelfTest")
        .RunStatuses(kSelfTestShow, 11,
                     {{1, 0x8416060B},
                      {2, 0x84160602},
                      {3, 0x84160603},
                      {4, 0x84160604},
                      {5, 0x84160605},
                      {6, 0x8416060C},
                      {7, 0x8416060D}},
                     0x84160600);

    On(L"ApeTest").RunBadReplies({kApeShow}, FailsWithFrames(0x84160600));
    On(L"Panel").RunBadReplies({kPanelShow}, FailsWithFrames(0x84160600));
    On(L"Test").RunBadReplies({kTestStart}, FailsWithFrames(0x84160600));
    On(L"SelfTest").RunBadReplies({kSelfTestShow}, FailsWithFrames(0x84160600));
    On(nullptr).RunBadReplies({kPanelRectangle, kTestRectangle}, FailsWithFrames(0x84160600));
}

} // namespace

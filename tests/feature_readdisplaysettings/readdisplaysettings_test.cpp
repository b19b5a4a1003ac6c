#include "support/cases.h"

namespace {

using Row = Case<IReadDisplaySettings>;
const Cases<ReadDisplaySettings, IReadDisplaySettings> settings;

constexpr auto kRequest = "58 4E | 4D 00";
constexpr auto kReply = "4F | 00 01 F2 10 07 00 00 00 01 E0 00 00 03 20 00 00 00 10 FF FF FF FF";

const Row kRead{"read",
                [](IReadDisplaySettings& it) {
                    CComPtr<IDisplaySettings> result;
                    return it.ReadDisplaySettings(result.Put());
                },
                {{kRequest, kReply}}};

using Settings = std::array<LONG, 5>;

Settings ValuesOf(const CComPtr<IDisplaySettings>& result)
{
    return {Get(result, &IDisplaySettings::get_Setting1), Get(result, &IDisplaySettings::get_Setting2),
            Get(result, &IDisplaySettings::get_Setting3), Get(result, &IDisplaySettings::get_Setting4),
            Get(result, &IDisplaySettings::get_Setting5)};
}

TEST(ReadDisplaySettings, HasItsInterfaces)
{
    ExpectInterface(L"IReadDisplaySettings", L"{D0B83836-9F68-49BC-B2CC-62759CBAAAAE}", "ReadDisplaySettings");
    ExpectInterface(L"IDisplaySettings", L"{F63DD258-BA8D-4B47-B745-7AAEFFADCD3E}",
                    "get_Setting1 get_Setting2 get_Setting3 get_Setting4 get_Setting5");
}

TEST(ReadDisplaySettings, HandsOutTheSettingsThatOutliveTheFeature)
{
    const std::vector<std::pair<const char*, Settings>> replies{
        {kReply, {7, 480, 800, 16, -1}},
        {"4F | 00 01 F2 00 FF 00 80 00 00 00", {255, static_cast<LONG>(0x80000000), 0, 0, 0}}, // short: zeros follow
    };
    for (const auto& [reply, expected] : replies) {
        SCOPED_TRACE(reply);
        Station station;
        auto feature = station.Create<ReadDisplaySettings, IReadDisplaySettings>();
        station.phone.Expect({{kRequest, reply}});
        CComPtr<IDisplaySettings> result;
        ASSERT_OK(feature->ReadDisplaySettings(result.Put()));
        feature.Release();
        EXPECT_EQ(ValuesOf(result), expected);

        for (auto getter :
             {&IDisplaySettings::get_Setting1, &IDisplaySettings::get_Setting2, &IDisplaySettings::get_Setting3,
              &IDisplaySettings::get_Setting4, &IDisplaySettings::get_Setting5})
            ExpectOutcome((result.Get()->*getter)(nullptr), Fails(0x84162104));
        EXPECT_THAT(station.log.Traces(), IsEmpty());
        EXPECT_THAT(station.product.queries, IsEmpty());
        EXPECT_EQ(Query<ISupportErrorInfo>(result)->InterfaceSupportsErrorInfo(__uuidof(IDisplaySettings)), S_OK);
        EXPECT_TRUE(Query<ISetSubsystemAccess>(result));
        result.Release();
        EXPECT_THAT(station.log.Lines(), Contains("Constructing object class CDisplaySettings"));
        EXPECT_THAT(station.log.Lines(), Contains("Destroying object class CDisplaySettings"));
    }
}

TEST(ReadDisplaySettings, RefusesUnusableReplies)
{
    IDisplaySettings* untouched = reinterpret_cast<IDisplaySettings*>(0x1234);
    settings.Run({
        {"null pointer", CALL(ReadDisplaySettings(nullptr)), {}, Fails(0x84162104)},
        {"no sub-block", kRead.call, {{kRequest, "4F | 00 00 F2 10 07"}}, Fails(0x84162100)},
        {"another sub-block", kRead.call, {{kRequest, "4F | 00 01 F3 10 07"}}, Fails(0x84162100)},
        {"nothing after the status", kRead.call, {{kRequest, "4F | 00"}}, Fails(0x84162100)},
        {"the result stays as it was",
         [&](IReadDisplaySettings& it) {
             const HRESULT hr = it.ReadDisplaySettings(&untouched);
             EXPECT_EQ(untouched, reinterpret_cast<IDisplaySettings*>(0x1234));
             return hr;
         },
         {{kRequest, "4F | 01 01 F2 10 07"}},
         Fails(0x84162100)},
    });
    settings.RunStatuses(kRead, 10, {}, 0x84162100, Fails);
    settings.RunBadReplies({kRead}, Fails(0x84162103));
}

} // namespace

#include "support/cases.h"

namespace {

using Row = Case<IDisplayInformation>;
const Cases<DisplayInformation, IDisplayInformation> information;

constexpr auto kRequest = "0E BA | 00 00";

Row Reading(std::string name, const char* reply, Outcome outcome = {})
{
    return {std::move(name),
            [](IDisplayInformation& it) {
                CComPtr<IDisplayInfo> info;
                return it.Read(info.Put());
            },
            {{kRequest, reply}},
            outcome};
}

// Value1 to Value18, and the flag.
struct Lut {
    std::array<LONG, 18> values;
    VARIANT_BOOL flag;
    bool operator==(const Lut&) const = default;
};

void PrintTo(const Lut& lut, std::ostream* out)
{
    for (const LONG value : lut.values)
        *out << value << ' ';
    *out << "flag " << lut.flag;
}

// Each getter in its slot: Value2 stands after Flag.
Lut ReadBack(const CComPtr<IDisplayInfo>& info)
{
    using Getter = HRESULT (STDMETHODCALLTYPE IDisplayInfo::*)(LONG*);
    const Getter getters[] = {&IDisplayInfo::get_Value1,  &IDisplayInfo::get_Value2,  &IDisplayInfo::get_Value3,
                              &IDisplayInfo::get_Value4,  &IDisplayInfo::get_Value5,  &IDisplayInfo::get_Value6,
                              &IDisplayInfo::get_Value7,  &IDisplayInfo::get_Value8,  &IDisplayInfo::get_Value9,
                              &IDisplayInfo::get_Value10, &IDisplayInfo::get_Value11, &IDisplayInfo::get_Value12,
                              &IDisplayInfo::get_Value13, &IDisplayInfo::get_Value14, &IDisplayInfo::get_Value15,
                              &IDisplayInfo::get_Value16, &IDisplayInfo::get_Value17, &IDisplayInfo::get_Value18};
    Lut lut{};
    for (std::size_t i = 0; i < std::size(getters); ++i)
        lut.values[i] = Get(info, getters[i]);
    lut.flag = Get(info, &IDisplayInfo::get_Flag);
    return lut;
}

CComPtr<IDisplayInfo> ReadFrom(Station& station, const char* reply)
{
    auto feature = station.Create<DisplayInformation, IDisplayInformation>();
    station.phone.Expect({{kRequest, reply}});
    CComPtr<IDisplayInfo> info;
    EXPECT_OK(feature->Read(info.Put()));
    return info; // the feature is gone, the result stays
}

TEST(DisplayInformation, HasItsInterfaces)
{
    ExpectInterface(L"IDisplayInformation", L"{771BEE30-198E-45A6-86F8-7D6502F4873D}", "Read");
    std::string getters = "get_Value1";
    for (int i = 3; i <= 18; ++i)
        getters += " get_Value" + std::to_string(i);
    ExpectInterface(L"IDisplayInfo", L"{E71E0B84-D012-49E3-8549-298D7F7B799F}",
                    getters + " get_Flag get_Value2 get_Name");
}

TEST(DisplayInformation, WalksTheSubBlocks)
{
    const std::vector<std::pair<const char*, Lut>> replies{
        {"BB | 00 20 00 00 00 00", {{32}, VARIANT_FALSE}},
        {"BB | 00 20 00 00 00 03 03 04 AA BB 00 0C 01 02 03 04 05 06 07 08 09 0A 01 0A 11 12 13 14 15 16 17 01",
         {{32, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}, VARIANT_TRUE}},
        {"BB | 00 01 00 00 00 01 01 0A 11 12 13 14 15 16 17 00",
         {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}, VARIANT_FALSE}},
        {"BB | 00 01 00 00 00 01 01 0A 11 12 13 14 15 16 17 80",
         {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}, VARIANT_TRUE}},
        // The data stand where they stand, whatever the length byte says; what the reply lacks reads as 0.
        {"BB | 00 FF 00 00 00 02 00 03 0A 01 0C 0D 0E 0F 10 11",
         {{255, 10, 1, 12, 13, 14, 15, 16, 17, 0, 0, 13, 14, 15, 16, 17, 0, 0}, VARIANT_FALSE}},
    };
    for (const auto& [reply, expected] : replies) {
        SCOPED_TRACE(reply);
        Station station;
        const auto info = ReadFrom(station, reply);
        ASSERT_TRUE(info);
        EXPECT_EQ(ReadBack(info), expected);
        CComBSTR name;
        ASSERT_OK(info->get_Name(name.Put()));
        ASSERT_TRUE(name.Get());
        EXPECT_EQ(name.View(), L"");
    }
}

TEST(DisplayInformation, ItsResultAnswersNoQueryForIDispatch)
{
    Station station;
    const auto info = ReadFrom(station, "BB | 00 05 00 00 00 00");
    CComPtr<IDispatch> dispatch;
    EXPECT_HR(info->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Put())), E_NOINTERFACE);
    EXPECT_FALSE(Query<ISetSubsystemAccess>(info));
    EXPECT_EQ(Query<IUnknown>(info).Get(), info.Get());
    const auto errors = Station::As<ISupportErrorInfo>(info);
    EXPECT_HR(errors->InterfaceSupportsErrorInfo(__uuidof(IDisplayInfo)), S_OK);
    EXPECT_HR(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

    // Late binding still works through the interface itself.
    DISPID id = 0;
    auto name = const_cast<LPOLESTR>(L"Value1");
    ASSERT_OK(info->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
    VARIANT value{};
    DISPPARAMS none{};
    ASSERT_OK(info->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr));
    EXPECT_EQ(value.lVal, 5);

    for (const auto& call : std::vector<std::function<HRESULT()>>{
             [&] { return info->get_Value1(nullptr); }, [&] { return info->get_Value2(nullptr); },
             [&] { return info->get_Value18(nullptr); }, [&] { return info->get_Flag(nullptr); },
             [&] { return info->get_Name(nullptr); }})
        ExpectOutcome(call(), Fails(0x84160702));
    EXPECT_THAT(station.log.Traces(), ElementsAre("CDisplayInformation::Read"));
    EXPECT_THAT(station.product.queries, IsEmpty());
}

TEST(DisplayInformation, RefusesUnusableReplies)
{
    IDisplayInfo* untouched = reinterpret_cast<IDisplayInfo*>(0x1234);
    information.Run({
        {"null pointer", CALL(Read(nullptr)), {}, Fails(0x84160702)},
        Reading("sub-block 2", "BB | 00 01 00 00 00 01 02 04 00 00", FailsWithFrames(0x84160701)),
        Reading("sub-block 2 after good ones", "BB | 00 01 00 00 00 02 03 02 02 04 00 00", FailsWithFrames(0x84160701)),
        Reading("more sub-blocks announced than sent", "BB | 00 01 00 00 00 02 00 0C 01 02 03 04 05 06 07 08 09 0A",
                FailsWithFrames(0x84160701)),
        Reading("announced sub-blocks, none sent", "BB | 00 01 00 00 00 01", FailsWithFrames(0x84160701)),
        Reading("no count", "BB | 00 01", {}),
        {"the result stays as it was",
         [&](IDisplayInformation& it) {
             const HRESULT hr = it.Read(&untouched);
             EXPECT_EQ(untouched, reinterpret_cast<IDisplayInfo*>(0x1234));
             return hr;
         },
         {{kRequest, "BB | 01 01 00 00 00 00"}},
         FailsWithFrames(0x84160700)},
    });
    information.RunStatuses(Reading("read", "BB | 00 01 00 00 00 00"), 10, {}, 0x84160700);
    information.RunBadReplies({Reading("read", "BB | 00 01 00 00 00 00")}, FailsWithFrames(0x84160701));
}

} // namespace

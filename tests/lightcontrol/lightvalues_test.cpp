// The light values, calibration records and names that LightControl hands out, and that its callers fill in.

#include "support/cases.h"

namespace {

struct Values {
    Station station;
    CComPtr<ILightControl4> feature = station.Create<LightControl, ILightControl4>();

    CComPtr<ILightControlValues> First() const
    {
        CComPtr<ILightControlValues> values;
        EXPECT_OK(Station::As<ILightControl>(feature)->CreateLightControlValues(values.Put()));
        return values;
    }

    CComPtr<ILightControlValues2> Second() const
    {
        CComPtr<ILightControlValues2> values;
        EXPECT_OK(feature->CreateLightControlValues(values.Put()));
        return values;
    }
};

template <class Collection, class Item>
CComPtr<Item> ItemOf(const CComPtr<Collection>& collection, LONG index)
{
    CComPtr<Item> item;
    EXPECT_OK(collection->get_Item(index, item.Put()));
    return item;
}

std::wstring NameOf(auto item)
{
    CComBSTR name;
    EXPECT_OK(item->get_Name(name.Put()));
    return std::wstring(name.View());
}

TEST(LightValues, HaveTheirInterfaces)
{
    const std::string collection = "get_Count get_Item get__NewEnum Add Clear";
    ExpectInterface(L"ILightControlValue", L"{CC533F77-B937-4B9E-88EC-E249FC8ABA2B}", "get_Name get_State");
    ExpectInterface(L"ILightControlValue2", L"{83BBE1B0-BEF4-4563-910D-DD94952D1062}",
                    "get_Name get_Intensity SetRgb get_RgbComponentsExist get_RgbComponentRed get_RgbComponentGreen "
                    "get_RgbComponentBlue");
    ExpectInterface(L"ILightControlValues", L"{B6EB4A49-519C-4BF0-B4A4-A49A0347EC3F}", collection);
    ExpectInterface(L"ILightControlValues2", L"{8A11FB03-23E1-4B5B-BE3A-146B203E998C}", collection + " SetRgbForLight");
    ExpectInterface(L"ILightControlRgbValue", L"{F1A918BF-AAEF-4EF1-A9F3-54C622683E55}",
                    "get_Name get_WavelengthRed get_IntensityRed get_WavelengthGreen get_IntensityGreen "
                    "get_WavelengthBlue get_IntensityBlue");
    ExpectInterface(L"ILightControlRgbValues", L"{F12B663C-2424-47E0-9DB6-BFC798D1EE6B}", collection);
    ExpectInterface(L"ILightControlNames", L"{0E75674E-CAE8-45F3-9FB5-3B179C0CF15B}", "get_Count get_Item Add Clear");
}

TEST(LightValues, EachGenerationTakesItsOwnValues)
{
    Values bench;
    const CComBSTR red(L"Red");
    const auto first = bench.First();
    const auto second = bench.Second();

    ExpectOutcome(first->Add(red.Get(), -1), Fails(0x84160F02));
    EXPECT_OK(first->Add(red.Get(), 7)); // any other state
    ExpectOutcome(Query<ILightControlValues2>(first)->Add(red.Get(), 0), Fails(0x84160F1B));
    ExpectOutcome(Query<ILightControlValues2>(first)->SetRgbForLight(red.Get(), 1, 2, 3), Fails(0x84160F01));

    ExpectOutcome(Query<ILightControlValues>(second)->Add(red.Get(), 1), Fails(0x84160F1B));
    for (const LONG intensity : {0, 10000})
        EXPECT_OK(second->Add(red.Get(), intensity));
    for (const LONG intensity : {10001, -1})
        ExpectOutcome(second->Add(red.Get(), intensity), Fails(0x84160F03));
    EXPECT_EQ(Get(first, &ILightControlValues::get_Count), 1);
    EXPECT_EQ(Get(second, &ILightControlValues2::get_Count), 2);

    const auto state = ItemOf<ILightControlValues, ILightControlValue>(first, 1);
    EXPECT_EQ(NameOf(state), L"Red");
    EXPECT_EQ(Get(state, &ILightControlValue::get_State), 7);
    LONG value = 0;
    ExpectOutcome(Query<ILightControlValue2>(state)->get_Intensity(&value), Fails(0x84160F1B));
    ExpectOutcome(Query<ILightControlValue2>(state)->get_RgbComponentsExist(&value), Fails(0x84160F1B));

    const auto full = ItemOf<ILightControlValues2, ILightControlValue2>(second, 2);
    EXPECT_EQ(Get(full, &ILightControlValue2::get_Intensity), 10000);
    ExpectOutcome(Query<ILightControlValue>(full)->get_State(&value), Fails(0x84160F1B));
    ExpectOutcome(full->get_Name(nullptr), Fails(0x84160F12));
    ExpectOutcome(full->get_Intensity(nullptr), Fails(0x84160F12));
}

// The values tell their caller why they refuse, but leave the feature's log alone; a null pointer is logged.
TEST(LightValues, RefuseWithoutLogging)
{
    Values bench;
    const auto values = bench.Second();
    ASSERT_OK(values->Add(CComBSTR(L"Red").Get(), 0));
    LONG state = 0;
    ExpectOutcome(values->Add(CComBSTR(L"Red").Get(), 10001), Fails(0x84160F03));
    ExpectOutcome(values->SetRgbForLight(CComBSTR(L"Blue").Get(), 1, 2, 3), Fails(0x84160F01));
    ExpectOutcome(
        Query<ILightControlValue>(ItemOf<ILightControlValues2, ILightControlValue2>(values, 1))->get_State(&state),
        Fails(0x84160F1B));
    CComPtr<ILightControlRgbValues> records;
    ASSERT_OK(bench.feature->CreateLightControlRgbValues(records.Put()));
    ExpectOutcome(records->Add(CComBSTR(L"Red").Get(), 599, 0, 500, 0, 450, 0), Fails(0x84160F1D));
    EXPECT_THAT(bench.station.log.Errors(), testing::IsEmpty());

    ExpectOutcome(ItemOf<ILightControlValues2, ILightControlValue2>(values, 1)->get_Intensity(nullptr),
                  Fails(0x84160F12));
    EXPECT_THAT(bench.station.log.Errors(), testing::SizeIs(1));
}

TEST(LightValues, CarryAColourOnlyWhenGiven)
{
    Values bench;
    const auto values = bench.Second();
    for (const wchar_t* name : {L"Red", L"red", L"Red"})
        ASSERT_OK(values->Add(CComBSTR(name).Get(), 5000));

    // Exact names only, and only the first of two alike.
    EXPECT_OK(values->SetRgbForLight(CComBSTR(L"Red").Get(), 300, 128, 0));
    ExpectOutcome(values->SetRgbForLight(CComBSTR(L"RED").Get(), 1, 2, 3), Fails(0x84160F01));
    EXPECT_THAT(TakeErrorText(), testing::IsEmpty()); // taken by ExpectOutcome

    const auto coloured = ItemOf<ILightControlValues2, ILightControlValue2>(values, 1);
    EXPECT_EQ(Get(coloured, &ILightControlValue2::get_RgbComponentsExist), 1);
    LONG component = 42;
    ExpectOutcome(coloured->get_RgbComponentRed(&component), FailsSilently(0x84160F03));
    EXPECT_EQ(Get(coloured, &ILightControlValue2::get_RgbComponentGreen), 128);
    EXPECT_EQ(Get(coloured, &ILightControlValue2::get_RgbComponentBlue), 0);

    for (const LONG index : {2, 3}) {
        const auto plain = ItemOf<ILightControlValues2, ILightControlValue2>(values, index);
        EXPECT_EQ(Get(plain, &ILightControlValue2::get_RgbComponentsExist), 0);
        EXPECT_HR(plain->get_RgbComponentRed(&component), S_FALSE);
        EXPECT_EQ(component, 42);
    }
}

TEST(LightValues, CollectionsCountFromOneAndEnumerate)
{
    Values bench;
    const auto values = bench.Second();
    for (const wchar_t* name : {L"A", L"B"})
        ASSERT_OK(values->Add(CComBSTR(name).Get(), 0));
    CComPtr<ILightControlValue2> item;
    EXPECT_HR(values->get_Item(0, item.Put()), E_INVALIDARG);
    EXPECT_HR(values->get_Item(3, item.Put()), E_FAIL);
    EXPECT_EQ(NameOf(ItemOf<ILightControlValues2, ILightControlValue2>(values, 2)), L"B");

    CComPtr<IUnknown> unknown;
    ASSERT_OK(values->get__NewEnum(unknown.Put()));
    const auto enumerator = Station::As<IEnumVARIANT>(unknown);
    VARIANT got[3]{};
    ULONG fetched = 0;
    EXPECT_HR(enumerator->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].vt, VT_DISPATCH);
    EXPECT_EQ(NameOf(Station::As<ILightControlValue2>(CComPtr<IDispatch>(got[1].pdispVal))), L"B");
    for (VARIANT& each : got)
        VariantClear(&each);

    // Clear empties both lists, whichever interface it is called through.
    EXPECT_OK(Query<ILightControlValues>(values)->Clear());
    EXPECT_EQ(Get(values, &ILightControlValues2::get_Count), 0);
}

TEST(LightValues, CalibrationRecordsCheckTheirWavelengths)
{
    Values bench;
    CComPtr<ILightControlRgbValues> records;
    ASSERT_OK(bench.feature->CreateLightControlRgbValues(records.Put()));
    const CComBSTR name(L"Rgb");
    const struct {
        LONG red, green, blue;
        HRESULT hr;
    } rows[] = {
        {600, 495, 400, S_OK},
        {750, 600, 495, S_OK},
        {599, 500, 450, static_cast<HRESULT>(0x84160F1D)},
        {751, 500, 450, static_cast<HRESULT>(0x84160F1D)},
        {700, 601, 450, static_cast<HRESULT>(0x84160F1E)},
        {700, 494, 450, static_cast<HRESULT>(0x84160F1E)},
        {700, 500, 399, static_cast<HRESULT>(0x84160F1F)},
        {700, 500, 496, static_cast<HRESULT>(0x84160F1F)},
        {599, 601, 399, static_cast<HRESULT>(0x84160F1D)}, // the first range that fails
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.red) + "/" + std::to_string(row.green) + "/" + std::to_string(row.blue));
        const HRESULT hr = records->Add(name.Get(), row.red, -1, row.green, 70000, row.blue, 3);
        ExpectOutcome(hr, row.hr == S_OK ? Outcome() : Fails(row.hr));
    }
    EXPECT_EQ(Get(records, &ILightControlRgbValues::get_Count), 2);

    CComPtr<ILightControlRgbValue> record;
    ASSERT_OK(records->get_Item(2, record.Put()));
    EXPECT_EQ(NameOf(record), L"Rgb");
    const std::vector<LONG> stored{Get(record, &ILightControlRgbValue::get_WavelengthRed),
                                   Get(record, &ILightControlRgbValue::get_IntensityRed),
                                   Get(record, &ILightControlRgbValue::get_WavelengthGreen),
                                   Get(record, &ILightControlRgbValue::get_IntensityGreen),
                                   Get(record, &ILightControlRgbValue::get_WavelengthBlue),
                                   Get(record, &ILightControlRgbValue::get_IntensityBlue)};
    EXPECT_EQ(stored, (std::vector<LONG>{750, -1, 600, 70000, 495, 3})); // intensities as they came
    ExpectOutcome(record->get_IntensityBlue(nullptr), Fails(0x84160F12));
    EXPECT_OK(records->Clear());
    EXPECT_EQ(Get(records, &ILightControlRgbValues::get_Count), 0);
}

TEST(LightValues, NamesCountFromZero)
{
    Values bench;
    CComPtr<ILightControlNames> names;
    ASSERT_OK(bench.feature->CreateLightControlNames(names.Put()));
    CComBSTR name;
    ExpectOutcome(names->get_Item(0, name.Put()), Fails(0x840E0503));
    for (int twice = 0; twice < 2; ++twice)
        ASSERT_OK(names->Add(CComBSTR(L"Key").Get()));
    ASSERT_OK(names->Add(nullptr));
    EXPECT_EQ(Get(names, &ILightControlNames::get_Count), 3);
    EXPECT_OK(names->get_Item(1, name.Put()));
    EXPECT_EQ(name.View(), L"Key");
    EXPECT_OK(names->get_Item(2, name.Put()));
    EXPECT_EQ(name.Get(), nullptr);
    for (const LONG index : {-1, 3})
        ExpectOutcome(names->get_Item(index, name.Put()), Fails(0x840E0503));
    ExpectOutcome(names->get_Item(0, nullptr), Fails(0x84160F12));
    ExpectOutcome(names->get_Count(nullptr), Fails(0x84160F12));
    EXPECT_OK(names->Clear());
    EXPECT_EQ(Get(names, &ILightControlNames::get_Count), 0);
}

TEST(LightValues, OutliveTheFeature)
{
    CComPtr<ILightControlValues2> values;
    CComPtr<ILightControlNames> names;
    CComPtr<ILightControlRgbValues> records;
    {
        Station station;
        auto feature = station.Create<LightControl, ILightControl4>();
        ASSERT_OK(feature->CreateLightControlValues(values.Put()));
        ASSERT_OK(values->Add(CComBSTR(L"Red").Get(), 100));
        ASSERT_OK(feature->CreateLightControlNames(names.Put()));
        ASSERT_OK(feature->CreateLightControlRgbValues(records.Put()));
        feature.Release();
        EXPECT_EQ(station.Leftovers(), "");
    }
    const auto item = ItemOf<ILightControlValues2, ILightControlValue2>(values, 1);
    EXPECT_OK(values->Add(CComBSTR(L"Green").Get(), 200));
    EXPECT_OK(item->SetRgb(1, 2, 3));
    EXPECT_EQ(Get(item, &ILightControlValue2::get_RgbComponentBlue), 3);
    ExpectOutcome(values->Add(CComBSTR(L"Blue").Get(), 20000), Fails(0x84160F03));
    EXPECT_OK(names->Add(CComBSTR(L"Red").Get()));
    EXPECT_OK(records->Add(CComBSTR(L"Red").Get(), 700, 1, 500, 2, 450, 3));
}

} // namespace

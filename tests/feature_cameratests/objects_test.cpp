#include "camera.h"

namespace {

template <class Object, class... Getters>
std::vector<LONG> Values(const CComPtr<Object>& object, Getters... getters)
{
    return {Get(object, getters)...};
}

TEST(CameraSettings, HoldWhatTheyAreGiven)
{
    Station station;
    const auto feature = station.Create<CameraTests, ICameraTests13>();
    const auto first = Station::As<ICameraTests>(feature);
    using S = ICameraSettings;
    CComPtr<S> settings;
    ASSERT_OK(first->CreateCameraSettings(settings.Put()));
    EXPECT_THAT(Values(settings, &S::get_SecondMode, &S::get_FirstMode, &S::get_CameraNumber, &S::get_ImageFormat,
                       &S::get_Resolution, &S::get_CaptureParameter, &S::get_FlashWhiteBalanceTest,
                       &S::get_AutoFocusTest),
                ElementsAre(0, 0, 1, 2, 2, 4, 0, 0));
    EXPECT_OK(settings->put_ImageFormat(-5)); // nothing is checked here
    EXPECT_THAT(Values(settings, &S::get_ImageFormat, &S::get_Resolution), ElementsAre(-5, 2));
    EXPECT_OK(settings->put_Resolution(7));
    EXPECT_THAT(Values(settings, &S::get_ImageFormat, &S::get_Resolution), ElementsAre(-5, 7));
    const auto errors = Station::As<ISupportErrorInfo>(settings);
    EXPECT_HR(errors->InterfaceSupportsErrorInfo(__uuidof(ICameraSettings)), S_OK);
    EXPECT_HR(errors->InterfaceSupportsErrorInfo(__uuidof(ICameraSettings2)), S_FALSE);
    ExpectOutcome(settings->get_CameraNumber(nullptr), Fails(0x84161206));

    using S2 = ICameraSettings2;
    const auto second = Settings2(*feature, 1);
    EXPECT_THAT(Values(second, &S2::get_SecondMode, &S2::get_FirstMode, &S2::get_CameraNumber, &S2::get_ImageFormat,
                       &S2::get_Resolution, &S2::get_CaptureParameter),
                ElementsAre(0, 0, 1, 2, 2, 4));
    EXPECT_FALSE(Query<ICameraSettings>(second));

    using A = ICameraActivationSettings;
    CComPtr<A> activation;
    ASSERT_OK(feature->CreateCameraActivationSettings(activation.Put()));
    EXPECT_THAT(
        Values(activation, &A::get_CameraNumber, &A::get_ActivationMode, &A::get_PowerParameter, &A::get_PowerValue),
        ElementsAre(1, 0, 0, 0));
    EXPECT_OK(activation->put_PowerValue(0x12345));
    EXPECT_EQ(Get(activation, &A::get_PowerValue), 0x12345);

    EXPECT_THAT(station.log.Lines(), Contains(HasSubstr("Constructing object class CCameraSettings2")));
    ExpectOutcome(first->CreateCameraSettings(nullptr), Fails(0x84161206));
    ExpectOutcome(feature->CreateCameraSettings2(nullptr), Fails(0x84161206));
    ExpectOutcome(feature->CreateCameraSensorTests(nullptr), Fails(0x84161206));
    EXPECT_HR(feature->CreateCameraActivationSettings(nullptr), E_POINTER);
    EXPECT_OK(first->Reserved1(5));
    EXPECT_OK(first->Reserved2());

    const auto eleventh = Station::As<ICameraTests11>(feature);
    EXPECT_OK(eleventh->put_ResultRecordSet(2));
    EXPECT_EQ(Get(eleventh, &ICameraTests11::get_ResultRecordSet), 2);
    ExpectOutcome(eleventh->get_ResultRecordSet(nullptr), Fails(0x84161206));
    LONG timeout = 0;
    EXPECT_OK(eleventh->get_Timeout(1, &timeout));
    EXPECT_OK(eleventh->get_Timeout(1, nullptr));
    ExpectOutcome(eleventh->get_Timeout(0, nullptr), Fails(0x84161206));
}

std::vector<LONG> Enumerate(const CComPtr<ICameraSensorTests>& tests)
{
    CComPtr<IUnknown> unknown;
    EXPECT_OK(tests->get__NewEnum(unknown.Put()));
    const auto enumerator = Station::As<IEnumVARIANT>(unknown);
    std::vector<LONG> ids;
    VARIANT item;
    while (enumerator->Next(1, &item, nullptr) == S_OK) {
        EXPECT_EQ(item.vt, VT_I4);
        ids.push_back(item.lVal);
    }
    return ids;
}

TEST(CameraSensorTestList, KeepsEachIdOnce)
{
    Station station;
    const auto feature = station.Create<CameraTests, ICameraTests13>();
    CComPtr<ICameraSensorTests> tests;
    ASSERT_OK(feature->CreateCameraSensorTests(tests.Put()));
    LONG id = 0;
    EXPECT_EQ(Get(tests, &ICameraSensorTests::get_Count), 0);
    ExpectOutcome(tests->get_Item(0, &id), FailsSilently(0x84161202));
    EXPECT_THAT(Enumerate(tests), IsEmpty());

    EXPECT_OK(tests->Add(3));
    EXPECT_OK(tests->Add(1));
    ExpectOutcome(tests->Add(3), FailsSilently(0x84161235));
    EXPECT_EQ(Get(tests, &ICameraSensorTests::get_Count), 2);
    EXPECT_OK(tests->get_Item(0, &id));
    EXPECT_EQ(id, 3);
    EXPECT_OK(tests->get_Item(1, &id));
    EXPECT_EQ(id, 1);
    ExpectOutcome(tests->get_Item(2, &id), FailsSilently(0x84161202));
    ExpectOutcome(tests->get_Item(-1, &id), FailsSilently(0x84161202));
    ExpectOutcome(tests->get_Item(0, nullptr), Fails(0x84161206));
    ExpectOutcome(tests->get_Count(nullptr), Fails(0x84161206));

    CComPtr<IUnknown> unknown;
    ASSERT_OK(tests->get__NewEnum(unknown.Put()));
    EXPECT_OK(tests->Add(0));
    EXPECT_OK(tests->Add(-7));
    EXPECT_THAT(Enumerate(tests), ElementsAre(3, 1, 0, -7));
    const auto early = Station::As<IEnumVARIANT>(unknown);
    VARIANT items[5];
    ULONG fetched = 0;
    early->Next(5, items, &fetched);
    EXPECT_EQ(fetched, 2u); // made before the last two were added

    EXPECT_OK(tests->Clear());
    EXPECT_EQ(Get(tests, &ICameraSensorTests::get_Count), 0);
    EXPECT_OK(tests->Add(3));
    EXPECT_HR(tests->get__NewEnum(nullptr), E_POINTER);
    EXPECT_HR(Station::As<ISupportErrorInfo>(tests)->InterfaceSupportsErrorInfo(__uuidof(ICameraSensorTests)), S_OK);
    EXPECT_HR(Station::As<ISupportErrorInfo>(tests)->InterfaceSupportsErrorInfo(__uuidof(ICameraSettings)), S_FALSE);
}

TEST(CameraResultObjects, AnswerForTheirOwnInterfaces)
{
    ExpectInterface(L"IPictureResults", L"{C5A9EC8B-5880-4768-AFEF-EBEC638CF79F}",
                    "get_Brightness get_ColourDifference get_LargeBlemishClusters get_SizeOfLargestCluster "
                    "get_DeadPixels get_MildDeadPixels get_CornerDarkening get_ExtraValue1 get_ExtraValue2 "
                    "get_ExtraValue3 get_DetailValue1 get_DetailValue2 get_DetailValue3 get_DetailValue4 "
                    "get_DetailValue5 get_DetailValue6 get_DetailValue7 get_DetailValue8 get_DetailValue9 "
                    "get_DetailValue10 get_DetailValue11 get_DetailValue12 get_DetailValue13 get_DetailValue14 "
                    "get_DetailValue15 get_DetailValue16 get_DetailValue17 get_DetailValue18 get_ResultGroups");
    ExpectInterface(L"IAutoFocusTestResults", L"{12A9DAD9-5EA1-4EE9-93DA-2B913DFBD11B}",
                    "get_TotalNumberOfPixels get_InfinityPositionVignetting get_InfinityPositionAverageBrightnessLow "
                    "get_InfinityPositionAverageBrightnessHigh get_MacroPositionVignetting "
                    "get_MacroPositionAverageBrightnessLow get_MacroPositionAverageBrightnessHigh");
    ExpectInterface(L"IFlashWhiteBalanceResults", L"{723D971F-6DEA-4587-BF6E-0D96B08AA04D}",
                    "get_WhiteBalanceValue1 get_WhiteBalanceValue2");

    Station station;
    Sos(station);
    const auto feature = station.Create<CameraTests, ICameraTests13>();
    station.phone.Expect(
        {{"58 F0 | 12 00", "F0 | 13 07 00"},
         {"58 13 | 26 04 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 01 58 67 08 01 02 00 01 00 00", "14 | 00 00"},
         {"58 13 | 2D 00", "14 | 00 01 0D 00 00 00"},
         {"58 13 | 2D 00", "14 | 00 01 0D 00 00 01 24 14 00 00 00 00 00 01 00 00 00 02 00 00 00 03 "
                           "00 00 00 04"}});
    CComPtr<ICameraSensorTests> tests;
    ASSERT_OK(feature->CreateCameraSensorTests(tests.Put()));
    ASSERT_OK(tests->Add(1));
    ASSERT_OK(feature->StartSensorTest(Settings2(*feature).Get(), tests.Get()));
    CComPtr<ICameraSensorTestResults6> results;
    ASSERT_OK(feature->ReadSensorTestResults6(results.Put()));
    const auto errors = Station::As<ISupportErrorInfo>(results);
    for (const IID* iid : {&__uuidof(ICameraSensorTestResults), &__uuidof(ICameraSensorTestResults2),
                           &__uuidof(ICameraSensorTestResults3), &__uuidof(ICameraSensorTestResults4),
                           &__uuidof(ICameraSensorTestResults5), &__uuidof(ICameraSensorTestResults6)})
        EXPECT_HR(errors->InterfaceSupportsErrorInfo(*iid), S_OK);
    EXPECT_HR(errors->InterfaceSupportsErrorInfo(__uuidof(IPictureResults)), S_FALSE);
    EXPECT_HR(errors->InterfaceSupportsErrorInfo(IID_IUnknown), S_FALSE);
    const auto second = Station::As<ICameraSensorTestResults2>(results);
    EXPECT_EQ(Get(second, &ICameraSensorTestResults2::get_MacroVignetting), -1);
    EXPECT_EQ(Get(results, &ICameraSensorTestResults6::get_NDFilterBrightnessHigh), 2);
    EXPECT_EQ(Get(results, &ICameraSensorTestResults6::get_BlemishCount), -1);
    EXPECT_EQ(Get(Station::As<ICameraSensorTestResults>(results), &ICameraSensorTestResults::get_Brightness), -1);
    EXPECT_THAT(Sim::SleepRecorder::sleeps, ElementsAre(1000));
    EXPECT_THAT(station.log.Traces(), Contains("CCameraSensorTestResults::get_BlemishCount"));
}

} // namespace

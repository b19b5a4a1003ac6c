/*
 * Checks camera power switching, picture start and snap, route selection and status mapping by
 * comparing calls with scripted exchanges of frames. A row or an Expect call gives the frames the
 * feature must send and the replies it gets, and the outcome is compared with success or an exact
 * error code. Frames opening with 58 belong to the test server and frames opening with 61 to the
 * camera server; the configured operating system picks between them. Some tests keep one Station
 * through several steps, and there the order of the calls is part of what is checked.
 */
#include "camera.h"
#include "support/typelibrary.h"

namespace {

using Row13 = Case<ICameraTests13>;
using Row2 = Case<ICameraTests2>;
using Row5 = Case<ICameraTests5>;
// Pairs an interface version with a route: Sos leads to the test server, Kyr to the camera server.
// The rows given to Run then need to state just the call, its frames and the outcome.
const Cases<CameraTests, ICameraTests13> sos13{Sos};
const Cases<CameraTests, ICameraTests13> kyr13{Kyr};
const Cases<CameraTests, ICameraTests2> sos2{Sos};
const Cases<CameraTests, ICameraTests2> kyr2{Kyr};
const Cases<CameraTests, ICameraTests5> kyr5{Kyr};
const Cases<CameraTests, ICameraTests5> sos5{Sos};

// After the bar come the status and the number of sub-blocks, so this is success with nothing
// attached. By contrast, 14 | 00 01 55 04 40 00 further down carries one sub-block: type 55,
// length 4 including the type and length bytes, then 40 00.
const char* kSosOk = "14 | 00 00";

// Returns a call for a row. The numbers are captured by value because the row runs the lambda
// after this function has returned, when its parameters are gone.
auto StartActivation(LONG camera, LONG mode, LONG parameter, LONG value)
{
    return [=](ICameraTests13& it) {
        CComPtr<ICameraActivationSettings> settings;
        EXPECT_OK(it.CreateCameraActivationSettings(settings.Put()));
        EXPECT_OK(settings->put_CameraNumber(camera));
        EXPECT_OK(settings->put_ActivationMode(mode));
        EXPECT_OK(settings->put_PowerParameter(parameter));
        EXPECT_OK(settings->put_PowerValue(value));
        return it.Start(settings.Get());
    };
}

// Start and Snap of the first two versions, with settings changed by `set`.
template <class Set>
auto WithSettings1(HRESULT (STDMETHODCALLTYPE ICameraTests2::*method)(ICameraSettings*), Set set)
{
    // The setter runs before the call, so the method sees the changed settings. The member pointer
    // lets one wrapper serve Activate, Deactivate, Start and Snap, which share a signature in
    // ICameraTests2.
    return [=](ICameraTests2& it) {
        const auto settings = Settings1(it);
        set(*settings);
        // The parentheses are needed: a call binds tighter than the member pointer operator.
        return (it.*method)(settings.Get());
    };
}

// For rows in which the settings stay as Settings1 returns them.
const auto kDefaults = [](ICameraSettings&) {};

TEST(CameraTests, HasItsInterfaces)
{
    // This list has no trailing space, whereas common, fourth and sixth end with one so that
    // further names can be appended directly.
    const std::string first = "Start Reserved1 Reserved2 GetPictureResults GetFlashWhiteBalanceResults FlashLight Snap "
                              "get_TestType put_TestType CreateCameraSettings";
    const std::string common = "FlashLight Snap CreateCameraSettings2 SaveImageToPC ";
    const std::string fourth = common + "Activate Deactivate CreateCameraSensorTests StartSensorTest "
                                        "GetSensorTestResultsFromProduct StartFlashWhiteBalanceTest "
                                        "GetFlashWhiteBalanceResultsFromProduct ";
    // ICameraTests6 appends nothing to this list and therefore cuts off its last character, the
    // space.
    const std::string sixth = common + "Start Deactivate CreateCameraSensorTests StartSensorTest "
                                       "GetSensorTestResultsFromProduct StartFlashWhiteBalanceTest "
                                       "GetFlashWhiteBalanceResultsFromProduct StartAutoFocusTest "
                                       "GetAutoFocusTestResult CreateCameraActivationSettings ";
    // Written out rather than built on sixth, because GetSensorTestResultsFromProduct is no longer
    // in the list from ICameraTests11 on.
    const std::string eleventh = common + "Start Deactivate CreateCameraSensorTests StartSensorTest "
                                          "StartFlashWhiteBalanceTest GetFlashWhiteBalanceResultsFromProduct "
                                          "StartAutoFocusTest GetAutoFocusTestResult CreateCameraActivationSettings "
                                          "ReadSensorTestResults4 put_Timeout get_Timeout GetAutoFocusTestResults "
                                          "ReadSensorTestResults5 put_ResultRecordSet get_ResultRecordSet";
    // ICameraTests11 and ICameraTests12 have the same method names. They differ in the IID and in
    // the arguments of SaveImageToPC, which are counted separately below.
    const std::tuple<const wchar_t*, const wchar_t*, std::string> interfaces[] = {
        {L"ICameraTests", L"{8CE026F6-C2DE-479B-955A-0FCF85C06039}", first},
        {L"ICameraTests2", L"{5ADE0030-64DC-4FB4-A9C6-FC70DDBD64C0}", first + " SaveImageToPC Activate Deactivate"},
        {L"ICameraTests3", L"{D61BD156-FB07-4805-A331-99F9FCF52427}",
         common + "Activate Deactivate CreateCameraSensorTests RunSensorTest RunFlashWhiteBalanceTest "
                  "RunAutoFocusTest"},
        {L"ICameraTests4", L"{19C71C36-E465-4307-8B40-21B237B4668A}", fourth + "RunAutoFocusTest"},
        {L"ICameraTests5", L"{AD780B4C-91D7-411D-8C6D-6BD184C24B7D}",
         fourth + "StartAutoFocusTest GetAutoFocusTestResult"},
        {L"ICameraTests6", L"{A29E85F3-CD1A-4E11-A2B7-CBC24130F9E5}", sixth.substr(0, sixth.size() - 1)},
        {L"ICameraTests7", L"{D64087FE-1002-412A-8E36-F41B5CD5346F}",
         sixth + "ReadSensorTestResults2 put_Timeout get_Timeout"},
        {L"ICameraTests8", L"{B441D3D3-0863-4100-9579-A8A4907AEF04}",
         sixth + "ReadSensorTestResults3 put_Timeout get_Timeout"},
        {L"ICameraTests9", L"{0C7DB340-3729-41AF-9F6C-7B611E58E9A7}",
         sixth + "ReadSensorTestResults3 put_Timeout get_Timeout GetAutoFocusTestResults"},
        {L"ICameraTests10", L"{22DB80F0-1D26-4D50-A08E-FD7AF0C54A33}",
         sixth + "ReadSensorTestResults4 put_Timeout get_Timeout GetAutoFocusTestResults"},
        {L"ICameraTests11", L"{5B67D8F1-5741-4FF5-B5E7-A51963D9419C}", eleventh},
        {L"ICameraTests12", L"{7E49229E-543B-4B9B-A8E6-5BD2F1FDFE0B}", eleventh},
        {L"ICameraTests13", L"{0A3AD676-368B-4FFB-8CF6-40889D1C68D7}", eleventh + " ReadSensorTestResults6"},
    };
    for (const auto& [name, iid, methods] : interfaces)
        ExpectInterface(name, iid, methods);
    // The forms of the picture save differ in their arguments.
    const auto saveArguments = [](const wchar_t* name) {
        for (const Method& method : MethodsOf(Sim::GuidOf(name)))
            if (method.name == "SaveImageToPC")
                return method.parameters.size();
        // Zero marks an interface without the method, so a missing SaveImageToPC shows up as a
        // wrong count.
        return std::size_t{0};
    };
    EXPECT_EQ(saveArguments(L"ICameraTests2"), 2u);
    EXPECT_EQ(saveArguments(L"ICameraTests3"), 2u);
    EXPECT_EQ(saveArguments(L"ICameraTests11"), 4u);
    EXPECT_EQ(saveArguments(L"ICameraTests12"), 5u);
    ExpectInterface(L"ICameraSettings", L"{FABDE219-6502-4036-AB53-BC0356028C14}",
                    "get_SecondMode put_SecondMode get_FirstMode put_FirstMode put_CameraNumber get_CameraNumber "
                    "put_ImageFormat get_ImageFormat put_Resolution get_Resolution put_CaptureParameter "
                    "get_CaptureParameter put_FlashWhiteBalanceTest get_FlashWhiteBalanceTest put_AutoFocusTest "
                    "get_AutoFocusTest");
    ExpectInterface(L"ICameraSettings2", L"{81FBDA9E-134D-4ADE-A2DD-2D0232B849E8}",
                    "get_SecondMode put_SecondMode get_FirstMode put_FirstMode put_CameraNumber get_CameraNumber "
                    "put_ImageFormat get_ImageFormat put_Resolution get_Resolution put_CaptureParameter "
                    "get_CaptureParameter");
    ExpectInterface(L"ICameraActivationSettings", L"{75EF58B9-2D75-4244-B296-3832CFE1D6B4}",
                    "put_CameraNumber get_CameraNumber put_ActivationMode get_ActivationMode put_PowerParameter "
                    "get_PowerParameter put_PowerValue get_PowerValue");
    ExpectInterface(L"ICameraSensorTests", L"{21AE03F0-7BFB-457A-B66B-5035A1A9D37C}",
                    "get_Count get_Item get__NewEnum Add Clear");
}

TEST(CameraTests, ReadsTheRouteFromTheConfiguration)
{
    Station station;
    const auto feature = station.Create<CameraTests, ICameraTests13>();
    EXPECT_EQ(Get(Station::As<ICameraTests>(feature), &ICameraTests::get_TestType), 0);
    ExpectOutcome(feature->FlashLight(1), Fails(0x8416123D)); // nothing configured, nothing put

    station.product.configuration[kOperatingSystem] = L"sos"; // not recognised
    // Both pointers lead to the same object: the type put through ICameraTests decides the route
    // of the FlashLight call on ICameraTests13.
    const auto first = Station::As<ICameraTests>(feature);
    EXPECT_OK(first->put_TestType(1));
    // With an unrecognised system the type put by hand counts, and type 1 means the test server,
    // hence a 58 frame. The call succeeds, yet the configuration error is still logged.
    station.phone.Expect({{"58 46 | 10 01 00 00 00 00", "47 | 00 00"}});
    EXPECT_OK(feature->FlashLight(1));
    EXPECT_THAT(station.log.Errors(), Contains(HasSubstr("0x8416123D")));

    // A refused type leaves the earlier one in place, so 1 is read back.
    ExpectOutcome(first->put_TestType(3), Fails(0x8416123D));
    EXPECT_EQ(Get(first, &ICameraTests::get_TestType), 1);
    // A recognised system overrides the type put by hand: the next FlashLight goes to the camera
    // server, and afterwards get_TestType reports 2 instead of 1.
    station.product.configuration[kOperatingSystem] = L"Kyr";
    station.phone.Expect({{"61 09 | 01 05", "0A | 00 00"}});
    EXPECT_OK(feature->FlashLight(1));
    EXPECT_EQ(Get(first, &ICameraTests::get_TestType), 2);
    ExpectOutcome(first->get_TestType(nullptr), Fails(0x84161206));
}

TEST(CameraTests, SwitchesPower)
{
    const char* ok = "03 | 00 00";
    // The camera server's version decides the form of the frame. For Activate(2, 1), version 7
    // gets 40 in the fourth byte and no sub-block, version 8 gets the sub-block 27 04 00 01 and
    // version 11 gets 27 04 01 00. For Activate(1, 0), version 9 gets no sub-block, while 0C,
    // version 12, gets 27 04 00 00. Deactivate has one form and asks for no version.
    kyr5.Run({
        {"server 8",
         CALL(Activate(2, 1)),
         {CameraServerVersion("08 00"), {"61 02 | 02 00 00 00 00 01 27 04 00 01", ok}}},
        {"server 11",
         CALL(Activate(2, 1)),
         {CameraServerVersion("0B 00"), {"61 02 | 02 00 00 00 00 01 27 04 01 00", ok}}},
        {"server 7", CALL(Activate(2, 1)), {CameraServerVersion("07 09"), {"61 02 | 02 00 00 40 00 00", ok}}},
        {"server 11, off",
         CALL(Activate(1, 0)),
         {CameraServerVersion("0C 00"), {"61 02 | 01 00 00 00 00 01 27 04 00 00", ok}}},
        {"server 9, off", CALL(Activate(1, 0)), {CameraServerVersion("09 00"), {"61 02 | 01 00 00 00 00 00", ok}}},
        {"server 7, off", CALL(Activate(1, 2)), {CameraServerVersion("07 00"), {"61 02 | 01 00 00 00 00 00", ok}}},
        {"deactivate", CALL(Deactivate(3)), {{"61 04 | 03 00", "05 | 00 00"}}},
    });
    // 57 03 announces three sub-blocks: 4E, FA with the camera number and F7 with the mode. Mode 2
    // of Activate is expressed by leaving F7 out, which lowers the count to 57 02. Deactivate
    // turns 58 59 into 59 59 and names just the camera.
    sos5.Run({
        {"activate", CALL(Activate(2, 1)), {{"58 13 | 57 03 4E 08 58 59 00 00 00 00 FA 04 02 00 F7 04 00 01", kSosOk}}},
        {"activate, mode 2", CALL(Activate(2, 2)), {{"58 13 | 57 02 4E 08 58 59 00 00 00 00 FA 04 02 00", kSosOk}}},
        {"deactivate", CALL(Deactivate(4)), {{"58 13 | 57 02 4E 08 59 59 00 00 00 00 FA 04 04 00", kSosOk}}},
    });
    // Start numbers its modes differently from Activate: here 0 leaves F7 out and 2 is sent as F7
    // 04 00 02. The power value 0x0102 travels high byte first as 01 02, and the power parameter
    // turns the byte before it into 58 for 1 or 59 for 0.
    sos13.Run({
        {"start",
         StartActivation(1, 2, 1, 0x0102),
         {{"58 13 | 57 03 4E 08 58 58 01 02 00 00 FA 04 01 00 F7 04 00 02", kSosOk}}},
        {"start, parameter 0",
         StartActivation(1, 2, 0, 0x0102),
         {{"58 13 | 57 03 4E 08 58 59 01 02 00 00 FA 04 01 00 F7 04 00 02", kSosOk}}},
        {"start without mode",
         StartActivation(3, 0, 0, 0),
         {{"58 13 | 57 02 4E 08 58 59 00 00 00 00 FA 04 03 00", kSosOk}}},
        {"status 4",
         StartActivation(1, 0, 0, 0),
         {{"58 13 | 57 02 4E 08 58 59 00 00 00 00 FA 04 01 00", "14 | 04 00"}},
         FailsWithFrames(0x84161232)},
        {"null", CALL(Start(static_cast<ICameraActivationSettings*>(nullptr))), {}, Fails(0x84161206)},
    });
    // The version query comes before the activation, so when it fails no 61 02 frame is sent.
    // Version 11 takes mode 2 as 27 04 01 01, and version 10 takes mode 1 as 27 04 00 01. The
    // status byte 1D is 29 in decimal.
    kyr13.Run({
        {"start, mode 2",
         StartActivation(1, 2, 0, 0),
         {CameraServerVersion("0B 00"), {"61 02 | 01 00 00 00 00 01 27 04 01 01", ok}}},
        {"start, mode 1",
         StartActivation(1, 1, 0, 0),
         {CameraServerVersion("0A 00"), {"61 02 | 01 00 00 00 00 01 27 04 00 01", ok}}},
        {"version query fails",
         StartActivation(1, 1, 0, 0),
         {{"61 F0 | 12 00", "F0 | 14 00 00"}},
         FailsWithFrames(0x84161208)},
        {"status 29",
         StartActivation(1, 1, 0, 0),
         {CameraServerVersion("0A 00"), {"61 02 | 01 00 00 00 00 01 27 04 00 01", "03 | 1D"}},
         FailsWithFrames(0x84161212)},
    });
    const auto firstMode = [](LONG first, LONG second) {
        return [=](ICameraSettings& settings) {
            settings.put_FirstMode(first);
            settings.put_SecondMode(second);
        };
    };
    // The second mode counts only together with the first. On version 11, modes 1 and 1 give 27 04
    // 01 01, but modes 0 and 1 give 27 04 00 00, the frame for off.
    kyr2.Run({
        {"activate, modes 1 and 1",
         WithSettings1(&ICameraTests2::Activate, firstMode(1, 1)),
         {CameraServerVersion("0B 00"), {"61 02 | 01 00 00 00 00 01 27 04 01 01", ok}}},
        {"activate, modes 0 and 1",
         WithSettings1(&ICameraTests2::Activate, firstMode(0, 1)),
         {CameraServerVersion("0B 00"), {"61 02 | 01 00 00 00 00 01 27 04 00 00", ok}}},
        {"deactivate", WithSettings1(&ICameraTests2::Deactivate, kDefaults), {{"61 04 | 01 00", "05 | 00 00"}}},
    });
    // First mode 1 gives the same F7 04 00 01 as Activate with mode 1 in ICameraTests5. On this
    // route no server version is asked for.
    sos2.Run({
        {"activate",
         WithSettings1(&ICameraTests2::Activate, firstMode(1, 0)),
         {{"58 13 | 57 03 4E 08 58 59 00 00 00 00 FA 04 01 00 F7 04 00 01", kSosOk}}},
        {"deactivate",
         WithSettings1(&ICameraTests2::Deactivate, kDefaults),
         {{"58 13 | 57 02 4E 08 59 59 00 00 00 00 FA 04 01 00", kSosOk}}},
    });
}

// One feature object lives through the whole test, because the version it remembers between
// activations is what is being checked.
TEST(CameraTests, AsksTheServerVersionAgainForAnotherPhone)
{
    Station station;
    Kyr(station);
    const auto feature = station.Create<CameraTests, ICameraTests5>();
    // A reply opening with EE instead of F0 does not answer the version query. Activate fails and
    // sends no 61 02 frame.
    station.phone.Expect({{"61 F0 | 12 00", "EE | 00"}});
    ExpectOutcome(feature->Activate(1, 1), FailsWithFrames(0x84161208));
    // The failed query leaves the version stale, so the next activation asks again.
    station.phone.Expect({CameraServerVersion("08 00"),
                          {"61 02 | 01 00 00 00 00 01 27 04 00 01", "03 | 00"},
                          {"61 02 | 01 00 00 00 00 01 27 04 00 01", "03 | 00"}});
    EXPECT_OK(feature->Activate(1, 1));
    EXPECT_OK(feature->Activate(1, 1));
    // The version query opens no trace scope of its own, on either route.
    EXPECT_THAT(station.log.Traces(), ElementsAre("CCameraTests::Activate", "CCameraTests::ReadKvoApiConfiguration",
                                                  "CCameraTests::Activate", "CCameraTests::ReadKvoApiConfiguration",
                                                  "CCameraTests::Activate", "CCameraTests::ReadKvoApiConfiguration"));

    // No version query is scripted after this event, so the activation must use the remembered
    // version 8, recognisable by 27 04 00 01.
    station.detection.Fire(VARIANT_TRUE, VARIANT_FALSE, VARIANT_FALSE); // the same phone
    station.phone.Expect({{"61 02 | 01 00 00 00 00 01 27 04 00 01", "03 | 00"}});
    EXPECT_OK(feature->Activate(1, 1));
    station.detection.Fire(); // another phone
    // The changed sub-block shows that the new version is really used: 27 04 01 00 belongs to
    // version 11, where version 8 had 27 04 00 01.
    station.phone.Expect({CameraServerVersion("0B 01"), {"61 02 | 01 00 00 00 00 01 27 04 01 00", "03 | 00"}});
    EXPECT_OK(feature->Activate(1, 1));

    // An activation on the test server's route does not stand for the camera server's version.
    station.detection.Fire();
    Sos(station);
    station.phone.Expect({{"58 13 | 57 03 4E 08 58 59 00 00 00 00 FA 04 01 00 F7 04 00 01", kSosOk}});
    EXPECT_OK(feature->Activate(1, 1));
    Kyr(station);
    // Version 7 is chosen so that a remembered version would be noticed: the frame with 40 fits
    // neither 8 nor 11.
    station.phone.Expect({CameraServerVersion("07 00"), {"61 02 | 01 00 00 40 00 00", "03 | 00"}});
    EXPECT_OK(feature->Activate(1, 1));
}

TEST(CameraTests, StartsAndSnaps)
{
    // The modes default to 0, which leaves the F7 sub-block out of the frame.
    const auto set = [](LONG fwb, LONG af, LONG first = 0, LONG second = 0) {
        return [=](ICameraSettings& settings) {
            settings.put_FlashWhiteBalanceTest(fwb);
            settings.put_AutoFocusTest(af);
            settings.put_FirstMode(first);
            settings.put_SecondMode(second);
        };
    };
    const auto start = [](auto settings) { return WithSettings1(&ICameraTests2::Start, settings); };
    const auto snap = [](auto settings) { return WithSettings1(&ICameraTests2::Snap, settings); };
    // 26 02 counts the sub-blocks FA and F9. A mode adds F7 and a test adds 53, raising the count
    // to 03. With both modes at 1, F7 carries 02, the second mode. A started test is followed by a
    // second frame, 2D 01, that asks for the result by repeating its 53 block; a 55 block with 40
    // 00 in the answer means the autofocus failed. Snap sends the 53 block but asks for no result.
    // Both tests together are refused before anything is sent.
    sos2.Run({
        {"defaults", start(set(0, 0)), {{"58 13 | 26 02 FA 04 01 00 F9 08 01 02 02 04 00 00", kSosOk}}},
        {"second mode wins",
         start(set(0, 0, 1, 1)),
         {{"58 13 | 26 03 FA 04 01 00 F7 04 00 02 F9 08 01 02 02 04 00 00", kSosOk}}},
        {"autofocus",
         start(set(0, 1)),
         {{"58 13 | 26 03 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 03 58", kSosOk},
          {"58 13 | 2D 01 53 04 03 58", kSosOk}}},
        {"autofocus fails",
         start(set(0, 1)),
         {{"58 13 | 26 03 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 03 58", kSosOk},
          {"58 13 | 2D 01 53 04 03 58", "14 | 00 01 55 04 40 00"}},
         FailsWithFrames(0x84161214)},
        {"flash white balance",
         start(set(1, 0)),
         {{"58 13 | 26 03 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 02 58", kSosOk},
          {"58 13 | 2D 01 53 04 02 58", "14 | 00 01 56 08 00 00 00 12 00 34"}}},
        {"both", start(set(1, 1)), {}, Fails(0x84161213)},
        {"snap",
         snap(set(0, 1, 1, 0)),
         {{"58 13 | 53 04 FA 04 01 00 F7 04 00 01 F9 08 01 02 02 04 00 00 53 04 03 58", kSosOk}}},
        {"unknown sub-block",
         start(set(0, 0)),
         {{"58 13 | 26 02 FA 04 01 00 F9 08 01 02 02 04 00 00", "14 | 00 02 33 04 00 00 56 08 00 00 00 12 00 34"}},
         FailsWithFrames(0x84161208)},
        {"status 22",
         start(set(0, 0)),
         {{"58 13 | 26 02 FA 04 01 00 F9 08 01 02 02 04 00 00", "14 | 16 00"}},
         FailsWithFrames(0x84161233)},
        {"null", CALL(Start(static_cast<ICameraSettings*>(nullptr))), {}, Fails(0x84161206)},
    });
    // The second byte selects the action: 04 a picture, 07 flash white balance, 06 a snap. The
    // camera server route refuses the autofocus setting, and its snap needs first mode 1; these
    // refusals send no frame. The status byte 23 is 35 in decimal.
    kyr2.Run({
        {"picture", start(set(0, 0)), {{"61 09 | 01 04", "0A | 00 00"}}},
        {"flash white balance", start(set(1, 0)), {{"61 09 | 01 07", "0A | 00 00"}}},
        {"autofocus", start(set(0, 1)), {}, Fails(0x84161201)},
        {"both", start(set(1, 1)), {}, Fails(0x84161213)},
        {"snap", snap(set(0, 0, 1)), {{"61 09 | 01 06", "0A | 00 00"}}},
        {"snap without mode 1", snap(set(0, 0, 0)), {}, Fails(0x84161211)},
        {"status 35", start(set(0, 0)), {{"61 09 | 01 04", "0A | 23 00"}}, FailsWithFrames(0x8416123B)},
    });
    // Camera 2 appears both in FA and as the first value of F9. Second mode 1 becomes F7 04 00 02,
    // and resolution 7 is the third value of F9.
    const auto snap2 = [](ICameraTests13& it) {
        const auto settings = Settings2(it, 2);
        settings->put_SecondMode(1);
        settings->put_Resolution(7);
        return it.Snap(settings.Get());
    };
    sos13.Run({{"snap", snap2, {{"58 13 | 53 03 FA 04 02 00 F7 04 00 02 F9 08 02 02 07 04 00 00", kSosOk}}}});
}

TEST(CameraTests, MapsTheStatuses)
{
    // Off is sent as 10 02, not as 10 00; FlashLight(1) sends 10 01.
    const Row13 sos{"flash light", CALL(FlashLight(0)), {{"58 46 | 10 02 00 00 00 00", "47 | 00 00"}}};
    sos13.RunStatuses(sos, 10, {}, 0x84161207);
    const Row13 activate{
        "deactivate", CALL(Deactivate(1)), {{"58 13 | 57 02 4E 08 59 59 00 00 00 00 FA 04 01 00", kSosOk}}};
    // Statuses are decimal here but hexadecimal in the frames: 22 is the byte 16, and 83 is 53.
    sos13.RunStatuses(activate, 10,
                      {{4, 0x84161232}, {22, 0x84161233}, {25, 0x84161234}, {67, 0x8416121E}, {83, 0x84161231}},
                      0x84161207);
    const Row13 kyr{"deactivate", CALL(Deactivate(1)), {{"61 04 | 01 00", "05 | 00 00"}}};
    // The tables must stay separate for the two servers, since the same status has different
    // meanings: 4 gives 0x8416121B here and 0x84161232 on the test server. Different statuses can
    // also share a code, as 24 here and 67 there both give 0x8416121E.
    kyr13.RunStatuses(kyr, 10,
                      {{1, 0x84161218},  {2, 0x8416121A},  {3, 0x8416121F},  {4, 0x8416121B},  {5, 0x84161220},
                       {6, 0x84161221},  {7, 0x84161222},  {8, 0x84161223},  {9, 0x8416121C},  {11, 0x84161224},
                       {12, 0x84161219}, {16, 0x8416121D}, {18, 0x84161226}, {19, 0x84161227}, {20, 0x84161228},
                       {21, 0x84161229}, {22, 0x8416122A}, {23, 0x84161225}, {24, 0x8416121E}, {25, 0x8416122E},
                       {26, 0x8416122F}, {27, 0x84161230}, {29, 0x84161212}, {30, 0x8416122B}, {31, 0x8416122C},
                       {32, 0x8416122D}, {35, 0x8416123B}, {36, 0x8416123C}},
                      0x84161207);
    sos13.RunBadReplies({sos, activate}, FailsWithFrames(0x84161208));
    kyr13.RunBadReplies({kyr}, FailsWithFrames(0x84161208));
    // Switching the light off is refused on the camera server without a frame, although switching
    // it on works there.
    kyr13.Run({{"flash light off", CALL(FlashLight(0)), {}, Fails(0x84161211)}});
}

} // namespace

#include "goodcall.h"

namespace {

constexpr const wchar_t* kOperatingSystem = L"/ProductConfiguration/CameraConfiguration/OperatingSystem";

CComPtr<ICameraSettings2> Settings(ICameraTests13& it)
{
    CComPtr<ICameraSettings2> settings;
    it.CreateCameraSettings2(settings.Put());
    return settings;
}

// A file of this thread's own.
std::wstring PicturePath()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"qe_camera_\u00e4_" + std::to_wstring(GetCurrentThreadId()) + L".raw";
}

const char* kSosOk = "14 | 00 00";
const Sim::Turn kStartOnServer7{"58 13 | 26 04 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 01 58 67 08 01 02 00 01 00 00",
                                kSosOk};

const AddGoodCalls<CameraTests, ICameraTests13> sos(
    "CameraSos", [](Sim::Host& host) { host.product.configuration[kOperatingSystem] = L"Sos"; },
    {
        {"FlashLight", GOOD(FlashLight(1)), {{"58 46 | 10 01 00 00 00 00", "47 | 00 00"}}},
        {"Objects",
         [](ICameraTests13& it, Outs& out) {
             TRY(it.CreateCameraSettings2(out.Object<ICameraSettings2>()));
             TRY(it.CreateCameraActivationSettings(out.Object<ICameraActivationSettings>()));
             return it.CreateCameraSensorTests(out.Object<ICameraSensorTests>());
         },
         {}},
        {"Deactivate", GOOD(Deactivate(1)), {{"58 13 | 57 02 4E 08 59 59 00 00 00 00 FA 04 01 00", kSosOk}}},
        {"Snap",
         [](ICameraTests13& it, Outs&) { return it.Snap(Settings(it).Get()); },
         {{"58 13 | 53 02 FA 04 01 00 F9 08 01 02 02 04 00 00", kSosOk}}},
        {"StartFlashWhiteBalance",
         [](ICameraTests13& it, Outs& out) {
             TRY(it.StartFlashWhiteBalanceTest(Settings(it).Get()));
             return it.GetFlashWhiteBalanceResultsFromProduct(out.Object<IFlashWhiteBalanceResults>());
         },
         {{"58 13 | 26 03 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 02 58", "14 | 00 00"},
          {"58 13 | 2D 01 53 04 02 58", "14 | 00 01 56 08 00 00 00 12 00 34"}}},
        {"AutoFocus",
         [](ICameraTests13& it, Outs&) {
             TRY(it.StartAutoFocusTest(2));
             return it.GetAutoFocusTestResult(1000);
         },
         {{"58 13 | 26 03 FA 04 02 00 F9 08 02 FD 02 04 00 00 53 04 03 58", "14 | 00 01 55 04 00 00"}}},
        {"SensorTest",
         [](ICameraTests13& it, Outs& out) {
             CComPtr<ICameraSensorTests> tests;
             TRY(it.CreateCameraSensorTests(tests.Put()));
             TRY(tests->Add(1));
             TRY(it.StartSensorTest(Settings(it).Get(), tests.Get()));
             return it.ReadSensorTestResults6(out.Object<ICameraSensorTestResults6>());
         },
         {{"58 F0 | 12 00", "F0 | 13 07 00"},
          kStartOnServer7,
          {"58 13 | 2D 00", "14 | 00 01 0D 00 00 03 26 0C 02 00 00 00 00 01 00 00 00 02 28 0C 00 00 00 05 FF FF 00 01 "
                            "00 02 D4 14 00 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04"}}},
        {"SaveImageToPC",
         [](ICameraTests13& it, Outs&) {
             const auto path = PicturePath();
             const HRESULT hr = it.SaveImageToPC(1, 16, 2, 4, CComBSTR(path).Get());
             DeleteFileW(path.c_str());
             return hr;
         },
         {{"58 13 | 34 02 F9 08 01 0F 02 04 00 00 FA 04 01 00", "14 | 00 01 04 0C 00 8E 00 00 00 02 00 00 00 00 FF D8"},
          {"58 13 | 34 01 F0 08 20 00 00 00 00 02", "14 | 00 01 04 0C 00 8F 00 00 00 02 00 00 00 02 FF D9"},
          {"58 13 | 34 01 F0 08 20 00 00 00 00 02"}}},
    });

const AddGoodCalls<CameraTests, ICameraTests2>
    sosFirst("CameraSosFirst", [](Sim::Host& host) { host.product.configuration[kOperatingSystem] = L"Sos"; },
             {
                 {"Settings", GOOD(CreateCameraSettings(out.Object<ICameraSettings>())), {}},
                 {"PictureResults",
                  GOOD(GetPictureResults(out.Object<IPictureResults>())),
                  {{"58 13 | 2D 00", "14 | 00 01 0D 09 01 02 03 04 05 06 07"}}},
                 {"Start",
                  [](ICameraTests2& it, Outs&) {
                      CComPtr<ICameraSettings> settings;
                      TRY(it.CreateCameraSettings(settings.Put()));
                      TRY(settings->put_AutoFocusTest(1));
                      return it.Start(settings.Get());
                  },
                  {{"58 13 | 26 03 FA 04 01 00 F9 08 01 02 02 04 00 00 53 04 03 58", kSosOk},
                   {"58 13 | 2D 01 53 04 03 58", "14 | 00 01 55 04 00 00"}}},
             });

const AddGoodCalls<CameraTests, ICameraTests13> kyr(
    "CameraKyr",
    [](Sim::Host& host) {
        host.product.configuration[kOperatingSystem] = L"Kyr";
        host.servers.Set(0x61, 11, 1);
        // The camera server saves its picture where the host finds it.
        host.phone.onRequest = [&host](std::span<const BYTE> request) {
            if (request.size() > 9 && request[3] == 0x61 && request[9] == 0x06)
                host.productFiles.files[L"c:\\cmrtst42.tmp"] = {0xFF, 0xD8};
        };
    },
    {
        {"Start",
         [](ICameraTests13& it, Outs&) {
             CComPtr<ICameraActivationSettings> settings;
             TRY(it.CreateCameraActivationSettings(settings.Put()));
             TRY(settings->put_ActivationMode(2));
             return it.Start(settings.Get());
         },
         {{"61 F0 | 12 00", "F0 | 13 0B 00"}, {"61 02 | 01 00 00 00 00 01 27 04 01 01", "03 | 00 00"}}},
        {"Deactivate", GOOD(Deactivate(2)), {{"61 04 | 02 00", "05 | 00 00"}}},
        {"FlashLight", GOOD(FlashLight(1)), {{"61 09 | 01 05", "0A | 00 00"}}},
        {"SensorResults",
         GOOD(ReadSensorTestResults5(out.Object<ICameraSensorTestResults5>())),
         {{"61 17 | 01 00",
           "18 | 00 02 0B 20 00 00 00 00 00 01 00 00 00 07 00 00 00 02 00 00 00 05 00 00 00 06 00 00 00 03 "
           "00 00 00 04 07 10 00 00 00 00 00 08 00 00 00 09 00 00 00 0A"}}},
        {"AutoFocusResults",
         [](ICameraTests13& it, Outs& out) {
             TRY(it.StartAutoFocusTest(1));
             return it.GetAutoFocusTestResults(1000, out.Object<IAutoFocusTestResults>());
         },
         {{"61 09 | 01 08", "0A | 00 01 2D 20 00 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 "
                            "00 06 00 00 00 07"}}},
        {"ImageSizes",
         [](ICameraTests13& it, Outs&) {
             const auto path = PicturePath();
             const HRESULT hr = it.SaveImageToPC(1, 3, 19, 4, CComBSTR(path).Get());
             DeleteFileW(path.c_str());
             return hr;
         },
         {{"61 0B | 01 01 0E 00", "0C | 00 00 00 00 00 01 0E 0C 00 02 02 80 01 E0 06 40 04 B0"},
          {"61 06 | 01 00 00 00 00 04 0E 08 00 01 06 40 04 B0 0F 04 00 01 00 04 4B 00 0C 00 00 24 00 1E 00 63 00 3A 00 "
           "5C 00 63 00 6D 00 72 00 74 00 73 00 74 00 34 00 32 00 2E 00 74 00 6D 00 70",
           "08 | 00", "07 | 00"}}},
    });

} // namespace

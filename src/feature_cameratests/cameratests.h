// CameraTests: the phone's cameras, on one of two routes. TestType 1 (the configuration's "Sos") asks the APE test
// server, TestType 2 ("Kyr") the camera server. The class is split over files by capability:
//
//   cameratests.cpp               configuration, settings objects, the exchanges that the others share
//   cameratests_power.cpp         power, start, snapshot and flash light
//   cameratests_image.cpp         pictures saved on the PC
//   cameratests_flash.cpp         picture results, flash white balance and autofocus
//   cameratests_sensor.cpp        starting sensor tests and reading their results
#pragma once

#include "qe_common/feature.h"
#include "qe_productinformation_clientimpl/qe_productdetectionclient.h"

#include <qe_audiovisual.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

class CPictureResults;
class CCameraSensorTestResults;

class CCameraTests
    : public CComCoClass<
          Duals<ICameraTests, ICameraTests2, ICameraTests3, ICameraTests4, ICameraTests5, ICameraTests6, ICameraTests7,
                ICameraTests8, ICameraTests9, ICameraTests10, ICameraTests11, ICameraTests12, ICameraTests13>,
          IConnectionPointContainerImpl<ICameraTestsEvents>, CProductApiFeature<CCameraTests>,
          CProductDetectionClientImpl<CCameraTests>> {
public:
    static constexpr const char* kTypeName = "class CCameraTests";

    // Configuration and objects
    STDMETHODIMP get_TestType(LONG* testType) override;
    STDMETHODIMP put_TestType(LONG testType) override;
    STDMETHODIMP Reserved1(LONG) override { return S_OK; }
    STDMETHODIMP Reserved2() override { return S_OK; }
    STDMETHODIMP CreateCameraSettings(ICameraSettings** settings) override;
    STDMETHODIMP CreateCameraSettings2(ICameraSettings2** settings) override;
    STDMETHODIMP CreateCameraSensorTests(ICameraSensorTests** tests) override;
    STDMETHODIMP CreateCameraActivationSettings(ICameraActivationSettings** settings) override;
    STDMETHODIMP put_ResultRecordSet(LONG value) override;
    STDMETHODIMP get_ResultRecordSet(LONG* value) override;

    // Power, start, snapshot and flash light
    STDMETHODIMP Activate(ICameraSettings* settings) override;
    STDMETHODIMP Activate(LONG camera, LONG mode) override;
    STDMETHODIMP Deactivate(ICameraSettings* settings) override;
    STDMETHODIMP Deactivate(LONG camera) override;
    STDMETHODIMP Start(ICameraSettings* settings) override;
    STDMETHODIMP Start(ICameraActivationSettings* settings) override;
    STDMETHODIMP Snap(ICameraSettings* settings) override;
    STDMETHODIMP Snap(ICameraSettings2* settings) override;
    STDMETHODIMP FlashLight(LONG on) override;

    // Pictures saved on the PC
    STDMETHODIMP SaveImageToPC(ICameraSettings* settings, BSTR path) override;
    STDMETHODIMP SaveImageToPC(ICameraSettings2* settings, BSTR path) override;
    STDMETHODIMP SaveImageToPC(LONG camera, LONG format, LONG resolution, BSTR path) override;
    STDMETHODIMP SaveImageToPC(LONG camera, LONG format, LONG resolution, LONG parameter, BSTR path) override;
    STDMETHODIMP put_Timeout(LONG index, LONG milliseconds) override;
    STDMETHODIMP get_Timeout(LONG index, LONG* milliseconds) override;

    // Picture results, flash white balance and autofocus
    STDMETHODIMP GetPictureResults(IPictureResults** results) override;
    STDMETHODIMP GetFlashWhiteBalanceResults(IFlashWhiteBalanceResults** results) override;
    STDMETHODIMP RunFlashWhiteBalanceTest(ICameraSettings2* settings, IFlashWhiteBalanceResults** results) override;
    STDMETHODIMP StartFlashWhiteBalanceTest(ICameraSettings2* settings) override;
    STDMETHODIMP GetFlashWhiteBalanceResultsFromProduct(IFlashWhiteBalanceResults** results) override;
    STDMETHODIMP RunAutoFocusTest(ICameraSettings2* settings) override;
    STDMETHODIMP StartAutoFocusTest(LONG camera) override;
    STDMETHODIMP GetAutoFocusTestResult(LONG timeout) override;

    // Sensor tests
    STDMETHODIMP RunSensorTest(ICameraSettings2* settings, ICameraSensorTests* tests,
                               ICameraSensorTestResults** results) override;
    STDMETHODIMP StartSensorTest(ICameraSettings2* settings, ICameraSensorTests* tests) override;
    STDMETHODIMP GetSensorTestResultsFromProduct(ICameraSensorTestResults** results) override;
    STDMETHODIMP ReadSensorTestResults2(ICameraSensorTestResults2** results) override;
    STDMETHODIMP ReadSensorTestResults3(ICameraSensorTestResults3** results) override;
    STDMETHODIMP ReadSensorTestResults4(ICameraSensorTestResults4** results) override;
    STDMETHODIMP ReadSensorTestResults5(ICameraSensorTestResults5** results) override;
    STDMETHODIMP ReadSensorTestResults6(ICameraSensorTestResults6** results) override;
    STDMETHODIMP GetAutoFocusTestResults(LONG timeout, IAutoFocusTestResults** results) override;

    // The values of a Sos camera test request (test 0x13 of the APE test server).
    struct SosTest {
        std::uint8_t testId = 0;
        std::uint8_t camera = 0;
        LONG firstMode = 0;
        LONG secondMode = 0;
        std::uint8_t format = 0;
        std::uint8_t resolution = 0;
        std::uint8_t parameter = 0;
        bool flashWhiteBalance = false;
        bool autofocus = false;
    };

    // The settings that the flash white-balance and autofocus tests take.
    struct Capture {
        LONG camera = 0;
        std::uint8_t format = 0;
        std::uint8_t resolution = 0;
        std::uint8_t parameter = 0;
    };

    struct Version {
        std::uint32_t major = 0;
        std::uint32_t minor = 0;
    };

    struct ImageSize {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };

private:
    enum class Route { Sos = 1, CameraServer = 2 };

    void InitializeFeature() override { GetProductDetection(); }
    void ProductDetectionEvent2(const ProductDetectionEvent& event) override;

    // The route: the configuration is read first, and a configuration that cannot be read changes nothing. Reports
    // 0x8416123D, or `otherwise` where given, when there is none.
    Route CurrentRoute(HRESULT otherwise = 0);
    // The same without reading the configuration again.
    Route RouteInEffect(HRESULT otherwise = 0);
    void ReadKvoApiConfiguration();
    void ReadConfigurationQuietly();

    // Shared exchanges (cameratests.cpp)
    HRESULT SosSendAndWaitCameraTest(const SosTest& test, ObjectPtr<CPictureResults>* results = nullptr);
    void ReadFlashWhiteBalanceBlock(const ByteView& block);
    void CameraServerSendCameraTest(std::uint8_t camera, std::uint8_t test);
    ObjectPtr<CPictureResults> CameraServerGetTestResults();
    // Repeats the results exchange while the camera server is busy: at most `count` times, `intervalMs` apart.
    ObjectPtr<CPictureResults> CameraServerGetTestResultsRetry(DWORD intervalMs, int count);
    Version QueryServerVersion(std::uint8_t resource);
    void RefreshServerVersion();
    void RefreshServerVersionIfStale();

    // Power (cameratests_power.cpp)
    void SosCameraPowerCtrl(std::uint8_t camera, std::uint8_t mode, std::uint8_t command, bool flag,
                            std::uint16_t value);
    void SendActivation(std::uint8_t camera, bool on, std::uint8_t secondMode, std::uint8_t mode);
    void SendDeactivation(std::uint8_t camera);
    template <class Settings>
    void SendSnap(Settings* settings, bool autofocus);

    // Pictures (cameratests_image.cpp)
    void SosSaveImageToPCFile(std::uint8_t camera, LONG format, LONG resolution, LONG parameter,
                              const std::wstring& path);
    void CameraServerSaveImageToPC(std::uint8_t camera, LONG format, LONG resolution, BSTR path, bool explicitForm);
    void SendCameraServerSave(std::uint8_t camera, LONG format, LONG resolution, const std::wstring& productFile,
                              Version server, bool explicitForm);
    ImageSize GetImageSize(std::uint8_t camera, LONG code);
    std::vector<ImageSize> GetCameraServerImageSizes(std::uint8_t camera);
    Version HostCameraServerVersion(CComPtr<IProductFileOperations>& files, bool report);

    // Flash white balance and autofocus (cameratests_flash.cpp)
    Capture ReadCaptureBeforeRoute(ICameraSettings2* settings);
    void HandOutFlashWhiteBalanceResults(IFlashWhiteBalanceResults** results);
    // Asks for the flash white-balance values until they come: at most 20 times, 1000 ms apart, while the result is
    // one of `busy`.
    HRESULT PollFlashWhiteBalance(const SosTest& test, std::initializer_list<HRESULT> busy);
    // One frame that no request of this call asked for, awaited with the time-out given.
    Reply AwaitUnrequestedReply(const Operation& operation, ULONG timeoutMs);
    // Reports with the reply alone: its server's name, no request, and its hex dump.
    [[noreturn]] void FailUnrequested(const Reply& reply, HRESULT hr) const;
    void WaitSosAutoFocusTestResult(ULONG timeoutMs);
    void WaitCameraServerAutoFocusTestResult(ULONG timeoutMs);

    // Sensor tests (cameratests_sensor.cpp). `version` is that of the results, 1 to 6; `out` receives its interface.
    std::uint16_t SensorTestsToMask(ICameraSensorTests& tests);
    void SosSendSensorTestMessage(std::uint8_t camera, std::uint16_t mask, std::uint8_t format, std::uint8_t resolution,
                                  std::uint8_t parameter);
    // Asks for the results until they are ready: at most `count` times, `intervalMs` apart.
    HRESULT WaitSosSensorTestResults(int version, void** out, DWORD intervalMs, int count);
    void DecodeSosSensorRecord(int version, const Reply& reply, void** out);
    void CreateSensorTestsFromPictureResults(int version, IPictureResults& picture, void** out);
    ObjectPtr<CCameraSensorTestResults> NewSensorResults();
    void HandOutSensorResults(const ObjectPtr<CCameraSensorTestResults>& results, int version, void** out);
    HRESULT ReadSensorTestResults(int version, void** out);
    Version HostServerVersionOrUnknown();

    LONG testType_ = 0;
    std::uint32_t resultsCamera_ = 1;
    std::uint16_t flashWhiteBalanceValue1_ = 0;
    std::uint16_t flashWhiteBalanceValue2_ = 0;
    bool flashWhiteBalanceValid_ = false;
    std::atomic<bool> serverVersionStale_ = true; // set by product detection, on the host's thread
    Version cameraServerVersion_;
    Version testServerVersion_;
    std::vector<ImageSize> imageSizes_; // the camera server's, for the camera that asked last
    std::uint8_t imageSizesCamera_ = 0;
    std::atomic<bool> imageSizesStale_ = false; // the list may be another phone's
    std::uint32_t activationMode_ = 0;
    std::uint32_t imageSaveTimeoutMs_ = 5000;
    std::uint32_t resultRecordSet_ = 0;
};

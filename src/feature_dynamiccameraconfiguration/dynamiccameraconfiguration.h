// DynamicCameraConfiguration: reads a camera's configuration id and version from the phone, reads the version of a
// configuration package on the PC, and uploads a package's first record to the phone. The phone is reached through
// the camera server (the default) or the APE test server, as the product configuration says before each exchange.
#pragma once

#include "feature_dynamiccameraconfiguration/dccfilepackage.h"
#include "qe_common/feature.h"

#include <qe_audiovisual.h>

#include <memory>

class CDynamicCameraConfiguration
    : public CComCoClass<Duals<IDynamicCameraConfiguration, IDynamicCameraConfiguration2, IDynamicCameraConfiguration3>,
                         IConnectionPointContainerImpl<>, CProductApiFeature<CDynamicCameraConfiguration>> {
public:
    static constexpr const char* kTypeName = "class CDynamicCameraConfiguration";

    STDMETHODIMP put_ConfigurationFileFolder(BSTR folder) override;
    STDMETHODIMP get_ConfigurationFileFolder(BSTR* folder) override;
    STDMETHODIMP ReadCameraConfigurationId(LONG camera, BSTR* id) override;
    STDMETHODIMP WriteCameraConfigurationData(LONG camera, BSTR name) override;

    // From IDynamicCameraConfiguration2 on
    STDMETHODIMP GetConfigurationVersion(BSTR name, BSTR* version) override;

    // From IDynamicCameraConfiguration3 on
    STDMETHODIMP ReadConfigurationVersionFromProduct(LONG camera, BSTR* version) override;

private:
    // Whether the product configuration names the APE test server. A configuration that cannot be read leaves the
    // camera server.
    bool ReadKvoApiConfiguration();

    // Package search (dynamiccameraconfiguration_package.cpp)
    std::wstring GetDataPackageFolder() const;
    // The folder whose packages the collection is asked for: the one set, or the product's data-package folder.
    std::wstring CollectionFolder() const;
    // The folder of package files: the one set, exactly as it was set, or the product's "DCCProductData\".
    std::wstring FileFolder(std::wstring_view collectionFolder) const;
    // The package `name` from the host's collection, else from its file; whatever its status, which the caller checks.
    std::unique_ptr<CDccFilePackage> LoadConfigurationFile(std::wstring_view name) const;
    // The first record of a good package, with its header. Anything else is reported with the package's name.
    ByteView FirstRecord(const CDccFilePackage& package, std::wstring_view name) const;

    // Queries (dynamiccameraconfiguration_query.cpp)
    Reply AskCameraServer(std::uint8_t camera, std::uint8_t subBlock);
    Reply AskApeTestServer(std::uint8_t testId, std::uint8_t camera, std::uint8_t firstSubBlock);
    std::wstring QueryOruCameraNameString(std::uint8_t camera);
    std::wstring QueryOruDCCVersion(std::uint8_t camera);
    std::wstring QueryApeCameraNameString(std::uint8_t camera);
    std::wstring QueryApeDCCVersion(std::uint8_t camera);

    // Uploads (dynamiccameraconfiguration_upload.cpp). `name` is the package's, for reports.
    void UploadOruConfigurationData(std::uint8_t camera, ByteView data, std::wstring_view name);
    void UploadApeConfigurationData(std::uint8_t camera, ByteView data);

    std::wstring configurationFileFolder_; // empty: the product's data-package folder
};

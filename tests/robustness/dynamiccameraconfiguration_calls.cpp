#include "datapackages.h"
#include "goodcall.h"

namespace {

using I = IDynamicCameraConfiguration3;

// Two packages in the collection: cam1 of one record "abc", and cam2 whose first record carries the version 1.07.
void AddPackages(Sim::Host& host)
{
    Bytes versioned(0x38 - 8);
    versioned[0x2C - 8] = '1';
    versioned[0x30 - 8] = '0';
    versioned[0x31 - 8] = '7';
    host.product.dataPackageFolder = L"D:\\data";
    host.framework.dataPackages.Add(L"D:\\data", L"1.0")
        .Add(L"cam1.dcc", Sim::DccPackage({{1, FromHex("61 62 63")}}))
        .Add(L"cam2.dcc", Sim::DccPackage({{1, versioned}}));
}

void OnApeRoute(Sim::Host& host)
{
    AddPackages(host);
    host.product.configuration[L"/ProductConfiguration/DynamicCameraConfiguration/ServerType"] = L"ApeTest";
}

const AddGoodCalls<DynamicCameraConfiguration, I> oru(
    "DynamicCameraConfiguration", AddPackages,
    {
        {"Folder", GOOD(get_ConfigurationFileFolder(out.Text())), {}},
        {"Version", GOOD(GetConfigurationVersion(CComBSTR(L"cam2").Get(), out.Text())), {}},
        {"OruName",
         GOOD(ReadCameraConfigurationId(1, out.Text())),
         {{"61 0B | 01 01 2B 00 00 00", "0C | 00 01 2B 00 00 0C 00 00 00 05 63 61 6D 31 00"}}},
        {"OruVersion",
         GOOD(ReadConfigurationVersionFromProduct(1, out.Text())),
         {{"61 0B | 01 01 2A 00 00 00", "0C | 00 01 2A 00 00 0C 00 00 00 07 31 30 32 30 30 33 00"}}},
        {"OruUpload",
         GOOD(WriteCameraConfigurationData(1, CComBSTR(L"cam1").Get())),
         {{"61 97 | 01 01 29 00 00 18 01 01 00 0F | 00 00 00 01 00 00 00 0F 61 62 63 92 DE 83 27 | 00", "98 | 00"}}},
    });

const AddGoodCalls<DynamicCameraConfiguration, I> ape(
    "DynamicCameraConfigurationApe", OnApeRoute,
    {
        {"Name",
         GOOD(ReadCameraConfigurationId(2, out.Text())),
         {{"58 13 | 27 01 FA 04 02 00", "14 | 00 01 7C 00 00 05 63 61 6D 31 00"}}},
        {"Version",
         GOOD(ReadConfigurationVersionFromProduct(2, out.Text())),
         {{"58 13 | 29 01 FA 04 02 00", "14 | 00 01 7D 00 00 07 31 30 32 30 30 33 00"}}},
        {"Upload",
         GOOD(WriteCameraConfigurationData(2, CComBSTR(L"cam1").Get())),
         {{"58 13 | 28 02 FA 04 02 00 04 00 1C 8F 00 00 00 0F 00 00 00 00 | 00 00 00 01 00 00 00 0F 61 62 63 92 DE 83 27 | "
           "00",
           "14 | 00 01 F0 00"}}},
    });

} // namespace

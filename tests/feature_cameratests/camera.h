// What the camera tests share: stations on each route, and settings made through the feature.
#pragma once

#include "support/cases.h"

inline constexpr const wchar_t* kOperatingSystem = L"/ProductConfiguration/CameraConfiguration/OperatingSystem";

// The APE test server's route.
inline void Sos(Sim::Host& host) { host.product.configuration[kOperatingSystem] = L"Sos"; }

// The camera server's route.
inline void Kyr(Sim::Host& host) { host.product.configuration[kOperatingSystem] = L"Kyr"; }

// The camera server's version query and its answer.
inline Sim::Turn CameraServerVersion(std::string_view majorMinor)
{
    return {"61 F0 | 12 00", "F0 | 13 " + std::string(majorMinor)};
}

template <class Feature>
CComPtr<ICameraSettings2> Settings2(Feature& feature, LONG camera = 1)
{
    CComPtr<ICameraSettings2> settings;
    EXPECT_OK(feature.CreateCameraSettings2(settings.Put()));
    EXPECT_OK(settings->put_CameraNumber(camera));
    return settings;
}

template <class Feature>
CComPtr<ICameraSettings> Settings1(Feature& feature, LONG camera = 1)
{
    CComPtr<ICameraSettings> settings;
    EXPECT_OK(feature.CreateCameraSettings(settings.Put()));
    EXPECT_OK(settings->put_CameraNumber(camera));
    return settings;
}

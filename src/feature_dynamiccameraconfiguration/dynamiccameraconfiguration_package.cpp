#include "feature_dynamiccameraconfiguration/dccpackagelocator.h"
#include "feature_dynamiccameraconfiguration/dynamiccameraconfiguration.h"

#include "com/combstr.h"

#include <errors/dynamiccameraconfiguration.h>

namespace {

constexpr std::wstring_view kProductDataFolder = L"DCCProductData\\";

constexpr bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring WithSeparator(std::wstring_view folder)
{
    std::wstring path(folder);
    if (path.empty() || !IsSeparator(path.back()))
        path += L'\\';
    return path;
}

// A name that may come from the phone must not lead the file search out of its folder.
bool StaysInFolder(std::wstring_view name)
{
    if (name.find_first_of(std::wstring_view(L":\0", 2)) != name.npos)
        return false;
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        if (name.substr(start, end - start) == L"..")
            return false;
        start = end + 1;
    }
    return true;
}

void LogText(IDLogInterface& log, const std::string& text) { log.Write(LogLevel::Trace, {.text = text.c_str()}); }

} // namespace

std::wstring CDynamicCameraConfiguration::GetDataPackageFolder() const
{
    const MethodTrace trace("CDynamicCameraConfiguration::GetDataPackageFolder", Log());
    CComBSTR folder;
    GetProductData<IFrameworkView2>(GetSubsystemAccess())
        ->GetDataPackageFolder(folder.Put()); // a failure leaves it empty
    return std::wstring(folder.View());
}

std::wstring CDynamicCameraConfiguration::CollectionFolder() const
{
    return configurationFileFolder_.empty() ? GetDataPackageFolder() : configurationFileFolder_;
}

std::wstring CDynamicCameraConfiguration::FileFolder(std::wstring_view collectionFolder) const
{
    if (!configurationFileFolder_.empty())
        return std::wstring(collectionFolder);
    return WithSeparator(collectionFolder).append(kProductDataFolder);
}

std::unique_ptr<CDccFilePackage> CDynamicCameraConfiguration::LoadConfigurationFile(std::wstring_view name) const
{
    const MethodTrace trace("CDynamicCameraConfiguration::LoadConfigurationFile", Log());
    const auto view = Require<IFrameworkView2>(GetSubsystem<IFrameworkSubsystem>(GetSubsystemAccess()));
    CDccPackageLocator locator(Fetch(view, &IFrameworkView2::GetDataPackageCollection));

    const std::wstring folder = CollectionFolder();
    LogText(Log(), "DCC File folder is: " + Narrow(folder));
    if (SUCCEEDED(Attempt([&] { return locator.FindPackage(folder, name) ? S_OK : DccError::NoPackage; })))
        return locator.OpenPackage(name);

    LogText(Log(), "Package was not found. Searching from " + Narrow(folder) + "\\DccProductData\\");
    if (!StaysInFolder(name))
        Fail(DccError::NoPackage, {Narrow(name)});
    const std::wstring path = WithSeparator(FileFolder(folder)).append(name).append(kDccExtension);
    return std::make_unique<CDccFilePackage>(path.c_str());
}

ByteView CDynamicCameraConfiguration::FirstRecord(const CDccFilePackage& package, std::wstring_view name) const
{
    if (package.GetStatus() != S_OK)
        Fail(package.GetStatus(), {Narrow(name)});
    const auto record = package.GetFirstEntry();
    if (!record)
        Fail(DccError::InvalidPackage, {Narrow(name)});
    return *record;
}

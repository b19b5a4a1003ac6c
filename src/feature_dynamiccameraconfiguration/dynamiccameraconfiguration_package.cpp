#include "feature_dynamiccameraconfiguration/dccpackagelocator.h"
#include "feature_dynamiccameraconfiguration/dynamiccameraconfiguration.h"

#include "com/combstr.h"

#include <errors/dynamiccameraconfiguration.h>

#include <algorithm>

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

constexpr bool SameLetters(std::wstring_view text, std::wstring_view upper)
{
    return text.size() == upper.size() && std::ranges::equal(text, upper, [](wchar_t c, wchar_t u) {
               return (c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c) == u;
           });
}

// Windows opens a device, in place of a file, for the last element of a path whose part before the first dot is one
// of these words, in any letter case and with any trailing spaces.
bool NamesDevice(std::wstring_view element)
{
    std::wstring_view base = element.substr(0, element.find(L'.'));
    while (base.ends_with(L' '))
        base.remove_suffix(1);
    for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL"})
        if (SameLetters(base, device))
            return true;
    const bool numbered = base.size() == 4 && base[3] >= L'1' && base[3] <= L'9';
    return numbered && (SameLetters(base.substr(0, 3), L"COM") || SameLetters(base.substr(0, 3), L"LPT"));
}

// A name that may come from the phone must not lead the file search out of its folder, nor to a device such as a
// serial port, whose opening can block.
bool NamesFileInFolder(std::wstring_view name)
{
    if (name.find_first_of(std::wstring_view(L":\0", 2)) != name.npos)
        return false;
    std::wstring_view element;
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        element = name.substr(start, end - start);
        if (element == L"..")
            return false;
        start = end + 1;
    }
    return !NamesDevice(element);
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
    if (!NamesFileInFolder(name))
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

#include "feature_dynamiccameraconfiguration/dynamiccameraconfiguration.h"

#include "com/combstr.h"

#include <errors/dynamiccameraconfiguration.h>

#include <algorithm>

namespace {

constexpr const wchar_t* kServerTypePath = L"/ProductConfiguration/DynamicCameraConfiguration/ServerType";
constexpr std::wstring_view kApeServerType = L"ApeTest";

// Where the version texts stand in the first record, counted from its header; each ends in a zero byte.
constexpr std::size_t kMajorVersionAt = 0x2C;
constexpr std::size_t kMinorVersionAt = 0x30;
constexpr std::size_t kVersionBufferSize = 256;

// Empty when the record holds no terminated text at `offset`.
std::optional<std::string> TextAt(ByteView record, std::size_t offset)
{
    if (offset >= record.Size())
        return std::nullopt;
    const auto rest = record.Slice(offset).Span();
    const auto end = std::find(rest.begin(), rest.end(), 0);
    if (end == rest.end())
        return std::nullopt;
    return std::string(rest.begin(), end);
}

} // namespace

bool CDynamicCameraConfiguration::ReadKvoApiConfiguration()
{
    const MethodTrace trace("CDynamicCameraConfiguration::ReadKvoApiConfiguration", Log());
    try {
        return Configuration<IFrameworkView>().Text(kServerTypePath) == kApeServerType;
    } catch (const Kvo::CHrException&) {
        return false;
    }
}

STDMETHODIMP CDynamicCameraConfiguration::put_ConfigurationFileFolder(BSTR folder)
{
    return Guarded("CDynamicCameraConfiguration::put_ConfigurationFileFolder", [&] {
        const std::wstring_view text = ViewOf(folder);
        // The file system is asked directly: the current directory belongs to the whole process, and its other
        // threads must not see it change.
        const DWORD attributes = text.empty() || text.find(L'\0') != text.npos
                                     ? INVALID_FILE_ATTRIBUTES
                                     : GetFileAttributesW(std::wstring(text).c_str());
        if (folder && (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0))
            Fail(DccError::NoFolder, {Narrow(text)});
        configurationFileFolder_ = text;
    });
}

STDMETHODIMP CDynamicCameraConfiguration::get_ConfigurationFileFolder(BSTR* folder)
{
    return Guarded("CDynamicCameraConfiguration::get_ConfigurationFileFolder", [&] {
        ThrowIfFalse(folder, DccError::NullPointer);
        *folder = CComBSTR(FileFolder(CollectionFolder())).Detach();
    });
}

STDMETHODIMP CDynamicCameraConfiguration::ReadCameraConfigurationId(LONG camera, BSTR* id)
{
    return Guarded("CDynamicCameraConfiguration::ReadCameraConfigurationId", [&] {
        ThrowIfFalse(id, DccError::NullPointer);
        const auto text = ReadKvoApiConfiguration() ? QueryApeCameraNameString(LowByte(camera))
                                                    : QueryOruCameraNameString(LowByte(camera));
        *id = CComBSTR(text).Detach();
    });
}

STDMETHODIMP CDynamicCameraConfiguration::ReadConfigurationVersionFromProduct(LONG camera, BSTR* version)
{
    return Guarded("CDynamicCameraConfiguration::ReadConfigurationVersionFromProduct", [&] {
        ThrowIfFalse(version, DccError::NullPointer);
        const auto text =
            ReadKvoApiConfiguration() ? QueryApeDCCVersion(LowByte(camera)) : QueryOruDCCVersion(LowByte(camera));
        *version = CComBSTR(text).Detach();
    });
}

STDMETHODIMP CDynamicCameraConfiguration::WriteCameraConfigurationData(LONG camera, BSTR name)
{
    return Guarded("CDynamicCameraConfiguration::WriteCameraConfigurationData", [&] {
        const bool ape = ReadKvoApiConfiguration();
        const auto package = LoadConfigurationFile(ViewOf(name));
        const ByteView record = FirstRecord(*package, ViewOf(name));
        if (ape)
            UploadApeConfigurationData(LowByte(camera), record);
        else
            UploadOruConfigurationData(LowByte(camera), record, ViewOf(name));
    });
}

STDMETHODIMP CDynamicCameraConfiguration::GetConfigurationVersion(BSTR name, BSTR* version)
{
    return Guarded("CDynamicCameraConfiguration::GetConfigurationVersion", [&] {
        ThrowIfFalse(version, DccError::NullPointer);
        const auto package = LoadConfigurationFile(ViewOf(name));
        const ByteView record = FirstRecord(*package, ViewOf(name));
        const auto major = TextAt(record, kMajorVersionAt);
        const auto minor = TextAt(record, kMinorVersionAt);
        if (!major || !minor || major->size() + 1 + minor->size() >= kVersionBufferSize)
            Fail(DccError::InvalidPackage, {Narrow(ViewOf(name))});
        *version = CComBSTR(Widen(*major + '.' + *minor)).Detach();
    });
}

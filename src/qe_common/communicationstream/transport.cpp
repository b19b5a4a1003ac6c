#include "qe_common/communicationstream/transport.h"

#include "qe_common/communicationstream/message.h"
#include "qe_common/errorreporting.h"
#include "qe_common/exceptions.h"

#include <errors/stream.h>

#include <algorithm>

namespace Kvo::Communication {

namespace {

constexpr const char* kRegistryKey = R"(Software\Morvane\KVO\Communication API)";
constexpr const char* kFolderValue = "StreamsDll";
constexpr unsigned kOldestMajorVersion = 4;

// An expandable text is taken as it is stored. An empty folder stays a path, so that it cannot send the library's
// search along the search path.
std::optional<std::string> ReadFolder(const RegistryKey& key)
{
    const auto value = ReadPathValue(key, kFolderValue);
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ) || !value->data.ends_with('\0'))
        return std::nullopt;
    std::string folder = value->data.substr(0, value->data.find('\0'));
    return folder.ends_with('\\') ? folder : folder + '\\';
}

std::optional<unsigned> ReadProductMajorVersion(const std::string& path)
{
    Bytes resource(GetFileVersionInfoSizeA(path.c_str(), nullptr));
    void* root = nullptr;
    UINT size = 0;
    if (resource.empty() ||
        !GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(resource.size()), resource.data()) ||
        !VerQueryValueA(resource.data(), "\\", &root, &size) || size < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    return HIWORD(static_cast<const VS_FIXEDFILEINFO*>(root)->dwProductVersionMS);
}

} // namespace

HRESULT CTransportDll::Initialize() noexcept
{
    return CatchAll(logger_, [&] {
        CheckHr(Load());
        return Bind();
    });
}

HRESULT CTransportDll::LoadFrom(const std::string& path)
{
    module_ = LoadCodeLibrary(path);
    return module_ ? kSuccess : ReportStreamError(logger_, StreamError::LibraryNotLoaded);
}

HRESULT CTransportDll::Bind()
{
    const char* missing = nullptr; // the first one
    const auto require = [&](const char* name) {
        const FARPROC address = missing ? nullptr : GetProcAddress(module_.get(), name);
        if (!address && !missing)
            missing = name;
        return reinterpret_cast<void*>(address);
    };
    const auto bind = [&]<class Function>(const char* name, Function& entry) {
        entry = reinterpret_cast<Function>(require(name));
    };

    bind("RXLRegister", RXLRegister);
    bind("RXLUnregister", RXLUnregister);
    bind("RXLSend", RXLSend);
    require("RXLCancelSend");
    bind("RXLReceive", RXLReceive);
    bind("RXLClearBuffer", RXLClearBuffer);
    for (const char* name :
         {"RXLCancelReceive", "RXLDefineFilter", "RXLEnableUserFilter", "RXLClearFilter", "RXLSubscribeEvents",
          "RXLUnSubscribeEvents", "RXLSetOnSentCallBack", "RXLReleaseCallBack"})
        require(name);
    bind("RXLGetObjectID", RXLGetObjectID);
    bind("RXLEnableObjectIDFilter", RXLEnableObjectIDFilter);
    bind("RXLReleaseObjectID", RXLReleaseObjectID);
    bind("RXLGetUTID", RXLGetUTID);
    require("RXLSetOnReceivedCallBack");
    if (NeedsVersion5Functions()) {
        require("RXLGetRxMessageCount");
        require("RXLEnableTimeStamp");
    }

    if (!missing)
        return kSuccess;
    module_.reset();
    return ReportStreamError(logger_, StreamError::FunctionMissing, {missing});
}

HRESULT CCmnRxlDll::Load()
{
    const RegistryKey key = OpenMachineKey(kRegistryKey);
    if (!key)
        return ReportStreamError(logger_, StreamError::KeyMissing, {kRegistryKey});
    const auto folder = ReadFolder(key);
    if (!folder)
        return ReportStreamError(logger_, StreamError::ValueUnusable, {kFolderValue});

    const std::string path = *folder + "cmn_rxl.dll";
    CheckHr(LoadFrom(path));

    const auto major = ReadProductMajorVersion(path);
    if (!major)
        return ReportStreamError(logger_, StreamError::VersionUnreadable);
    majorVersion_ = *major;
    if (majorVersion_ < kOldestMajorVersion) {
        module_.reset();
        return ReportStreamError(logger_, StreamError::VersionTooOld);
    }
    return kSuccess;
}

CHeap::CHeap(ULONG size, IDLogInterface& logger)
    : size_(size), buffer_(static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size)))
{
    if (!buffer_) {
        const DWORD error = GetLastError();
        ThrowHr(ReportStreamError(logger, StreamError::NoReceiveBuffer,
                                  {FormatMessageText(nullptr, error).value_or(""), error}));
    }
}

void CHeap::Clear() noexcept { std::ranges::fill(Block(), std::uint8_t{0}); }

} // namespace Kvo::Communication

#include "productfiles.h"

#include "com/combstr.h"

#include <cstdio>

namespace Sim {

namespace {

std::string Narrow(BSTR text)
{
    std::string narrow;
    for (const wchar_t unit : std::wstring_view(text ? text : L""))
        narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
    return narrow;
}

} // namespace

void ServerVersions::Set(LONG resource, LONG major, LONG minor)
{
    versions_[resource] = std::make_unique<ServerVersion>(state_, major, minor);
}

STDMETHODIMP ServerVersions::GetServerVersion(LONG resource, IServerVersion** version)
{
    const auto found = versions_.find(resource);
    if (found == versions_.end()) {
        *version = nullptr;
        return Serve("GetServerVersion", [] { return E_INVALIDARG; });
    }
    return HandOut("GetServerVersion", static_cast<IServerVersion*>(found->second.get()), version);
}

STDMETHODIMP ProductFiles::Prepare(LONG value)
{
    calls.push_back("Prepare " + std::to_string(value));
    return Serve("Prepare", [] { return S_OK; });
}

STDMETHODIMP ProductFiles::CopyToPC(BSTR productFile, BSTR pcPath)
{
    calls.push_back("Copy " + Narrow(productFile) + " to " + Narrow(pcPath));
    return Serve("CopyToPC", [&] {
        const auto found = files.find(productFile);
        if (found == files.end())
            return kNoSuchFile;
        FILE* file = _wfopen(pcPath, L"wb");
        if (!file)
            return E_ACCESSDENIED;
        const bool written = std::fwrite(found->second.data(), 1, found->second.size(), file) == found->second.size();
        return std::fclose(file) == 0 && written ? S_OK : E_FAIL;
    });
}

STDMETHODIMP ProductFiles::RemoveFile(BSTR productFile)
{
    calls.push_back("Remove " + Narrow(productFile));
    return Serve("RemoveFile", [&] { return files.erase(productFile) ? S_OK : kNoSuchFile; });
}

} // namespace Sim

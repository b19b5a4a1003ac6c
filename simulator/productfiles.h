// The stand-in host's knowledge of the phone's server versions, and the files on the phone.
#pragma once

#include "hex.h"
#include "service.h"

#include <map>
#include <memory>

namespace Sim {

class ServerVersion final : public Service<IServerVersion> {
public:
    ServerVersion(HostState& state, LONG major, LONG minor) : Service(state), major_(major), minor_(minor) {}

    STDMETHODIMP get_Major(LONG* major) override
    {
        return Serve("get_Major", [&] { return *major = major_, S_OK; });
    }
    STDMETHODIMP get_Minor(LONG* minor) override
    {
        return Serve("get_Minor", [&] { return *minor = minor_, S_OK; });
    }

private:
    LONG major_;
    LONG minor_;
};

// Answers queries of the product-information subsystem for IProductServerInformation.
class ServerVersions final : public Service<IProductServerInformation, IServerVersionList> {
public:
    using Service::Service;

    // Versions by resource; a resource without one is unknown to the host.
    void Set(LONG resource, LONG major, LONG minor);

    STDMETHODIMP GetServerVersions(IServerVersionList** list) override
    {
        return HandOut("GetServerVersions", this, list);
    }
    STDMETHODIMP GetServerVersion(LONG resource, IServerVersion** version) override;

private:
    std::map<LONG, std::unique_ptr<ServerVersion>> versions_;
};

// The product-files subsystem: files on the phone, which the host copies to the PC.
class ProductFiles final : public Service<IProductFilesSubsystem, IProductFileOperations> {
public:
    static constexpr HRESULT kNoSuchFile = static_cast<HRESULT>(0x84132006);

    using Service::Service;

    std::map<std::wstring, Bytes> files;
    std::vector<std::string> calls; // "Prepare 1", "Copy c:\x.tmp to C:\...", "Remove c:\x.tmp"

    STDMETHODIMP GetFileOperations(IProductFileOperations** operations) override
    {
        return HandOut("GetFileOperations", this, operations);
    }
    STDMETHODIMP Prepare(LONG value) override;
    STDMETHODIMP CopyToPC(BSTR productFile, BSTR pcPath) override;
    STDMETHODIMP RemoveFile(BSTR productFile) override;
};

} // namespace Sim

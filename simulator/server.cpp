#include "server.h"

#include "com/combstr.h"

#include <stdexcept>

namespace Sim {

namespace {

constexpr GUID kLibraryId{0x51F7E1C1, 0x481F, 0x4FEA, {0x81, 0x98, 0xB6, 0x08, 0xC4, 0x9D, 0x32, 0xED}};

template <class Function>
Function Export(const Library& library, const char* name)
{
    return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library.get(), name))) : nullptr;
}

} // namespace

Server::Server(const std::string& path)
    // Wide, so that a path beyond the narrow functions' length loads too.
    : library_(LoadLibraryW(Widen(path).c_str())),
      getClassObject_(Export<LPFNGETCLASSOBJECT>(library_, "DllGetClassObject")),
      canUnloadNow_(Export<LPFNCANUNLOADNOW>(library_, "DllCanUnloadNow"))
{
    if (!getClassObject_ || !canUnloadNow_)
        throw std::runtime_error("cannot load " + path);
}

HRESULT Server::Create(REFCLSID clsid, Host* host, CComPtr<IUnknown>& feature) const
{
    CComPtr<IClassFactory> factory;
    HRESULT hr = GetClassObject(clsid, IID_PPV_ARGS(factory.Put()));
    if (SUCCEEDED(hr))
        hr = factory->CreateInstance(nullptr, IID_PPV_ARGS(feature.Put()));
    if (SUCCEEDED(hr) && host)
        hr = Query<ISetSubsystemAccess>(feature)->SetSubsystemAccess(host->Identity());
    return hr;
}

CComPtr<ITypeLib> RegisteredTypeLibrary()
{
    CComPtr<ITypeLib> library;
    if (FAILED(LoadRegTypeLib(kLibraryId, 1, 0, LOCALE_NEUTRAL, library.Put())))
        throw std::runtime_error("the type library QeAudioVisualLib is not registered");
    return library;
}

GUID GuidOf(std::wstring_view name)
{
    const auto library = RegisteredTypeLibrary();
    for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
        CComBSTR found;
        CComPtr<ITypeInfo> type;
        TYPEATTR* attributes = nullptr;
        library->GetDocumentation(static_cast<INT>(index), found.Put(), nullptr, nullptr, nullptr);
        if (lstrcmpiW(found.Get(), std::wstring(name).c_str()) != 0 ||
            FAILED(library->GetTypeInfo(index, type.Put())) || FAILED(type->GetTypeAttr(&attributes)))
            continue;
        const GUID guid = attributes->guid;
        type->ReleaseTypeAttr(attributes);
        return guid;
    }
    return GUID_NULL;
}

} // namespace Sim

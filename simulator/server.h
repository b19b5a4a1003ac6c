// The DLL under test, loaded as a host loads it.
#pragma once

#include "com/comptr.h"
#include "host.h"
#include "qe_common/libraries.h"

namespace Sim {

class Server {
public:
    // By default the copy beside the simulator. Throws std::runtime_error when it cannot be loaded.
    explicit Server(const std::string& path = ModuleFolder() + "qe_audiovisual_impl.dll");

    HMODULE Module() const { return library_.get(); }
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) const
    {
        return getClassObject_(clsid, iid, object);
    }
    HRESULT CanUnloadNow() const { return canUnloadNow_(); }

    // Makes a feature and gives it the subsystem access of `host`, if there is one.
    HRESULT Create(REFCLSID clsid, Host* host, CComPtr<IUnknown>& feature) const;

private:
    Library library_;
    LPFNGETCLASSOBJECT getClassObject_;
    LPFNCANUNLOADNOW canUnloadNow_;
};

// The type library of the DLL under test. Throws std::runtime_error when it is not registered.
CComPtr<ITypeLib> RegisteredTypeLibrary();

// The GUID of a class or interface in that library; GUID_NULL when it has none of that name.
GUID GuidOf(std::wstring_view name);

} // namespace Sim

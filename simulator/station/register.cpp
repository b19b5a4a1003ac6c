// Registers the type library and the simulator that lie beside this program, as an installer would.

#include "com/combstr.h"
#include "com/comptr.h"
#include "qe_common/libraries.h"

#include <qe_simulator.h>

#include <cstdio>

namespace {

bool RegisterTypeLibrary(std::wstring path)
{
    CComPtr<ITypeLib> library;
    return SUCCEEDED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put())) &&
           SUCCEEDED(RegisterTypeLib(library.Get(), path.data(), nullptr));
}

bool SetClassValue(const std::wstring& key, const std::wstring& value)
{
    return RegSetValueW(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), 0) == ERROR_SUCCESS;
}

} // namespace

int main()
{
    const std::wstring folder = Widen(ModuleFolder());
    wchar_t clsid[39];
    StringFromGUID2(__uuidof(Station), clsid, std::size(clsid));

    if (RegisterTypeLibrary(folder + L"qe_audiovisual_lib.dll") && RegisterTypeLibrary(folder + L"qe_simulator.dll") &&
        SetClassValue(LR"(QeSimulator.Station\CLSID)", clsid) &&
        SetClassValue(LR"(CLSID\)" + std::wstring(clsid) + LR"(\InprocServer32)", folder + L"qe_simulator.dll"))
        return 0;
    std::fputs("The type libraries or the simulator could not be registered.\n", stderr);
    return 1;
}

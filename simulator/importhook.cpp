#include "importhook.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Sim {

void** ImportHook::FindSlot(HMODULE module, const char* name)
{
    auto* image = reinterpret_cast<BYTE*>(module);
    auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(image + reinterpret_cast<IMAGE_DOS_HEADER*>(image)->e_lfanew);
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;

    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(image + imports); library->Name; ++library) {
        auto* slot = reinterpret_cast<void**>(image + library->FirstThunk);
        for (auto* entry = reinterpret_cast<ULONG_PTR*>(image + library->OriginalFirstThunk); *entry; ++entry, ++slot) {
            const auto* import = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(image + *entry);
            if (!IMAGE_SNAP_BY_ORDINAL(*entry) && lstrcmpA(import->Name, name) == 0)
                return slot;
        }
    }
    throw std::runtime_error(std::string("the module does not import ") + name);
}

void* ImportHook::Exchange(void* function)
{
    DWORD protection = 0;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &protection);
    void* earlier = std::exchange(*slot_, function);
    VirtualProtect(slot_, sizeof *slot_, protection, &protection);
    return earlier;
}

} // namespace Sim

// Keeps C++ exceptions working in a 32-bit host that has loaded GCC's shared run-time library.
//
// In such a host the start-up code registers this DLL's unwind tables with that library, although the DLL throws with
// the unwinder linked into it. The first throw would then end the process, so the tables are registered here as well.
#ifndef _WIN64

#include "qe_common/libraries.h"

#include <cstring>
#include <span>

extern "C" void __register_frame(void* tables);
extern "C" void __deregister_frame(void* tables);

namespace {

void* FindUnwindTables() noexcept
{
    auto* image = reinterpret_cast<BYTE*>(ThisModule());
    auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(image + reinterpret_cast<IMAGE_DOS_HEADER*>(image)->e_lfanew);
    for (const auto& section : std::span(IMAGE_FIRST_SECTION(headers), headers->FileHeader.NumberOfSections))
        if (std::memcmp(section.Name, ".eh_fram", IMAGE_SIZEOF_SHORT_NAME) == 0)
            return image + section.VirtualAddress;
    return nullptr;
}

class OwnUnwindTables {
public:
    OwnUnwindTables() noexcept : tables_(GetModuleHandleA("libgcc_s_dw2-1.dll") ? FindUnwindTables() : nullptr)
    {
        if (tables_)
            __register_frame(tables_);
    }

    ~OwnUnwindTables()
    {
        if (tables_)
            __deregister_frame(tables_);
    }

private:
    void* tables_;
};

const OwnUnwindTables registration;

} // namespace

#endif

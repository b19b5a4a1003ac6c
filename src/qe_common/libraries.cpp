#include "qe_common/libraries.h"

#include <shlobj.h>
#include <shlwapi.h>

// The linker places this symbol at the start of the module.
extern "C" IMAGE_DOS_HEADER __ImageBase;

HMODULE ThisModule() noexcept { return reinterpret_cast<HMODULE>(&__ImageBase); }

std::string ModuleFolder()
{
    std::string path(MAX_PATH + 1, '\0');
    const DWORD length = GetModuleFileNameA(ThisModule(), path.data(), MAX_PATH + 1);
    path.resize(length > MAX_PATH ? 0 : length);
    path.resize(path.rfind('\\') + 1);
    return path;
}

bool IsWholePath(std::string_view path) noexcept
{
    const auto separator = [&](std::size_t at) { return at < path.size() && (path[at] == '\\' || path[at] == '/'); };
    const bool drive = path.size() >= 2 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':';
    return (drive && separator(2)) || (separator(0) && separator(1));
}

std::string LocateLibrary(const char* fileName)
{
    if (const std::string folder = ModuleFolder(); IsWholePath(folder))
        for (const char* place : {"", R"(..\qe_libs\)"})
            if (std::string path = folder + place + fileName; PathFileExistsA(path.c_str()))
                return path;

    char common[MAX_PATH] = "";
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, SHGFP_TYPE_CURRENT, common)) ||
        !IsWholePath(common))
        return {};
    const std::string installed = std::string(common) + R"(\Morvane\Kvo\)";
    if (std::string path = installed + R"(Product API Libraries\)" + fileName; PathFileExistsA(path.c_str()))
        return path;
    return installed + R"(Communication API\)" + fileName;
}

Library LoadCodeLibrary(const std::string& path) noexcept
{
    return Library(IsWholePath(path) ? LoadLibraryA(path.c_str()) : nullptr);
}

Library LoadDataLibrary(const std::string& path) noexcept
{
    return Library(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

RegistryKey OpenMachineKey(const char* path) noexcept
{
    HKEY key = nullptr;
    return RegistryKey(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) == ERROR_SUCCESS ? key : nullptr);
}

std::optional<RegistryValue> ReadPathValue(const RegistryKey& key, const char* name)
{
    DWORD size = MAX_PATH + 1;
    RegistryValue value{.data = std::string(size, '\0')};
    if (RegQueryValueExA(key.get(), name, nullptr, &value.type, reinterpret_cast<BYTE*>(value.data.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    value.data.resize(size);
    return value;
}

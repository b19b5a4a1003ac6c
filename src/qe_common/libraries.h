// Finding and holding the DLLs that this one loads at run time.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

template <class Handle, auto Close>
struct HandleCloser {
    void operator()(Handle handle) const noexcept { Close(handle); }
};

template <class Handle, auto Close>
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<Handle>, HandleCloser<Handle, Close>>;

using Library = UniqueHandle<HMODULE, &FreeLibrary>;
using RegistryKey = UniqueHandle<HKEY, &RegCloseKey>;

HMODULE ThisModule() noexcept;

// This DLL's folder, with a closing backslash; empty when it cannot be told.
std::string ModuleFolder();

// Whether `path` names one file wherever the process stands: a drive with its root, or a network share.
bool IsWholePath(std::string_view path) noexcept;

// The first installed copy of a companion DLL. Where there is none, the last place looked at; empty when no place
// can be told. Only whole paths: a partial one would be looked for from the current folder.
std::string LocateLibrary(const char* fileName);

// To run its code, and only by a whole path: a bare or a partial one would be looked for along the search path and in
// the current folder, where anyone may have put a library of that name. Empty on failure.
Library LoadCodeLibrary(const std::string& path) noexcept;

// For its resources only: none of its code runs. Empty on failure.
Library LoadDataLibrary(const std::string& path) noexcept;

// Opens a key below HKEY_LOCAL_MACHINE for reading. Empty on failure.
RegistryKey OpenMachineKey(const char* path) noexcept;

// A registry value of at most MAX_PATH + 1 bytes, as it is stored.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::string data;
};

std::optional<RegistryValue> ReadPathValue(const RegistryKey& key, const char* name);

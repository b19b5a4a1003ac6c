// Finding and holding the DLLs that this one loads at run time.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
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

// The first installed copy of a companion DLL. Where there is none, the last place looked at.
std::string LocateLibrary(const char* fileName);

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

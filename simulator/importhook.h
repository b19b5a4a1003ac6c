// Watching or replacing a system function as one loaded DLL calls it, without a change to that DLL.
#pragma once

#include <windows.h>

#include <vector>

namespace Sim {

// Redirects the module's import `name` for the life of this object. Throws std::runtime_error without such an import.
class ImportHook {
public:
    template <class Function>
    ImportHook(HMODULE module, const char* name, Function* replacement)
        : slot_(FindSlot(module, name)), original_(Exchange(reinterpret_cast<void*>(replacement)))
    {}

    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;
    ~ImportHook() { Exchange(original_); }

private:
    static void** FindSlot(HMODULE module, const char* name);
    void* Exchange(void* function);

    void** slot_;
    void* original_;
};

// While one exists, the module's calls of Sleep return at once, and those of the calling thread are recorded.
class SleepRecorder {
public:
    explicit SleepRecorder(HMODULE module) : hook_(module, "Sleep", &Record) { thread_ = GetCurrentThreadId(); }

    static inline std::vector<DWORD> sleeps;

private:
    static void WINAPI Record(DWORD milliseconds)
    {
        if (GetCurrentThreadId() == thread_)
            sleeps.push_back(milliseconds);
    }

    static inline DWORD thread_ = 0;
    ImportHook hook_;
};

} // namespace Sim

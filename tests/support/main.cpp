#include "importhook.h"

#include <gmock/gmock.h>
#include <ole2.h>

#include <memory>

namespace {

#ifndef _WIN64
// At a program's first failure GoogleTest starts a thread that watches the test thread, only to tidy up after it.
// The emulated 32-bit run cannot start a second thread: it would take the program down, at times after it has
// already exited with success. There the watcher gets a handle that stands for no thread, and is never started.
HANDLE WINAPI StartNoThread(SECURITY_ATTRIBUTES*, SIZE_T, LPTHREAD_START_ROUTINE, void*, DWORD, DWORD* id)
{
    if (id)
        *id = 0;
    return CreateEventW(nullptr, TRUE, TRUE, nullptr);
}
#endif

std::unique_ptr<Sim::ImportHook> KeepToOneThread()
{
#ifdef _WIN64
    return nullptr;
#else
    return std::make_unique<Sim::ImportHook>(GetModuleHandleW(nullptr), "CreateThread", &StartNoThread);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    const auto oneThread = KeepToOneThread();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

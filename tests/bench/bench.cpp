#include "bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <shlwapi.h>

namespace {

constexpr const char* kCategory = "class CDirectLine";
constexpr long kSource = 32;

// The DLL's allocations. Sizes are taken from the heap itself, so nothing needs to be stored beside a block.
void* CountedMalloc(std::size_t size)
{
    void* block = std::malloc(size);
    if (block) {
        ++Meter::allocations;
        Meter::liveBytes += static_cast<std::ptrdiff_t>(_msize(block));
        Meter::peakBytes = std::max(Meter::peakBytes, Meter::liveBytes);
    }
    return block;
}

void* CountedCalloc(std::size_t count, std::size_t size)
{
    void* block = std::calloc(count, size);
    if (block) {
        ++Meter::allocations;
        Meter::liveBytes += static_cast<std::ptrdiff_t>(_msize(block));
        Meter::peakBytes = std::max(Meter::peakBytes, Meter::liveBytes);
    }
    return block;
}

void* CountedRealloc(void* block, std::size_t size)
{
    const auto before = block ? static_cast<std::ptrdiff_t>(_msize(block)) : 0;
    void* moved = std::realloc(block, size);
    if (moved) {
        ++Meter::allocations;
        Meter::liveBytes += static_cast<std::ptrdiff_t>(_msize(moved)) - before;
        Meter::peakBytes = std::max(Meter::peakBytes, Meter::liveBytes);
    }
    return moved;
}

void CountedFree(void* block)
{
    if (block)
        Meter::liveBytes -= static_cast<std::ptrdiff_t>(_msize(block));
    std::free(block);
}

// Each of these is a library load, or a registry or file access.
HMODULE WINAPI CountedLoadLibraryA(const char* name)
{
    ++Meter::systemAccesses;
    return LoadLibraryA(name);
}

HMODULE WINAPI CountedLoadLibraryExA(const char* name, HANDLE file, DWORD flags)
{
    ++Meter::systemAccesses;
    return LoadLibraryExA(name, file, flags);
}

LSTATUS WINAPI CountedRegOpenKeyExA(HKEY key, const char* path, DWORD options, REGSAM access, HKEY* result)
{
    ++Meter::systemAccesses;
    return RegOpenKeyExA(key, path, options, access, result);
}

BOOL WINAPI CountedPathFileExistsA(const char* path)
{
    ++Meter::systemAccesses;
    return PathFileExistsA(path);
}

HANDLE WINAPI CountedCreateFileW(const wchar_t* name, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                                 DWORD disposition, DWORD flags, HANDLE model)
{
    ++Meter::systemAccesses;
    return CreateFileW(name, access, share, security, disposition, flags, model);
}

FILE* CountedWfopen(const wchar_t* name, const wchar_t* mode)
{
    ++Meter::systemAccesses;
    return _wfopen(name, mode);
}

template <class Function>
void Hook(std::vector<std::unique_ptr<Sim::ImportHook>>& hooks, HMODULE dll, const char* name, Function* replacement)
{
    try {
        hooks.push_back(std::make_unique<Sim::ImportHook>(dll, name, replacement));
    } catch (const std::runtime_error&) {
        // The DLL does not call it at all.
    }
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "bench: %s\n", what);
        std::exit(2);
    }
}

DirectLine::DirectLine(Sim::Host& host) : host_(host)
{
    Require(SUCCEEDED(transport_.Initialize()), "the routing library cannot be loaded");
    CComPtr<IUnknown> registration;
    Require(SUCCEEDED(host_.link.GetRegistrationObject(registration.Put())), "the host gives no registration object");
    Require(SUCCEEDED(transport_.RXLRegister(registration.Get(), &handle_, L"class CDirectLine", 9)),
            "the direct line cannot be registered");
    transport_.RXLGetObjectID(handle_, &objectId_);
    transport_.RXLEnableObjectIDFilter(handle_, 1);
}

DirectLine::~DirectLine()
{
    transport_.RXLReleaseObjectID(handle_);
    transport_.RXLUnregister(handle_);
}

void DirectLine::Trace(const char* name, bool leaving) { Log()->WriteTrace(3, kSource, kCategory, leaving, name); }

void DirectLine::Send(std::span<BYTE> frame)
{
    const auto log = Log();
    log->WriteTrace(3, kSource, kCategory, 0, "Send");
    transport_.RXLGetUTID(&frame[8]);
    frame[7] = objectId_;
    frame[4] = static_cast<BYTE>((frame.size() - 6) >> 8);
    frame[5] = static_cast<BYTE>(frame.size() - 6);
    ULONG sendInfo = 0;
    Require(SUCCEEDED(transport_.RXLSend(handle_, frame.data(), static_cast<ULONG>(frame.size()), 3, 1, 5000, 0, 0, 0,
                                         &sendInfo)),
            "the direct line cannot send");
    log->WriteData(2, kSource, kCategory, 2, frame.data(), static_cast<ULONG>(frame.size()), "Message sent");
    log->WriteTrace(3, kSource, kCategory, 1, "Send");
}

std::span<const BYTE> DirectLine::Exchange(std::span<BYTE> frame)
{
    transport_.RXLClearBuffer(handle_);
    Send(frame);
    return Receive();
}

std::span<const BYTE> DirectLine::Receive()
{
    const auto log = Log();
    log->WriteTrace(3, kSource, kCategory, 0, "Wait");
    ULONG length = 0;
    ULONG unused[2] = {};
    Require(SUCCEEDED(transport_.RXLReceive(handle_, buffer_.BufferAddress(), buffer_.SizeAddress(), &length,
                                            &unused[0], &unused[1], 5000, 0, 0, 0)),
            "the direct line receives nothing");
    const auto frame = buffer_.Block().first(std::min<std::size_t>(length, buffer_.Block().size()));
    log->WriteData(2, kSource, kCategory, 1, frame.data(), static_cast<ULONG>(frame.size()), "Message received");
    log->WriteTrace(3, kSource, kCategory, 1, "Wait");
    return frame;
}

Meter::Meter(HMODULE dll)
{
    allocations = 0;
    liveBytes = 0;
    peakBytes = 0;
    systemAccesses = 0;
    Hook(hooks_, dll, "malloc", &CountedMalloc);
    Hook(hooks_, dll, "calloc", &CountedCalloc);
    Hook(hooks_, dll, "realloc", &CountedRealloc);
    Hook(hooks_, dll, "free", &CountedFree);
    Hook(hooks_, dll, "LoadLibraryA", &CountedLoadLibraryA);
    Hook(hooks_, dll, "LoadLibraryExA", &CountedLoadLibraryExA);
    Hook(hooks_, dll, "RegOpenKeyExA", &CountedRegOpenKeyExA);
    Hook(hooks_, dll, "PathFileExistsA", &CountedPathFileExistsA);
    Hook(hooks_, dll, "CreateFileW", &CountedCreateFileW);
    Hook(hooks_, dll, "_wfopen", &CountedWfopen);
}

Timing Measure(const std::function<void()>& work, const std::function<void()>& floor, int rounds)
{
    Timing best{1e30, 1e30};
    for (int round = 0; round < rounds; ++round) {
        best.work = std::min(best.work, Seconds(work));
        best.floor = std::min(best.floor, Seconds(floor));
    }
    return best;
}

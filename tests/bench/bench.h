// The benchmark's tools: a station whose phone answers at once, the floor's direct calls, and the meters.
#pragma once

#include "importhook.h"
#include "qe_common/communicationstream/transport.h"
#include "server.h"

#include <functional>
#include <optional>

void Require(bool condition, const char* what);

// The log calls and transport calls of an exchange, made directly. The host takes log records but keeps none.
class DirectLine {
public:
    explicit DirectLine(Sim::Host& host);
    ~DirectLine();

    void Trace(const char* name, bool leaving);

    // `frame` has a whole header; its ids and length are filled in.
    void Send(std::span<BYTE> frame);
    std::span<const BYTE> Receive();
    std::span<const BYTE> Exchange(std::span<BYTE> frame);

private:
    CComPtr<IDiagnosticLogRecordWrite> Log() { return Query<IDiagnosticLogRecordWrite>(host_.log.Identity()); }

    Sim::Host& host_;
    Kvo::Communication::CHbxDll transport_{NoLog()};
    Kvo::Communication::CHeap buffer_{1024, NoLog()};
    ULONG handle_ = 0;
    BYTE objectId_ = 0;
};

// Counts what the DLL asks of the system while it exists.
class Meter {
public:
    explicit Meter(HMODULE dll);

    static inline std::size_t allocations;
    static inline std::ptrdiff_t liveBytes;
    static inline std::ptrdiff_t peakBytes;
    static inline std::size_t systemAccesses; // library loads, registry and file accesses

private:
    std::vector<std::unique_ptr<Sim::ImportHook>> hooks_;
};

struct Timing {
    double work; // in seconds
    double floor;
};

// The best of several runs of each, taken in turns so that both meet the same machine.
Timing Measure(const std::function<void()>& work, const std::function<void()>& floor, int rounds = 5);

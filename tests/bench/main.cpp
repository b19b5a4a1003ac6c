// Measures the DLL against a phone that answers at once, beside a floor: the same transport and log calls made
// directly. Prints each figure beside its floor and target, and exits with 1 where a target is missed.

#include "bench.h"

#include <qe_audiovisual.h>

#include <cstdio>

namespace {

// Each benchmark says whether it met its targets.
using Benchmark = bool (*)(const Sim::Server& server);

bool Check(bool met, const char* target)
{
    std::printf("    %-60s %s\n", target, met ? "met" : "MISSED");
    return met;
}

// The frame of a reply to `request`, with the header that the phone writes.
Bytes ReplyTo(std::span<const BYTE> request, std::initializer_list<BYTE> message)
{
    return Sim::Phone::ReplyFrame(request, std::vector<BYTE>(message));
}

bool ReadLuminance(const Sim::Server& server)
{
    constexpr int kCalls = 2000;

    Sim::Host host;
    host.log.recording = false;
    Bytes reply;
    host.phone.responder = [&](std::span<const BYTE> request) {
        reply = ReplyTo(request, {0x09, 0x01, 0x2C});
        return std::span<const BYTE>(reply);
    };

    CComPtr<IUnknown> object;
    Require(SUCCEEDED(server.Create(__uuidof(LedControl), &host, object)), "LedControl cannot be made");
    const auto led = Query<ILedControl>(object);
    LONG luminance = 0;
    Require(SUCCEEDED(led->ReadLuminance(&luminance)) && luminance == 300, "the first ReadLuminance fails");

    std::size_t allocations = 0;
    std::size_t accesses = 0;
    {
        const Meter meter(server.Module());
        for (int call = 0; call < kCalls; ++call)
            led->ReadLuminance(&luminance);
        allocations = Meter::allocations;
        accesses = Meter::systemAccesses;
    }

    DirectLine line(host);
    Bytes request = Sim::FromHex("00 00 10 3A 00 00 00 00 00 08 00 00");
    const auto timing = Measure(
        [&] {
            for (int call = 0; call < kCalls; ++call)
                led->ReadLuminance(&luminance);
        },
        [&] {
            for (int call = 0; call < kCalls; ++call) {
                line.Trace("CLedControl::ReadLuminance", false);
                line.Exchange(request);
                line.Trace("CLedControl::ReadLuminance", true);
            }
        });

    const double perCall = static_cast<double>(allocations) / kCalls;
    std::printf("ReadLuminance, logging on: %.2f us a call, floor %.2f us (ratio %.2f); %.1f heap allocations a call; "
                "%zu library loads, registry or file accesses after the first call\n",
                timing.work / kCalls * 1e6, timing.floor / kCalls * 1e6, timing.work / timing.floor, perCall, accesses);
    bool met = Check(perCall <= 16, "at most 16 heap allocations a call");
    met &= Check(accesses == 0, "no library load, registry or file access after the first call");
    return met;
}

constexpr Benchmark kBenchmarks[] = {&ReadLuminance};

} // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    bool met = true;
    {
        const Sim::Server server;
        for (const Benchmark benchmark : kBenchmarks)
            met &= benchmark(server);
    }
    CoUninitialize();
    std::puts(met ? "All targets met." : "Some targets were missed.");
    return met ? 0 : 1;
}

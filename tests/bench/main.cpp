// Measures the DLL against a phone that answers at once, beside a floor: the same transport and log calls made
// directly. Prints each figure beside its floor and target, and exits with 1 where a target is missed.

#include "bench.h"
#include "com/combstr.h"
#include "datapackages.h"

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

// A package of one record with `size` bytes of data, the CRC included.
Bytes PackageOfSize(std::size_t size)
{
    Bytes data(size - 12);
    for (std::size_t at = 0; at < data.size(); ++at)
        data[at] = static_cast<BYTE>(at * 7 + at / 251);
    return Sim::DccPackage({{1, data}});
}

// Eight uploads of a package against one of a package eight times as large: a byte must cost the same in both.
bool UploadPackage(const Sim::Server& server)
{
    constexpr std::size_t kSmall = std::size_t{1} << 20;
    constexpr std::size_t kTimes = 8;
    constexpr std::size_t kChunk = 65'520;

    Sim::Host host;
    host.log.recording = false;
    host.product.dataPackageFolder = L"D:\\data";
    host.framework.dataPackages.Add(L"D:\\data", L"1")
        .Add(L"small.dcc", PackageOfSize(kSmall))
        .Add(L"large.dcc", PackageOfSize(kSmall * kTimes));
    Bytes reply;
    host.phone.responder = [&](std::span<const BYTE> request) {
        reply = ReplyTo(request, {0x98, 0x00});
        return std::span<const BYTE>(reply);
    };

    CComPtr<IUnknown> object;
    Require(SUCCEEDED(server.Create(__uuidof(DynamicCameraConfiguration), &host, object)),
            "DynamicCameraConfiguration cannot be made");
    const auto feature = Query<IDynamicCameraConfiguration>(object);
    const CComBSTR smallName(L"small");
    const CComBSTR largeName(L"large");
    Require(SUCCEEDED(feature->WriteCameraConfigurationData(0, smallName.Get())), "the first upload fails");

    std::size_t allocations = 0;
    std::ptrdiff_t peakBytes = 0;
    {
        const Meter meter(server.Module());
        Require(SUCCEEDED(feature->WriteCameraConfigurationData(0, largeName.Get())), "the large upload fails");
        allocations = Meter::allocations;
        peakBytes = Meter::peakBytes;
    }

    const auto timing = Measure(
        [&] {
            for (std::size_t upload = 0; upload < kTimes; ++upload)
                feature->WriteCameraConfigurationData(0, smallName.Get());
        },
        [&] { feature->WriteCameraConfigurationData(0, largeName.Get()); });

    const std::size_t chunks = (kSmall * kTimes + kChunk - 1) / kChunk;
    const double perChunk = static_cast<double>(allocations) / static_cast<double>(chunks);
    const double peakRatio = static_cast<double>(peakBytes) / static_cast<double>(kSmall * kTimes);
    std::printf("WriteCameraConfigurationData, logging on: %.1f MB/s for 1 MB packages, %.1f MB/s for 8 MB (ratio "
                "%.2f); %.1f heap allocations a chunk; peak heap %.2f times the package\n",
                kTimes / timing.work, kTimes / timing.floor, timing.floor / timing.work, perChunk, peakRatio);
    bool met = Check(timing.floor <= 1.5 * timing.work, "an 8 MB package within 1.5 times the time of 8 of 1 MB");
    met &= Check(perChunk <= 16, "at most 16 heap allocations a chunk");
    met &= Check(peakRatio <= 1.5, "a peak heap of at most 1.5 times the package");
    return met;
}

constexpr Benchmark kBenchmarks[] = {&ReadLuminance, &UploadPackage};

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

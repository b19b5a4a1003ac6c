// Every good call, spoiled in every way that the phone, the host, the transport or the memory can spoil it.
// Set QE_SEED to try other random bytes; a failure names the call and what was done to it.

#include "datapackages.h"
#include "goodcall.h"

#include <csignal>
#include <random>
#include <thread>

void PrintTo(const GoodCall& call, std::ostream* out) { *out << call.name; }

namespace {

thread_local char currentSpoil[200];

void NameTheCrash(int)
{
    std::fprintf(stderr, "Crashed in: %s\n", currentSpoil);
    TerminateProcess(GetCurrentProcess(), 3);
}

// Fails one allocation of the DLL, whose operator new gets its memory from malloc.
class AllocationFailure {
public:
    explicit AllocationFailure(int spared) { countdown_ = spared; }
    static bool Happened() { return countdown_ < 0; }

private:
    static void* Allocate(std::size_t size) { return countdown_-- == 0 ? nullptr : std::malloc(size); }

    static inline int countdown_;
    Sim::ImportHook hook_{TheServer().Module(), "malloc", &Allocate};
};

// Makes the call on a new feature with `spoil` in force, then again without. Gives the first result.
// `spoil` may return an object, which lives as long as the spoiling is to last.
template <class Spoil>
HRESULT Replay(const GoodCall& good, const std::string& what, Spoil spoil, bool* faultPending = nullptr)
{
    std::snprintf(currentSpoil, sizeof currentSpoil, "%s, %s", good.name.c_str(), what.c_str());
    SCOPED_TRACE(currentSpoil);

    Sim::Host host;
    host.log.recording = false;
    if (good.prepare)
        good.prepare(host);

    HRESULT hr = S_OK;
    CComPtr<IUnknown> feature;
    const auto call = [&] {
        host.phone.Expect(good.dialogue);
        Outs outs;
        const HRESULT result = good.call(feature.Get(), outs);
        EXPECT_TRUE(FAILED(result) || result == S_OK) << ToHex(result);
        EXPECT_TRUE(FAILED(result) || outs.AllSet()) << "success with an out value unset";
        return result;
    };
    {
        [[maybe_unused]] const auto spoiling = spoil(host);
        hr = TheServer().Create(good.clsid, &host, feature);
        if (SUCCEEDED(hr))
            hr = call();
    }
    if (faultPending)
        *faultPending = host.faults.Pending();
    host.faults.Clear();
    host.phone.tamper = {};
    host.phone.Verify();

    if (feature) {
        // In case the spoiling hit the subscription to the product detection.
        Query<ISetSubsystemAccess>(feature)->SetSubsystemAccess(host.Identity());
        host.detection.Fire();
        EXPECT_OK(call()) << TakeErrorText();
        EXPECT_EQ(host.phone.Verify(), "");
        feature.Release();
    }
    EXPECT_EQ(host.Leftovers(), "");
    return hr;
}

HRESULT ReplayWithReply(const GoodCall& good, std::size_t index, const std::string& what,
                        const std::function<void(Bytes&)>& change)
{
    return Replay(good, "reply " + std::to_string(index) + ' ' + what, [&](Sim::Host& host) {
        host.phone.tamper = [&change, index, seen = std::size_t{0}](Bytes& frame) mutable {
            if (seen++ == index)
                change(frame);
        };
        return 0;
    });
}

std::vector<std::size_t> ReplySizes(const GoodCall& good)
{
    std::vector<std::size_t> sizes;
    for (const auto& turn : good.dialogue)
        for (const Bytes& reply : turn.replies)
            sizes.push_back(9 + reply.size());
    return sizes;
}

class Spoiled : public testing::TestWithParam<GoodCall> {
protected:
    void SetUp() override
    {
        for (const int crash : {SIGSEGV, SIGILL, SIGFPE, SIGABRT})
            std::signal(crash, NameTheCrash);
        ASSERT_OK(Replay(GetParam(), "unspoiled", [](Sim::Host&) { return 0; })) << TakeErrorText();
    }

    void TearDown() override { EXPECT_OK(TheServer().CanUnloadNow()) << "an object is left over"; }

private:
    // Held to save the time of loading them thousands of times.
    const Library transport_{LoadLibraryA((ModuleFolder() + "hbx.dll").c_str())};
    const Library serverNames_{LoadLibraryA((ModuleFolder() + "qe_utility_lib.dll").c_str())};
};

TEST_P(Spoiled, ByShortReplies)
{
    const auto sizes = ReplySizes(GetParam());
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        for (std::size_t length = 0; length < sizes[index] && !HasFailure(); ++length) {
            ReplayWithReply(GetParam(), index, "cut to " + std::to_string(length), [&](Bytes& frame) {
                frame.resize(length);
                if (length >= 6) { // with a length field to match, the frame gets past the header checks
                    frame[4] = HighByte16(length - 6);
                    frame[5] = LowByte(length - 6);
                }
            });
        }
    }
}

TEST_P(Spoiled, ByChangedBytes)
{
    const char* seed = std::getenv("QE_SEED");
    std::mt19937 random(seed ? std::atoi(seed) : 1);
    const auto sizes = ReplySizes(GetParam());
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        for (std::size_t at = 3; at < sizes[index] && !HasFailure(); ++at) {
            for (const std::uint8_t value : {LowByte(0x00), LowByte(0xFF), LowByte(random())})
                ReplayWithReply(GetParam(), index, "with byte " + std::to_string(at) + " = " + std::to_string(value),
                                [&](Bytes& frame) { frame[at] = value; });
        }
    }
}

// The sizes of the package items that a good call's host holds, item by item.
std::vector<std::size_t> PackageSizes(const GoodCall& good)
{
    Sim::Host host;
    if (good.prepare)
        good.prepare(host);
    std::vector<std::size_t> sizes;
    for (const auto& package : host.framework.dataPackages.packages)
        for (const auto& item : package.items)
            sizes.push_back(item.content.size());
    return sizes;
}

// Changes the content of the host's package item `index` while it lives.
class PackageChange {
public:
    PackageChange(Sim::Host& host, std::size_t index, const std::function<void(Bytes&)>& change)
    {
        for (auto& package : host.framework.dataPackages.packages)
            for (auto& item : package.items)
                if (index-- == 0)
                    content_ = &item.content;
        original_ = *content_;
        change(*content_);
    }
    ~PackageChange() { *content_ = std::move(original_); }
    PackageChange(const PackageChange&) = delete;
    PackageChange& operator=(const PackageChange&) = delete;

private:
    Bytes* content_ = nullptr;
    Bytes original_;
};

HRESULT ReplayWithPackage(const GoodCall& good, std::size_t index, const std::string& what,
                          const std::function<void(Bytes&)>& change)
{
    return Replay(good, "package " + std::to_string(index) + ' ' + what,
                  [&](Sim::Host& host) { return std::make_unique<PackageChange>(host, index, change); });
}

// Package files cut and changed, their CRC made right again, so that the records themselves are tried.
TEST_P(Spoiled, ByChangedPackages)
{
    const char* seed = std::getenv("QE_SEED");
    std::mt19937 random(seed ? std::atoi(seed) : 1);
    const auto sizes = PackageSizes(GetParam());
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        for (std::size_t length = 0; length < sizes[index] && !HasFailure(); ++length) {
            ReplayWithPackage(GetParam(), index, "cut to " + std::to_string(length), [&](Bytes& content) {
                content.resize(length);
                if (length >= 4)
                    content = Sim::Sealed(std::move(content));
            });
        }
        for (std::size_t at = 0; at < sizes[index] && !HasFailure(); ++at) {
            const bool inCrc = at + 4 >= sizes[index];
            for (const std::uint8_t value : {LowByte(0x00), LowByte(0xFF), LowByte(random())})
                ReplayWithPackage(GetParam(), index, "with byte " + std::to_string(at) + " = " + std::to_string(value),
                                  [&](Bytes& content) {
                                      content[at] = value;
                                      if (!inCrc)
                                          content = Sim::Sealed(std::move(content));
                                  });
        }
    }
}

TEST_P(Spoiled, ByEachHostAndTransportCall)
{
    bool pastTheLastCall = false;
    for (int spared = 0; !pastTheLastCall && !HasFailure(); ++spared) {
        const auto failOne = [&](Sim::Host& host) { return host.faults.FailAnyOnce(spared), 0; };
        Replay(GetParam(), "outside call " + std::to_string(spared) + " fails", failOne, &pastTheLastCall);
    }
}

TEST_P(Spoiled, ByEachAllocation)
{
    // The run-time library sets itself up at a thread's first throw, and cannot survive a failure there.
    Replay(GetParam(), "first throw", [](Sim::Host& host) { return host.faults.FailOnce("RXLRegister"), 0; });

    int spared = 0;
    do {
        Replay(GetParam(), "allocation " + std::to_string(spared) + " fails",
               [&](Sim::Host&) { return AllocationFailure(spared); });
        ++spared;
    } while (AllocationFailure::Happened() && !HasFailure());
    EXPECT_GT(spared, 1);
}

INSTANTIATE_TEST_SUITE_P(, Spoiled, testing::ValuesIn(GoodCalls()), [](const auto& test) { return test.param.name; });

TEST(Threads, RunSideBySideWithTheirOwnFeatures)
{
    TheServer();
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([thread] {
            for (const GoodCall& good : GoodCalls()) {
                EXPECT_OK(Replay(good, "unspoiled", [](Sim::Host&) { return 0; }));
                ReplayWithReply(good, 0, "with a wrong id", [&](Bytes& frame) { frame[9] = LowByte(0xE0 + thread); });
            }
        });
    }
    threads.clear();
    EXPECT_OK(TheServer().CanUnloadNow());
}

} // namespace

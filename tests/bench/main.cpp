// Measures the DLL against a phone that answers at once, beside a floor: the same transport and log calls made
// directly. Prints each figure beside its floor and target, and exits with 1 where a target is missed.

#include "bench.h"
#include "com/combstr.h"
#include "datapackages.h"

#include <qe_audiovisual.h>

#include <array>
#include <cstdio>
#include <string>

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

// A folder of the system's temporary folder, removed with what it holds.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        wchar_t base[MAX_PATH] = {};
        Require(GetTempPathW(MAX_PATH, base) != 0, "there is no temporary folder");
        path_ = std::wstring(base) + L"qe_bench." + std::to_wstring(GetCurrentProcessId());
        Require(CreateDirectoryW(path_.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS,
                "the temporary folder cannot be made");
    }
    ~TemporaryFolder()
    {
        for (const std::wstring& file : files_)
            DeleteFileW(file.c_str());
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
            RemoveDirectoryW(folder->c_str());
        RemoveDirectoryW(path_.c_str());
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::wstring& Path() const { return path_; }

    std::wstring Folder(const std::wstring& name)
    {
        folders_.push_back(path_ + L"\\" + name);
        CreateDirectoryW(folders_.back().c_str(), nullptr);
        return folders_.back();
    }

    void Write(const std::wstring& path, std::span<const BYTE> bytes)
    {
        files_.push_back(path);
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        Require(file != INVALID_HANDLE_VALUE, "a file cannot be made");
        DWORD written = 0;
        const BOOL wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        Require(wrote && written == bytes.size(), "a file cannot be written");
    }

private:
    std::wstring path_;
    std::vector<std::wstring> folders_;
    std::vector<std::wstring> files_;
};

Bytes ReadWholeFile(const std::wstring& path)
{
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    Require(file != nullptr, "a package cannot be opened");
    std::fseek(file, 0, SEEK_END);
    Bytes content(static_cast<std::size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    const std::size_t read = std::fread(content.data(), 1, content.size(), file);
    std::fclose(file);
    Require(read == content.size(), "a package cannot be read");
    return content;
}

// The CRC-32 of a package, most significant bit first, one table lookup a byte.
std::uint32_t Crc32(std::span<const BYTE> bytes)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t value = 0; value < entries.size(); ++value) {
            std::uint32_t crc = value << 24;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x80000000) != 0 ? crc << 1 ^ 0x04C11DB7 : crc << 1;
            entries[value] = crc;
        }
        return entries;
    }();
    std::uint32_t crc = 0;
    for (const BYTE byte : bytes)
        crc = crc << 8 ^ table[(crc >> 24 ^ byte) & 0xFF];
    return crc;
}

// How one route cuts a package into requests and what its server answers to each.
struct UploadRoute {
    const char* name;
    const wchar_t* serverType; // the configured server type, or null for the camera server
    const char* trace;         // the method that sends the chunks
    std::size_t chunkSize;
    std::size_t chunkHeader; // the request's bytes before the chunk, the frame header included
    const char* reply;
};

constexpr UploadRoute kUploadRoutes[] = {
    {"camera server", nullptr, "CDynamicCameraConfiguration::UploadOruConfigurationData", 65'520, 12 + 12, "98 00"},
    {"APE test server", L"ApeTest", "CDynamicCameraConfiguration::UploadApeConfigurationData", 2'000, 12 + 20,
     "14 00 01 F0 00"},
};

// The least that an upload must do: read the file, check its CRC in one pass, and copy each chunk once into a
// request that goes out through the same transport and log calls.
void UploadFloor(DirectLine& line, const UploadRoute& route, const std::wstring& path)
{
    const Bytes package = ReadWholeFile(path);
    const std::size_t covered = package.size() - 4;
    const std::uint32_t stored = static_cast<std::uint32_t>(package[covered]) << 24 | package[covered + 1] << 16 |
                                 package[covered + 2] << 8 | package[covered + 3];
    Require(Crc32(std::span(package).first(covered)) == stored, "a package's CRC is wrong");

    const std::span<const BYTE> data = std::span(package).first(covered); // the one record
    Bytes frame(route.chunkHeader + route.chunkSize + 3);
    frame[2] = 0x10;
    line.Trace(route.trace, false);
    for (std::size_t offset = 0; offset < data.size(); offset += route.chunkSize) {
        const auto chunk = data.subspan(offset, std::min(route.chunkSize, data.size() - offset));
        std::copy(chunk.begin(), chunk.end(), frame.begin() + static_cast<std::ptrdiff_t>(route.chunkHeader));
        const std::size_t padded = (chunk.size() + 3) / 4 * 4;
        line.Exchange(std::span(frame).first(route.chunkHeader + padded));
    }
    line.Trace(route.trace, true);
}

// Uploads of a package of one record from a file, of 1 MB and of 8 MB, on each route: the 8 MB upload against its
// floor, and its time per byte against the 1 MB upload's.
bool UploadPackage(const Sim::Server& server)
{
    constexpr std::size_t kSmall = std::size_t{1} << 20;
    constexpr std::size_t kLarge = 8 * kSmall;

    TemporaryFolder root;
    const std::wstring folder = root.Folder(L"DCCProductData");
    const std::wstring smallPath = folder + L"\\small.dcc";
    const std::wstring largePath = folder + L"\\large.dcc";
    root.Write(smallPath, PackageOfSize(kSmall));
    root.Write(largePath, PackageOfSize(kLarge));

    bool met = true;
    for (const UploadRoute& route : kUploadRoutes) {
        Sim::Host host;
        host.log.recording = false;
        host.product.dataPackageFolder = root.Path();
        if (route.serverType)
            host.product.configuration[L"/ProductConfiguration/DynamicCameraConfiguration/ServerType"] =
                route.serverType;
        const Bytes message = Sim::FromHex(route.reply);
        Bytes reply;
        host.phone.responder = [&](std::span<const BYTE> request) {
            reply = Sim::Phone::ReplyFrame(request, message);
            return std::span<const BYTE>(reply);
        };

        CComPtr<IUnknown> object;
        Require(SUCCEEDED(server.Create(__uuidof(DynamicCameraConfiguration), &host, object)),
                "DynamicCameraConfiguration cannot be made");
        const auto feature = Query<IDynamicCameraConfiguration>(object);
        const CComBSTR smallName(L"small");
        const CComBSTR largeName(L"large");
        const auto upload = [&](const CComBSTR& name) {
            Require(SUCCEEDED(feature->WriteCameraConfigurationData(0, name.Get())), "an upload fails");
        };
        upload(smallName);

        std::size_t allocations = 0;
        std::ptrdiff_t peakBytes = 0;
        {
            const Meter meter(server.Module());
            upload(largeName);
            allocations = Meter::allocations;
            peakBytes = Meter::peakBytes;
        }

        DirectLine line(host);
        const auto large = Measure([&] { upload(largeName); }, [&] { UploadFloor(line, route, largePath); });
        const auto small = Measure([&] { upload(smallName); }, [&] { UploadFloor(line, route, smallPath); });

        const double floorRatio = large.work / large.floor;
        const double growth = large.work / (8 * small.work);
        const std::size_t chunks = (kLarge + route.chunkSize - 1) / route.chunkSize;
        std::printf("Upload of an 8 MB package to the %s, logging on: %.1f ms, floor %.1f ms (ratio %.2f); time per "
                    "byte %.2f times that of 1 MB; %.1f heap allocations a chunk; peak heap %.1f MB\n",
                    route.name, large.work * 1e3, large.floor * 1e3, floorRatio, growth,
                    static_cast<double>(allocations) / static_cast<double>(chunks),
                    static_cast<double>(peakBytes) / kSmall);
        met &= Check(floorRatio <= 2, "at most 2 times the floor");
        met &= Check(growth <= 1.5, "time per byte from 1 MB to 8 MB grows by at most 1.5 times");
    }
    return met;
}

// The APE test server's side of a picture transfer: the picture in chunks, each sent once the one before is
// acknowledged, and silence after the last acknowledgement.
class PictureSender {
public:
    static constexpr std::size_t kChunk = 32'000;

    explicit PictureSender(std::size_t size) : picture_(size)
    {
        for (std::size_t at = 0; at < size; ++at)
            picture_[at] = static_cast<BYTE>(at * 13 + at / 509);
    }

    const Bytes& Picture() const { return picture_; }

    // Request: 10 [34][count][F9 ...] starts the transfer, [34 01 F0 ...] acknowledges a chunk.
    std::span<const BYTE> Answer(std::span<const BYTE> request)
    {
        next_ = request[12] == 0xF9 ? 0 : next_ + kChunk;
        if (next_ >= picture_.size())
            return {};
        const std::size_t length = std::min(kChunk, picture_.size() - next_);
        const bool more = next_ + length < picture_.size();
        Bytes message{0x14,
                      0x00,
                      0x01,
                      0x04,
                      0x0C,
                      0x00,
                      BYTE(more ? 0x8E : 0x8F),
                      0x00,
                      0x00,
                      BYTE(length >> 8),
                      BYTE(length),
                      BYTE(next_ >> 24),
                      BYTE(next_ >> 16),
                      BYTE(next_ >> 8),
                      BYTE(next_)};
        message.insert(message.end(), picture_.begin() + static_cast<std::ptrdiff_t>(next_),
                       picture_.begin() + static_cast<std::ptrdiff_t>(next_ + length));
        reply_ = Sim::Phone::ReplyFrame(request, message);
        return reply_;
    }

private:
    Bytes picture_;
    std::size_t next_ = 0;
    Bytes reply_;
};

void WriteWholeFile(const std::wstring& path, std::span<const BYTE> bytes)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    Require(file != INVALID_HANDLE_VALUE, "a picture file cannot be made");
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    Require(wrote && written == bytes.size(), "a picture file cannot be written");
}

// The least that a transfer must do: ask for each chunk through the same transport and log calls, copy its data
// once into the picture, and write the picture to its file.
void TransferFloor(DirectLine& line, std::size_t size, const std::wstring& path)
{
    Bytes start = Sim::FromHex("00 00 10 58 00 00 00 00 00 13 34 02 F9 08 01 0F 02 04 00 00 FA 04 01 00");
    Bytes acknowledge = Sim::FromHex("00 00 10 58 00 00 00 00 00 13 34 01 F0 08 20 00 00 00 7D 00");
    Bytes picture(size);
    line.Trace("CCameraTests::SaveImageToPC", false);
    std::span<const BYTE> reply = line.Exchange(start);
    for (std::size_t at = 0; at < size; at += PictureSender::kChunk) {
        const std::size_t length = std::min(PictureSender::kChunk, size - at);
        std::copy_n(reply.begin() + 24, length, picture.begin() + static_cast<std::ptrdiff_t>(at));
        if (at + length < size)
            reply = line.Exchange(acknowledge);
        else
            line.Send(acknowledge);
    }
    WriteWholeFile(path, picture);
    line.Trace("CCameraTests::SaveImageToPC", true);
}

// Sos picture transfers of 1 MB and of 8 MB into a file: the 8 MB transfer against its floor, its time per byte
// against the 1 MB transfer's, and the heap that it takes against the picture's size.
bool SavePicture(const Sim::Server& server)
{
    constexpr std::size_t kSmall = std::size_t{1} << 20;
    constexpr std::size_t kLarge = 8 * kSmall;

    TemporaryFolder folder;
    const std::wstring path = folder.Path() + L"\\picture.raw";
    PictureSender small(kSmall);
    PictureSender large(kLarge);
    PictureSender* sender = &small;

    Sim::Host host;
    host.log.recording = false;
    host.product.configuration[L"/ProductConfiguration/CameraConfiguration/OperatingSystem"] = L"Sos";
    host.phone.responder = [&](std::span<const BYTE> request) { return sender->Answer(request); };

    CComPtr<IUnknown> object;
    Require(SUCCEEDED(server.Create(__uuidof(CameraTests), &host, object)), "CameraTests cannot be made");
    const auto feature = Query<ICameraTests13>(object);
    const CComBSTR file(path.c_str());
    const auto save = [&](PictureSender& of) {
        sender = &of;
        Require(SUCCEEDED(feature->SaveImageToPC(1, 16, 2, 4, file.Get())), "a picture transfer fails");
    };
    save(small);
    Require(ReadWholeFile(path) == small.Picture(), "the picture file differs from the picture sent");

    std::ptrdiff_t peakBytes = 0;
    {
        const Meter meter(server.Module());
        save(large);
        peakBytes = Meter::peakBytes;
    }
    Require(ReadWholeFile(path) == large.Picture(), "the picture file differs from the picture sent");

    DirectLine line(host);
    const auto measured = [&](PictureSender& of) {
        return Measure([&] { save(of); },
                       [&] {
                           sender = &of;
                           TransferFloor(line, of.Picture().size(), path);
                       });
    };
    const auto largeTiming = measured(large);
    const auto smallTiming = measured(small);

    const double floorRatio = largeTiming.work / largeTiming.floor;
    const double growth = largeTiming.work / (8 * smallTiming.work);
    const double heapRatio = static_cast<double>(peakBytes) / static_cast<double>(kLarge);
    std::printf("Picture transfer of 8 MB from the APE test server, logging on: %.1f ms, floor %.1f ms (ratio %.2f); "
                "time per byte %.2f times that of 1 MB; peak heap %.2f times the picture\n",
                largeTiming.work * 1e3, largeTiming.floor * 1e3, floorRatio, growth, heapRatio);
    bool met = Check(floorRatio <= 3, "at most 3 times the floor");
    met &= Check(growth <= 1.5, "time per byte from 1 MB to 8 MB grows by at most 1.5 times");
    met &= Check(peakBytes <= 11'000'000, "a peak heap of at most 11 MB");
    return met;
}

constexpr Benchmark kBenchmarks[] = {&ReadLuminance, &UploadPackage, &SavePicture};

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

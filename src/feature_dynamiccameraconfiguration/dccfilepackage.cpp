#include "feature_dynamiccameraconfiguration/dccfilepackage.h"

#include <errors/dynamiccameraconfiguration.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

constexpr std::uint32_t kPolynomial = 0x04C11DB7;
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kCrcSize = 4;
constexpr std::size_t kMinimumSize = 13; // anything shorter cannot hold a record and its CRC

// The size of a package that can be read whole, from the size of its file or stream; none for any other. A package
// has 32-bit record lengths and is measured in 32 bits, so anything larger is no package: it must not be read as the
// few bytes that its size's low 32 bits would give.
std::optional<std::size_t> ReadableSize(unsigned long long size) noexcept
{
    if (size < kMinimumSize || size > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::size_t>(size);
}

// The register after each byte value has been shifted through it from the top.
constexpr auto kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t value = 0; value < table.size(); ++value) {
        std::uint32_t crc = value << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000) != 0 ? crc << 1 ^ kPolynomial : crc << 1;
        table[value] = crc;
    }
    return table;
}();

constexpr std::uint32_t Crc32(std::span<const std::uint8_t> bytes) noexcept
{
    std::uint32_t crc = 0;
    for (const std::uint8_t byte : bytes)
        crc = crc << 8 ^ kCrcTable[(crc >> 24 ^ byte) & 0xFF];
    return crc;
}

constexpr std::array<std::uint8_t, 3> kAbc{'a', 'b', 'c'};
static_assert(Crc32(kAbc) == 0x2C17398C);

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

CDccFilePackage::CDccFilePackage(const wchar_t* path) noexcept
{
    const File file(_wfopen(path, L"rb"));
    if (!file) {
        status_ = DccError::NoPackage;
        return;
    }
    status_ = DccError::InvalidPackage;
    if (_fseeki64(file.get(), 0, SEEK_END) != 0)
        return;
    const auto size = ReadableSize(static_cast<unsigned long long>(_ftelli64(file.get()))); // -1: a failure
    if (!size || _fseeki64(file.get(), 0, SEEK_SET) != 0)
        return;
    try {
        Bytes content(*size);
        if (std::fread(content.data(), 1, content.size(), file.get()) == content.size())
            Parse(std::move(content));
    } catch (const std::exception&) {
        // A package too large for memory stays invalid.
    }
}

CDccFilePackage::CDccFilePackage(IStream& stream) noexcept
{
    status_ = DccError::InvalidPackage;
    ULARGE_INTEGER end{};
    if (FAILED(stream.Seek({}, STREAM_SEEK_END, &end)) || FAILED(stream.Seek({}, STREAM_SEEK_SET, nullptr)))
        return;
    const auto size = ReadableSize(end.QuadPart);
    if (!size)
        return;
    try {
        Bytes content(*size);
        std::size_t filled = 0;
        while (filled < content.size()) {
            ULONG read = 0;
            const HRESULT hr = stream.Read(content.data() + filled, static_cast<ULONG>(content.size() - filled), &read);
            if (FAILED(hr) || read == 0)
                return;
            filled += read;
        }
        Parse(std::move(content));
    } catch (const std::exception&) {
        // A package too large for memory stays invalid.
    }
}

bool CDccFilePackage::CheckCrc(ByteView bytes) noexcept
{
    if (bytes.Size() < kCrcSize)
        return false;
    const std::size_t covered = bytes.Size() - kCrcSize;
    return Crc32(bytes.Slice(0, covered).Span()) == bytes.U32(covered);
}

void CDccFilePackage::Parse(Bytes content) noexcept
{
    content_ = std::move(content);
    status_ = CheckCrc(content_) ? ParseRecords() : DccError::InvalidPackage;
}

HRESULT CDccFilePackage::ParseRecords() noexcept
try {
    const ByteView package(content_);
    std::size_t at = 0;
    while (at < package.Size()) {
        if (!package.Has(at, kHeaderSize))
            return DccError::BrokenRecords;
        const std::uint32_t length = package.U32(at + 4);
        // The length is compared with what is left before it is trusted with anything.
        if (length < kHeaderSize || !package.Has(at, length))
            return DccError::BrokenRecords;
        entries_.push_back({package.U32(at), at, length - kHeaderSize});
        at += length;
        if (length == kHeaderSize)
            break; // a record without data ends the package
    }
    return S_OK;
} catch (const std::exception&) {
    return DccError::InvalidPackage;
}

std::optional<ByteView> CDccFilePackage::GetEntry(std::uint32_t id) const noexcept
{
    for (const Entry& entry : entries_)
        if (entry.id == id)
            return ByteView(content_).Slice(entry.offset, kHeaderSize + entry.size);
    return std::nullopt;
}

std::optional<ByteView> CDccFilePackage::GetFirstEntry() const noexcept
{
    if (entries_.empty())
        return std::nullopt;
    return GetEntry(entries_.front().id);
}

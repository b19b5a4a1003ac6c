#include "feature_dynamiccameraconfiguration/dccprotocol.h"
#include "feature_dynamiccameraconfiguration/dynamiccameraconfiguration.h"

#include "com/combstr.h"

using namespace Dcc;

namespace {

constexpr std::size_t kOruChunkSize = 65'520;
constexpr std::size_t kApeChunkSize = 2'000;
constexpr std::size_t kMaxChunks = 255; // the sequence number and the total are single bytes
constexpr std::uint8_t kMoreFollows = 0x8E;
constexpr std::uint8_t kLastChunk = 0x8F;

// The zero bytes that bring a chunk to a multiple of 4.
constexpr std::size_t PadFor(std::size_t chunkSize) { return (4 - chunkSize % 4) % 4; }

} // namespace

// Sub-block after camera and count: 0 id | 1 fill | 2 length | 4 sequence from 1 | 5 total | 6 chunk length | 8 data
void CDynamicCameraConfiguration::UploadOruConfigurationData(std::uint8_t camera, ByteView data, std::wstring_view name)
{
    const MethodTrace trace("CDynamicCameraConfiguration::UploadOruConfigurationData", Log());
    const std::size_t total = (data.Size() + kOruChunkSize - 1) / kOruChunkSize;
    if (total > kMaxChunks)
        Fail(DccError::InvalidPackage, {Narrow(name)});

    for (std::size_t sequence = 1; sequence <= total; ++sequence) {
        const ByteView chunk = data.Slice((sequence - 1) * kOruChunkSize, kOruChunkSize);
        const std::size_t pad = PadFor(chunk.Size());
        auto request = NewRequest(kOruUpload, {camera, 0x01, SubBlock::OruData, 0x00});
        request.AppendU16(chunk.Size() + pad + 8);
        request.Append({LowByte(sequence), LowByte(total)});
        request.AppendU16(chunk.Size());
        request.Append(chunk.Span());
        request.AppendZeros(static_cast<int>(pad));
        Exchange(request);
    }
}

// Sub-blocks: camera (0xFA, 4 bytes), then 0 id | 1 length (2) | 3 more or last | 4 fill (2) | 6 chunk length (2) |
// 8 offset in the data (4) | 12 data
void CDynamicCameraConfiguration::UploadApeConfigurationData(std::uint8_t camera, ByteView data)
{
    const MethodTrace trace("CDynamicCameraConfiguration::UploadApeConfigurationData", Log());
    for (std::size_t offset = 0; offset < data.Size(); offset += kApeChunkSize) {
        const ByteView chunk = data.Slice(offset, kApeChunkSize);
        const std::size_t pad = PadFor(chunk.Size());
        const bool last = data.Size() - offset <= kApeChunkSize;
        auto request =
            NewRequest(kApeTest, {ApeTestId::Upload, 0x02, SubBlock::ApeCamera, 0x04, camera, 0x00, SubBlock::ApeData});
        request.AppendU16(chunk.Size() + pad + 12);
        request.Append({last ? kLastChunk : kMoreFollows, 0x00, 0x00});
        request.AppendU16(chunk.Size());
        request.AppendU32(offset);
        request.Append(chunk.Span());
        request.AppendZeros(static_cast<int>(pad));
        CheckApeSubBlocks(Exchange(request), SubBlock::ApeUploaded);
    }
}

#include "feature_cameratests/cameratests_internal.h"
#include "qe_common/hostservices.h"

#include <algorithm>

using namespace Camera;

namespace {

// Where the camera server saves the picture on the phone.
constexpr std::wstring_view kProductFile = L"c:\\cmrtst42.tmp";
constexpr HRESULT kNoSuchProductFile = static_cast<HRESULT>(0x84132006);

constexpr std::size_t kMaxPictureSize = 10'000'000;
constexpr ULONG kFirstChunkTimeoutMs = 20000;
constexpr std::uint32_t kDefaultSaveTimeoutMs = 5000;

constexpr Operation kImageSizeList{.resource = Resource::Camera,
                                   .requestId = 0x0B,
                                   .replyId = 0x0C,
                                   .wrongReply = CameraError::UnexpectedReply,
                                   .status = &kCameraServerStatus,
                                   .reportFrames = false};

// The picture-save reply, and the interim one that may come first.
constexpr std::uint8_t kSaved = 0x07;
constexpr std::uint8_t kSaving = 0x08;

// A chunk reply: 11 sub-block count | 12 [04 ...] | 15 0x8E while more chunks follow | 18-19 length | 20-23 offset |
// 24... data
namespace Chunk {
constexpr std::size_t MoreAt = 15;
constexpr std::uint8_t More = 0x8E;
constexpr std::size_t LengthAt = 18;
constexpr std::size_t OffsetAt = 20;
constexpr std::size_t DataAt = 24;
} // namespace Chunk

// The Sos transfer's codes, by the caller's codes. A code not listed goes as 0.
const std::map<LONG, std::uint8_t> kTransferFormats{{1, 1},   {2, 2},     {3, 3},     {15, 15},  {16, 15},
                                                    {17, 15}, {18, 15},   {19, 15},   {20, 15},  {21, 15},
                                                    {22, 15}, {253, 253}, {254, 254}, {255, 255}};
const std::map<LONG, std::uint8_t> kTransferResolutions{{0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},
                                                        {6, 6},   {7, 2},   {8, 1},   {9, 1},   {10, 5},  {11, 4},
                                                        {15, 15}, {16, 16}, {17, 16}, {18, 16}, {19, 2},  {21, 18},
                                                        {22, 19}, {23, 20}, {24, 21}, {25, 22}, {26, 23}, {240, 240}};
const std::map<LONG, std::uint8_t> kTransferParameters{{2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},
                                                       {8, 8},   {9, 9},   {10, 10}, {11, 11}, {16, 16}, {32, 32},
                                                       {48, 48}, {64, 64}, {80, 80}, {96, 96}};

std::uint8_t TransferCode(const std::map<LONG, std::uint8_t>& table, LONG code)
{
    const auto found = table.find(code);
    return found == table.end() ? 0 : found->second;
}

// Picture sizes by resolution code; 19 is the camera server's largest.
constexpr LONG kLargestSize = 19;
const std::map<LONG, CCameraTests::ImageSize> kImageSizes{
    {0, {16, 12}},      {1, {352, 288}},   {2, {640, 480}},    {3, {768, 512}},    {4, {800, 600}},
    {5, {1024, 768}},   {6, {1280, 1024}}, {7, {80, 96}},      {8, {128, 96}},     {9, {176, 144}},
    {10, {320, 240}},   {11, {160, 120}},  {15, {1152, 864}},  {16, {1600, 1200}}, {17, {2048, 1536}},
    {18, {2304, 1728}}, {20, {1280, 960}}, {21, {2592, 1944}}, {24, {3200, 2400}}};
constexpr LONG kUnsupportedSizes[] = {22, 23, 25, 26, 240};

// The camera server's codes for the old form of the save request.
const std::map<LONG, std::uint8_t> kServerResolutions{{1, 6}, {2, 7}, {7, 1}, {8, 2}, {9, 4}, {10, 5}, {11, 3}};

constexpr LONG kJpeg = 3;
constexpr LONG kFirstRawFormat = 16;
constexpr LONG kLastRawFormat = 22;

// A file that is removed again unless it is completed.
class PictureFile {
public:
    explicit PictureFile(const std::wstring& path)
        : path_(path),
          handle_(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        if (handle_ == INVALID_HANDLE_VALUE)
            throw SystemError();
    }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    ~PictureFile()
    {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
            DeleteFileW(path_.c_str());
        }
    }

    void Write(std::span<const std::uint8_t> bytes)
    {
        while (!bytes.empty()) {
            const auto part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data(), part, &written, nullptr))
                throw SystemError();
            if (written == 0)
                throw HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
            bytes = bytes.subspan(written);
        }
    }

    void Close()
    {
        const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
        if (!CloseHandle(handle)) {
            const HRESULT hr = SystemError();
            DeleteFileW(path_.c_str());
            throw hr;
        }
    }

    static HRESULT SystemError() noexcept
    {
        const DWORD error = GetLastError();
        return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }

private:
    std::wstring path_;
    HANDLE handle_;
};

} // namespace

// The save's time-out is traced under the save's name. Index 0 is the only one; others are ignored.
STDMETHODIMP CCameraTests::put_Timeout(LONG index, LONG milliseconds)
{
    return Guarded("CCameraTests::SaveImageToPC", [&] {
        if (index == 0)
            imageSaveTimeoutMs_ = static_cast<std::uint32_t>(milliseconds);
    });
}

STDMETHODIMP CCameraTests::get_Timeout(LONG index, LONG* milliseconds)
{
    return Guarded("CCameraTests::SaveImageToPC", [&] {
        if (index == 0)
            return CopyOut(milliseconds, imageSaveTimeoutMs_, CameraError::NullPointer);
        return S_OK;
    });
}

STDMETHODIMP CCameraTests::SaveImageToPC(ICameraSettings* settings, BSTR path)
{
    return Guarded("CCameraTests::SaveImageToPC", [&] {
        ThrowIfFalse(settings && path, CameraError::NullPointer);
        if (CurrentRoute(CameraError::BadArgument) == Route::Sos)
            Fail(CameraError::NotSupported); // this form has no transfer on the test server
        CameraServerSaveImageToPC(LowByte(Read(settings, &ICameraSettings::get_CameraNumber)),
                                  Read(settings, &ICameraSettings::get_ImageFormat),
                                  Read(settings, &ICameraSettings::get_Resolution), path, false);
    });
}

STDMETHODIMP CCameraTests::SaveImageToPC(ICameraSettings2*, BSTR)
{
    return Guarded("CCameraTests::SaveImageToPC", [] { return CameraError::NotSupported; });
}

STDMETHODIMP CCameraTests::SaveImageToPC(LONG camera, LONG format, LONG resolution, BSTR path)
{
    return SaveImageToPC(camera, format, resolution, 4, path);
}

STDMETHODIMP CCameraTests::SaveImageToPC(LONG camera, LONG format, LONG resolution, LONG parameter, BSTR path)
{
    return Guarded("CCameraTests::SaveImageToPC", [&] {
        ThrowIfFalse(path, CameraError::NullPointer);
        if (CurrentRoute(CameraError::BadArgument) == Route::Sos)
            return SosSaveImageToPCFile(LowByte(camera), format, resolution, parameter, std::wstring(path));
        CameraServerSaveImageToPC(LowByte(camera), format, resolution, path, true);
    });
}

// The picture comes in chunks, each acknowledged; the file is written only once all of it has come.
void CCameraTests::SosSaveImageToPCFile(std::uint8_t camera, LONG format, LONG resolution, LONG parameter,
                                        const std::wstring& path)
{
    auto request = NewRequest(kSosCameraTest, {SosTestId::ImageTransfer});
    request.BeginSubBlocks();
    request.AddSubBlock(SosBlock::Capture,
                        {camera, TransferCode(kTransferFormats, format), TransferCode(kTransferResolutions, resolution),
                         TransferCode(kTransferParameters, parameter), 0, 0});
    request.AddSubBlock(SosBlock::Camera, {camera, 0});
    if (activationMode_ != 0)
        request.AddSubBlock(SosBlock::Mode, {0, LowByte(activationMode_)});

    Reply reply = [&] {
        const ScopedReceiveTimeout first(*this, imageSaveTimeoutMs_ == kDefaultSaveTimeoutMs ? kFirstChunkTimeoutMs
                                                                                             : imageSaveTimeoutMs_);
        return Exchange(request);
    }();

    Bytes picture;
    picture.reserve(kMaxPictureSize); // room for the largest, so that no chunk moves what came before
    std::vector<std::pair<std::size_t, std::size_t>> chunks; // offset and end of each
    for (;;) {
        reply.Require(reply.U8(11) == 1, CameraError::Status31OrBadChunk);
        reply.Require(reply.U8(12) == SosBlock::Chunk, CameraError::SosStatus4OrBadChunk);
        reply.Require(reply.Has(0, Chunk::DataAt), CameraError::UnexpectedReply);
        const std::size_t length = reply.U16(Chunk::LengthAt);
        const std::size_t offset = reply.U32(Chunk::OffsetAt);
        reply.Require(reply.Has(Chunk::DataAt, length), CameraError::UnexpectedReply);
        reply.Require(offset <= kMaxPictureSize && length <= kMaxPictureSize - offset, CameraError::UnexpectedReply);

        const auto data = reply.Slice(Chunk::DataAt, length).Span();
        if (picture.size() < offset + length)
            picture.resize(offset + length);
        std::ranges::copy(data, picture.begin() + static_cast<std::ptrdiff_t>(offset));
        chunks.emplace_back(offset, offset + length);
        const bool more = reply.U8(Chunk::MoreAt) == Chunk::More;

        request = NewRequest(kSosCameraTest, {SosTestId::ImageTransfer});
        request.BeginSubBlocks();
        request.AddSubBlock(SosBlock::ChunkAcknowledge, {0x20, 0, 0, 0, HighByte16(length), LowByte(length)});
        if (!more) {
            Post(request);
            break;
        }
        reply = Exchange(request);
    }

    // Only bytes that the phone sent: no gap may be left.
    std::ranges::sort(chunks);
    std::size_t covered = 0;
    for (const auto& [start, end] : chunks) {
        reply.Require(start <= covered, CameraError::UnexpectedReply);
        covered = std::max(covered, end);
    }

    try {
        PictureFile file(path);
        file.Write(picture);
        file.Close();
    } catch (HRESULT hr) {
        Fail(hr);
    }
}

// The host's record of the camera server's version. Without the host's objects the save cannot go on.
CCameraTests::Version CCameraTests::HostCameraServerVersion(CComPtr<IProductFileOperations>& files, bool report)
{
    const auto missing = [&] {
        if (report)
            Fail(CameraError::NullPointer);
        ThrowHr(CameraError::NullPointer);
    };
    ISubsystemAccess& access = GetSubsystemAccess();
    CComPtr<IUnknown> information;
    CComPtr<IProductFilesSubsystem> filesSubsystem;
    CheckHr(access.GetSubsystem(__uuidof(IProductInformationSubsystem), information.Put()));
    CheckHr(access.GetSubsystem(__uuidof(IProductFilesSubsystem), reinterpret_cast<IUnknown**>(filesSubsystem.Put())));
    const auto servers = Query<IProductServerInformation>(information);
    if (!information || !filesSubsystem || !servers)
        missing();

    CheckHr(filesSubsystem->GetFileOperations(files.Put()));
    CComPtr<IServerVersionList> list;
    CheckHr(servers->GetServerVersions(list.Put()));
    if (!files || !list)
        missing();
    CComPtr<IServerVersion> version;
    CheckHr(list->GetServerVersion(Resource::Camera, version.Put()));
    if (!version)
        missing();
    LONG major = 0;
    LONG minor = 0;
    version->get_Major(&major);
    version->get_Minor(&minor);
    return {static_cast<std::uint32_t>(major), static_cast<std::uint32_t>(minor)};
}

void CCameraTests::CameraServerSaveImageToPC(std::uint8_t camera, LONG format, LONG resolution, BSTR path,
                                             bool explicitForm)
{
    CComPtr<IProductFileOperations> files;
    const Version server = HostCameraServerVersion(files, explicitForm);
    if (server.major <= 3 && server.minor < 2)
        Fail(CameraError::NotSupported);
    if (explicitForm && server.major < 4 && resolution == kLargestSize)
        Fail(CameraError::NotSupported);

    const CComBSTR productFile(kProductFile);
    CheckHr(files->Prepare(1));
    if (const HRESULT hr = files->RemoveFile(productFile.Get()); hr != kNoSuchProductFile)
        CheckHr(hr);
    SendCameraServerSave(camera, format, resolution, std::wstring(kProductFile), server, explicitForm);
    CheckHr(files->CopyToPC(productFile.Get(), path));
    CheckHr(files->RemoveFile(productFile.Get()));
}

void CCameraTests::SendCameraServerSave(std::uint8_t camera, LONG format, LONG resolution,
                                        const std::wstring& productFile, Version server, bool explicitForm)
{
    const MethodTrace trace(explicitForm ? "CCameraTests::CameraServerSaveImageToPC2File2"
                                         : "CCameraTests::CameraServerSaveImageToPCFile2",
                            Log());
    auto request = NewRequest(kSavePicture, {camera});
    const bool jpeg = format == kJpeg;
    if (!jpeg && (format < kFirstRawFormat || format > kLastRawFormat))
        Fail(CameraError::BadArgument);

    if (explicitForm && server.major >= 10)
        request.AppendZeros(4);
    if (server.major < 4) {
        const auto code = kServerResolutions.find(resolution);
        if (code == kServerResolutions.end())
            Fail(CameraError::BadArgument);
        request.Append({code->second, std::uint8_t(jpeg ? 1 : 0), 0, 0, 2});
    } else {
        const ImageSize size = GetImageSize(camera, resolution);
        request.AppendU8(4);
        request.Append({0x0E, 0x08, 0x00, 0x01});
        request.AppendU16(size.width);
        request.AppendU16(size.height);
        request.Append({0x0F, 0x04, 0x00, std::uint8_t(jpeg ? 1 : 0)});
    }
    if (jpeg)
        request.Append({0x00, 0x04, 0x4B, 0x00});
    else
        request.Append({0x09, 0x04, LowByte(format - kFirstRawFormat), 0x00});

    // The name: [0C][length], the name's byte count, then the name in big-endian units.
    constexpr std::size_t kMaxNameUnits = 200;
    const std::wstring_view name = std::wstring_view(productFile).substr(0, kMaxNameUnits);
    const std::size_t blockLength = (2 * name.size() + 6 + 3) / 4 * 4;
    request.AppendU8(0x0C);
    if (server.major < 5)
        request.Append({LowByte(blockLength), 0, 0});
    else
        request.Append({0, HighByte16(blockLength), LowByte(blockLength)});
    request.AppendU16(std::uint64_t{2} * name.size());
    request.Append(WideStringToBigEndian(name));
    while ((request.Content()->size() - Frame::PayloadAt + 2) % 4 != 0)
        request.AppendZero();

    Reply reply = [&] {
        const ScopedReceiveTimeout saving(*this, imageSaveTimeoutMs_);
        auto first = Exchange(request);
        return first.Id() == kSaving ? AwaitNextReply(request) : first;
    }();
    reply.Require(reply.Id() == kSaved, CameraError::UnexpectedReply);
    reply.CheckStatus(kCameraServerStatus);
}

CCameraTests::ImageSize CCameraTests::GetImageSize(std::uint8_t camera, LONG code)
{
    ReadConfigurationQuietly();
    if (const auto found = kImageSizes.find(code); found != kImageSizes.end())
        return found->second;
    if (std::ranges::find(kUnsupportedSizes, code) != std::end(kUnsupportedSizes))
        Fail(CameraError::NotSupported);
    if (code != kLargestSize)
        Fail(CameraError::BadArgument);
    if (testType_ != static_cast<LONG>(Route::CameraServer))
        Fail(CameraError::NotSupported);

    // One list serves one camera of one phone: another camera's sizes are asked for anew, and so are another phone's.
    if (imageSizesStale_.exchange(false))
        imageSizes_.clear();
    if (imageSizes_.empty() || imageSizesCamera_ != camera) {
        // A failure is reported once more, as the size's own. One from the stream or the host keeps the report it
        // had, if any: the feature messages have no text for it.
        const HRESULT hr = Attempt([&] { imageSizes_ = GetCameraServerImageSizes(camera); });
        if (FAILED(hr) && IsAudioVisualCode(hr))
            Fail(hr);
        CheckHr(hr);
        imageSizesCamera_ = camera;
    }
    ImageSize largest;
    for (const ImageSize& size : imageSizes_)
        if (std::uint64_t{size.width} * size.height > std::uint64_t{largest.width} * largest.height)
            largest = size;
    return largest;
}

// Reply: 15 sub-block count | 16... [id][length][x][count][(16-bit width, 16-bit height) * count]
std::vector<CCameraTests::ImageSize> CCameraTests::GetCameraServerImageSizes(std::uint8_t camera)
{
    constexpr std::uint8_t kSizeList = 0x0E;
    const MethodTrace trace("CCameraTests::GetCameraServerImageSizes", Log());
    const auto reply = Exchange(kImageSizeList, {camera, 0x01, kSizeList, 0x00});
    std::vector<ImageSize> sizes;
    std::size_t at = 16;
    for (int left = reply.U8(15); left > 0; --left) {
        const std::uint8_t length = reply.U8(at + 1);
        const ByteView block = reply.Slice(at, length);
        if (block.U8(0) == kSizeList) {
            sizes.clear();
            for (std::size_t pair = 0, count = block.U8(3); pair < count; ++pair)
                sizes.push_back({block.U16(4 + 4 * pair), block.U16(6 + 4 * pair)});
        }
        at += length;
    }
    return sizes;
}

#include "feature_dynamiccameraconfiguration/dccprotocol.h"
#include "feature_dynamiccameraconfiguration/dynamiccameraconfiguration.h"

using namespace Dcc;

namespace {

// Camera server reply: 10 status | 16 FF when 19 is a second status | 19 field length n | 20 field
// APE test reply:      10 status | 11 sub-block count | 12 first sub-block id | 15 field length n | 16 field
// A field's length counts its terminating byte.
constexpr std::size_t kOruSecondStatusFlagAt = 16;
constexpr std::uint8_t kSecondStatusFollows = 0xFF;
constexpr std::size_t kOruFieldLengthAt = 19;
constexpr std::size_t kApeFieldLengthAt = 15;
constexpr std::size_t kVersionFieldSize = 7; // "102003" and the terminating byte

ByteView Field(const Reply& reply, std::size_t lengthAt)
{
    const std::uint8_t length = reply.U8(lengthAt);
    reply.Require(reply.Has(lengthAt + 1, length), DccError::UnexpectedData);
    return reply.Slice(lengthAt + 1, length);
}

// Each byte is one character.
std::wstring Characters(ByteView bytes)
{
    const auto span = bytes.Span();
    return {span.begin(), span.end()};
}

std::wstring NameOf(ByteView field) { return Characters(field.Slice(0, field.Size() == 0 ? 0 : field.Size() - 1)); }

// The six characters before the terminating byte, with a full stop after the third: "102003" gives 102.003.
std::wstring VersionOf(const Reply& reply, ByteView field)
{
    reply.Require(field.Size() >= kVersionFieldSize, DccError::UnexpectedData);
    const std::size_t start = field.Size() - kVersionFieldSize;
    return Characters(field.Slice(start, 3)) + L'.' + Characters(field.Slice(start + 3, 3));
}

} // namespace

Reply CDynamicCameraConfiguration::AskCameraServer(std::uint8_t camera, std::uint8_t subBlock)
{
    Reply reply = Exchange(kOruQuery, {camera, 0x01, subBlock, 0x00, 0x00, 0x00});
    if (reply.U8(kOruSecondStatusFlagAt) == kSecondStatusFollows)
        reply.CheckStatus(kOruStatus, kOruFieldLengthAt);
    return reply;
}

Reply CDynamicCameraConfiguration::AskApeTestServer(std::uint8_t testId, std::uint8_t camera,
                                                    std::uint8_t firstSubBlock)
{
    Reply reply = Exchange(kApeTest, {testId, 0x01, SubBlock::ApeCamera, 0x04, camera, 0x00});
    CheckApeSubBlocks(reply, firstSubBlock);
    return reply;
}

std::wstring CDynamicCameraConfiguration::QueryOruCameraNameString(std::uint8_t camera)
{
    const MethodTrace trace("CDynamicCameraConfiguration::QueryOruCameraNameString", Log());
    const Reply reply = AskCameraServer(camera, SubBlock::OruCameraName);
    return NameOf(Field(reply, kOruFieldLengthAt));
}

std::wstring CDynamicCameraConfiguration::QueryOruDCCVersion(std::uint8_t camera)
{
    const MethodTrace trace("CDynamicCameraConfiguration::QueryOruDCCVersion", Log());
    const Reply reply = AskCameraServer(camera, SubBlock::OruVersion);
    return VersionOf(reply, Field(reply, kOruFieldLengthAt));
}

std::wstring CDynamicCameraConfiguration::QueryApeCameraNameString(std::uint8_t camera)
{
    const MethodTrace trace("CDynamicCameraConfiguration::QueryApeCameraNameString", Log());
    const Reply reply = AskApeTestServer(ApeTestId::CameraName, camera, SubBlock::ApeCameraName);
    return NameOf(Field(reply, kApeFieldLengthAt));
}

std::wstring CDynamicCameraConfiguration::QueryApeDCCVersion(std::uint8_t camera)
{
    const MethodTrace trace("CDynamicCameraConfiguration::QueryApeDCCVersion", Log());
    const Reply reply = AskApeTestServer(ApeTestId::Version, camera, SubBlock::ApeVersion);
    return VersionOf(reply, Field(reply, kApeFieldLengthAt));
}

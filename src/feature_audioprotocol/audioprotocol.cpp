#include "feature_audioprotocol/audioprotocol.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kRegisterInClient = 0x07;

constexpr LONG kFirstRouteTest = 0x10001;
constexpr LONG kLastRouteTest = 0x10011;
constexpr LONG kRouteTestsWithArguments[] = {0x10003, 0x10007, 0x10008, 0x1000B, 0x1000E, 0x1000F};

constexpr std::uint8_t kLayerItemTag = 0x03;
constexpr std::uint8_t kLayerItemSize = 0x08;

constexpr std::uint8_t kToneStopControl = 0xE0;
constexpr std::uint16_t kToneTail[] = {0xFF0A, 0xFF00, 0x000A};
constexpr int kToneReserved = 8;

constexpr std::uint8_t kAlgorithmSwitch[] = {0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x40,
                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// 00 00 | 00 01 | 00 01 | sub-block id | sub-block length | 00 00 00 | filter
constexpr std::size_t kEqHeaderSize = 14;
constexpr std::size_t kEqSubBlockAt = 6;

void AppendWord(Bytes& bytes, std::uint64_t value) { bytes.insert(bytes.end(), {HighByte16(value), LowByte(value)}); }

} // namespace

Reply SendAndWait(PhoneClient& client, const Operation& operation, std::span<const std::uint8_t> payload)
{
    Request request = client.NewRequest(operation);
    request.Append(payload);
    return client.Exchange(request);
}

bool IsAudioTestId(LONG id) noexcept
{
    constexpr LONG kSingles[] = {1, 2, 4, 5, 6, 7, 8, 9, 31, 32, 33, 34, 64, 128};
    return (id >= 16 && id <= 29) || std::ranges::find(kSingles, id) != std::end(kSingles);
}

bool AreAudioTestArguments(LONG test, LONG first, LONG second) noexcept
{
    constexpr LONG kTestWithWordArguments = 16;
    constexpr auto isWord = [](LONG value) { return value >= 0 && value <= 0xFFFF; };
    return test != kTestWithWordArguments || (isWord(first) && isWord(second));
}

std::optional<RouteTest> FindRouteTest(LONG id) noexcept
{
    if (id < kFirstRouteTest || id > kLastRouteTest)
        return std::nullopt;
    return RouteTest{LowByte(id - kFirstRouteTest),
                     std::ranges::find(kRouteTestsWithArguments, id) != std::end(kRouteTestsWithArguments)};
}

Bytes RegisterInPayload() { return {kRegisterInClient, 0}; }

Bytes RegisterOutPayload(std::uint8_t handle) { return {handle, 0}; }

std::uint8_t CheckRegisterInReply(const Reply& reply, const StatusTable& reasons, HRESULT unexpected)
{
    switch (reply.Id()) {
    case AudioMessage::RegisterInResponse: return reply.U8(AudioMessage::HandleAt);
    case AudioMessage::RegisterInFailure: reply.Fail(reasons[reply.U8(AudioMessage::ReasonAt)]);
    default: reply.Fail(unexpected);
    }
}

void CheckRegisterOutReply(const Reply& reply, const StatusTable& reasons, HRESULT unexpected)
{
    switch (reply.Id()) {
    case AudioMessage::RegisterOutResponse: return;
    case AudioMessage::RegisterOutFailure: reply.Fail(reasons[reply.U8(AudioMessage::ReasonAt)]);
    default: reply.Fail(unexpected);
    }
}

Bytes AudioTestStartPayload(LONG test, LONG first, LONG second)
{
    Bytes payload{LowByte(test), 0};
    AppendWord(payload, static_cast<std::uint32_t>(first));
    AppendWord(payload, static_cast<std::uint32_t>(second));
    return payload;
}

Bytes AudioTestStopPayload(LONG test) { return {LowByte(test), 0}; }

Bytes RoutePayload(std::uint8_t operation, std::uint8_t route, LONG first, LONG second)
{
    Bytes payload{operation, route};
    AppendWord(payload, static_cast<std::uint32_t>(first));
    AppendWord(payload, static_cast<std::uint32_t>(second));
    return payload;
}

TestReply ClassifyTestReply(const Reply& reply, std::uint8_t failureId) noexcept
{
    if (reply.Id() == failureId)
        return TestReply::Failure;
    if (reply.IsCommon(CommonMessage::ServiceNotIdentified) || reply.IsCommon(CommonMessage::EntityNotReachable))
        return TestReply::NotServed;
    return TestReply::Success;
}

void CheckTestReply(const Reply& reply, std::uint8_t failureId, const StatusTable& reasons, HRESULT notServed)
{
    switch (ClassifyTestReply(reply, failureId)) {
    case TestReply::Success: return;
    case TestReply::Failure: reply.Fail(reasons[reply.U8(AudioMessage::TestReasonAt)]);
    case TestReply::NotServed: reply.Fail(notServed);
    }
}

Bytes LayerWritePayload(std::uint8_t handle, std::uint8_t block, std::span<const LayerItem> items)
{
    Bytes payload{handle, block, 0, 0, 0, LowByte(items.size())};
    for (const auto& [item, value] : items) {
        payload.insert(payload.end(), {kLayerItemTag, kLayerItemSize, item, 0});
        AppendWord(payload, value);
        AppendWord(payload, 0);
    }
    return payload;
}

namespace {

Bytes TonePayload(std::uint8_t control, std::uint16_t toneWord, std::uint16_t frequencyWord)
{
    Bytes payload{0, control};
    AppendWord(payload, toneWord);
    AppendWord(payload, frequencyWord);
    payload.resize(payload.size() + kToneReserved);
    for (const std::uint16_t word : kToneTail)
        AppendWord(payload, word);
    return payload;
}

} // namespace

Bytes ToneGeneratorStartPayload(std::uint8_t control, std::uint16_t toneWord, std::uint16_t frequencyWord)
{
    return TonePayload(control, toneWord, frequencyWord);
}

Bytes ToneGeneratorStopPayload() { return TonePayload(kToneStopControl, 0, 0); }

Bytes MicLevelPayload(std::uint16_t channelMask, std::uint16_t parameter)
{
    Bytes payload;
    AppendWord(payload, MicLevel::RequestFunction);
    AppendWord(payload, channelMask);
    AppendWord(payload, parameter);
    return payload;
}

Bytes AlgorithmSwitchPayload() { return {std::begin(kAlgorithmSwitch), std::end(kAlgorithmSwitch)}; }

Bytes EqFilterPayload(std::uint8_t filter, std::span<const std::uint16_t> coefficients)
{
    Bytes payload;
    payload.reserve(kEqHeaderSize + 2 * coefficients.size() + 2);
    for (const std::uint16_t word :
         {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{1}, EqFilter::SubBlockId, std::uint16_t{0}})
        AppendWord(payload, word);
    payload.insert(payload.end(), {0, 0, 0, filter});
    for (const std::uint16_t coefficient : coefficients)
        AppendWord(payload, coefficient);
    if (payload.size() % 4 != 0)
        AppendWord(payload, 0);

    const std::size_t subBlockLength = payload.size() - kEqSubBlockAt;
    payload[kEqSubBlockAt + 2] = HighByte16(subBlockLength);
    payload[kEqSubBlockAt + 3] = LowByte(subBlockLength);
    return payload;
}

PowerLevels ReadPowerLevels(ByteView subBlock) noexcept
{
    return {subBlock.U16(2),  subBlock.U16(4),  subBlock.U16(6),  subBlock.U16(8),
            subBlock.U16(10), subBlock.U16(12), subBlock.U16(14), subBlock.U16(16)};
}

std::optional<std::size_t> AudioCommandBuffer::Find(std::uint16_t id) const noexcept
{
    if (Count() == 0)
        return std::nullopt;
    std::size_t offset = 3;
    while (offset < bytes_.size() && WordAt(offset) != id) {
        const std::uint16_t length = LengthAt(offset);
        if (length == 0)
            return std::nullopt;
        offset += length;
    }
    return offset < bytes_.size() ? std::optional(offset) : std::nullopt;
}

void AudioCommandBuffer::SetWordAt(std::size_t offset, std::uint16_t value) noexcept
{
    if (offset + 1 < bytes_.size()) {
        bytes_[offset] = HighByte16(value);
        bytes_[offset + 1] = LowByte(value);
    }
}

bool AudioCommandBuffer::Append(std::span<const std::uint8_t> subBlock)
{
    if (bytes_.size() + subBlock.size() > kCapacity)
        return false;
    bytes_.insert(bytes_.end(), subBlock.begin(), subBlock.end());
    SetWordAt(1, static_cast<std::uint16_t>(Count() + 1));
    return true;
}

bool AudioCommandBuffer::Replace(std::size_t offset, std::span<const std::uint8_t> subBlock)
{
    const std::size_t oldLength = std::min<std::size_t>(LengthAt(offset), bytes_.size() - offset);
    if (bytes_.size() - oldLength + subBlock.size() > kCapacity)
        return false;
    const auto at = bytes_.begin() + static_cast<std::ptrdiff_t>(offset);
    bytes_.erase(at, at + static_cast<std::ptrdiff_t>(oldLength));
    bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), subBlock.begin(), subBlock.end());
    return true;
}

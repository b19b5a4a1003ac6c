// The messages of the phone's audio servers, as both audio features send and read them. Which code a status value
// becomes is each feature's own business: the tables live with the features.
#pragma once

#include "qe_common/exchange.h"
#include "qe_common/phoneclient.h"

#include <windows.h>

#include <optional>

// The audio server (Resource::Audio).
namespace AudioMessage {
inline constexpr std::uint8_t RegisterIn = 0x00;
inline constexpr std::uint8_t RegisterInResponse = 0x01;
inline constexpr std::uint8_t RegisterInFailure = 0x02;
inline constexpr std::uint8_t RegisterOut = 0x04;
inline constexpr std::uint8_t RegisterOutResponse = 0x05;
inline constexpr std::uint8_t RegisterOutFailure = 0x06;
inline constexpr std::uint8_t LayerWrite = 0x14;
inline constexpr std::uint8_t LayerWriteResponse = 0x15;
inline constexpr std::uint8_t LayerWriteFailure = 0x16;
inline constexpr std::uint8_t TestStart = 0x1C;
inline constexpr std::uint8_t TestStartFailure = 0x1E;
inline constexpr std::uint8_t TestStop = 0x1F;
inline constexpr std::uint8_t TestStopFailure = 0x21;
inline constexpr std::uint8_t EancSwitch = 0x6B;
inline constexpr std::uint8_t EancSwitchResponse = 0x6C;
inline constexpr std::uint8_t EancLevel = 0x6F;
inline constexpr std::uint8_t EancLevelResponse = 0x70;

inline constexpr std::size_t HandleAt = 10;      // of the register-in response
inline constexpr std::size_t ReasonAt = 10;      // of the register failures
inline constexpr std::size_t TestReasonAt = 11;  // of the audio test failures
inline constexpr std::size_t LayerStatusAt = 11; // of the layer write response and failure
} // namespace AudioMessage

// The audio command server (Resource::AudioCommand).
namespace CommandMessage {
inline constexpr std::uint8_t ToneGenerator = 0x00;
inline constexpr std::uint8_t MicLevel = 0x0D;
inline constexpr std::uint8_t MicLevelResponse = 0x0E;
inline constexpr std::uint8_t Command = 0x1B;
inline constexpr std::uint8_t CommandResponse = 0x1C;
inline constexpr std::uint8_t EqFilterData = 0x5F;
inline constexpr std::uint8_t EqFilterDataResponse = 0x60;
} // namespace CommandMessage

// The APE test server (Resource::ApeTest) and the modem-side test server (Resource::ModemTest).
namespace TestServerMessage {
inline constexpr std::uint8_t Route = 0x05;
inline constexpr std::uint8_t RouteResponse = 0x06;
inline constexpr std::uint8_t RouteStart = 0x48;
inline constexpr std::uint8_t RouteStop = 0x49;
inline constexpr std::size_t RouteStatusAt = 10;
} // namespace TestServerMessage

// Sends a request with this payload and waits for its reply, which is checked as `operation` says.
Reply SendAndWait(PhoneClient& client, const Operation& operation, std::span<const std::uint8_t> payload);

bool IsAudioTestId(LONG id) noexcept;
// Test 16 takes two 16-bit arguments; every other test sends the low 16 bits of whatever it is given.
bool AreAudioTestArguments(LONG test, LONG first, LONG second) noexcept;

// A route test id stands for a route of the APE test server rather than an audio test.
struct RouteTest {
    std::uint8_t route;
    bool carriesArguments; // on start; a stop never carries any
};
std::optional<RouteTest> FindRouteTest(LONG id) noexcept;

// 07 00
Bytes RegisterInPayload();
// The client handle of a register-in response. Anything else ends the method: a failure response with the code of its
// reason from `reasons`, another reply with `unexpected`.
std::uint8_t CheckRegisterInReply(const Reply& reply, const StatusTable& reasons, HRESULT unexpected);
// The same for register-out, which gives nothing.
void CheckRegisterOutReply(const Reply& reply, const StatusTable& reasons, HRESULT unexpected);
// handle 00
Bytes RegisterOutPayload(std::uint8_t handle);
// test 00 first second: the low 8 bits of the test id, the low 16 bits of each argument.
Bytes AudioTestStartPayload(LONG test, LONG first, LONG second);
// test 00
Bytes AudioTestStopPayload(LONG test);
// operation route first second
Bytes RoutePayload(std::uint8_t operation, std::uint8_t route, LONG first, LONG second);

// The test start and stop replies: any id but the failure response is a success, except for the two common responses
// that say that the request never reached a server.
enum class TestReply { Success, Failure, NotServed };
TestReply ClassifyTestReply(const Reply& reply, std::uint8_t failureId) noexcept;

// Ends the method where the test did not start or stop: with the reason's code from `reasons`, or with `notServed`.
void CheckTestReply(const Reply& reply, std::uint8_t failureId, const StatusTable& reasons, HRESULT notServed);

// Where settings live in the audio layer: a block, and an item number within it.
namespace LayerBlock {
inline constexpr std::uint8_t AnalogIn = 0;
inline constexpr std::uint8_t AnalogOut = 1;
inline constexpr std::uint8_t Tones = 4;
inline constexpr std::uint8_t Mixer = 5;
inline constexpr std::uint8_t Mode = 6;
} // namespace LayerBlock

namespace LayerItemNumber {
inline constexpr std::uint8_t AnalogInGainAbs = 1;
inline constexpr std::uint8_t AnalogOutVolumeLevel = 0;
inline constexpr std::uint8_t AnalogOutVolumeAbs = 1;
inline constexpr std::uint8_t AnalogOutVolumeBalance = 2;
inline constexpr std::uint8_t MixerItem0 = 0;
inline constexpr std::uint8_t MixerUpLinkIn = 1;
inline constexpr std::uint8_t MixerToneOut = 5;
inline constexpr std::uint8_t MixerItem6 = 6;
inline constexpr std::uint8_t MixerDownLinkOut = 9;
inline constexpr std::uint8_t MixerOutTransmitter = 0x0F;
inline constexpr std::uint8_t ModeAccessory = 1;

// Tone t has the items 3t (switch), 3t + 1 (frequency) and 3t + 2 (volume level), kept to one byte.
constexpr std::uint8_t ToneSwitch(std::uint64_t tone) noexcept { return LowByte(3 * tone); }
constexpr std::uint8_t ToneFrequency(std::uint64_t tone) noexcept { return LowByte(3 * tone + 1); }
constexpr std::uint8_t ToneVolumeLevel(std::uint64_t tone) noexcept { return LowByte(3 * tone + 2); }
} // namespace LayerItemNumber

// One item of a layer write: 03 08 item 00 value 00 00.
struct LayerItem {
    std::uint8_t item;
    std::uint16_t value;
};
// handle block 00 00 00 count items...
Bytes LayerWritePayload(std::uint8_t handle, std::uint8_t block, std::span<const LayerItem> items);

// The tone generator of the audio command server; it is posted, and answers nothing.
Bytes ToneGeneratorStartPayload(std::uint8_t control, std::uint16_t toneWord, std::uint16_t frequencyWord);
Bytes ToneGeneratorStopPayload();
inline constexpr std::uint8_t kToneStartControl = 0xE1;

// The mic level reply: 10 function word | 12 first level | 16 second level, each level signed 32 bits.
namespace MicLevel {
inline constexpr std::uint16_t RequestFunction = 0x00E8;
inline constexpr std::uint16_t ResponseFunction = 0x00E9;
inline constexpr std::size_t FunctionAt = 10;
inline constexpr std::size_t FirstLevelAt = 12;
inline constexpr std::size_t SecondLevelAt = 16;
} // namespace MicLevel
Bytes MicLevelPayload(std::uint16_t channelMask, std::uint16_t parameter);
// Switches the command server's algorithm for EQ filter tuning; answered by a mic level response.
Bytes AlgorithmSwitchPayload();

// The EQ filter data request. A filter of more coefficients would overflow the frame's own 16-bit length field.
inline constexpr std::size_t kMaxEqCoefficients = 32757;
namespace EqFilter {
inline constexpr std::uint16_t SubBlockId = 0x004E;
inline constexpr std::size_t StatusAt = 12;           // signed 16 bits
inline constexpr std::size_t RejectedSubBlockAt = 16; // with status 1
} // namespace EqFilter
Bytes EqFilterPayload(std::uint8_t filter, std::span<const std::uint16_t> coefficients);

// The reply of both microphone power-level tests: 10 status | 11 count | 12... sub-blocks of 20 bytes.
namespace PowerLevelReply {
inline constexpr std::size_t StatusAt = 10;
inline constexpr std::size_t CountAt = 11;
inline constexpr std::size_t FirstSubBlockAt = 12;
inline constexpr std::size_t SubBlockSize = 20;
} // namespace PowerLevelReply

namespace PowerLevelTest {
inline constexpr std::uint8_t ApeRequest = 0x84;
inline constexpr std::uint8_t ApeResponse = 0x85;
inline constexpr std::uint8_t ApeSubBlock = 0x99;
inline constexpr std::uint8_t ModemRequest = 0x61;
inline constexpr std::uint8_t ModemResponse = 0x62;
inline constexpr std::uint8_t ModemSubBlock = 0x2D;
} // namespace PowerLevelTest

// The eight unsigned levels of one result sub-block, in the order in which they travel.
struct PowerLevels {
    std::uint16_t avgHighMonoLeft, avgLowMonoLeft, minLeft, maxLeft;
    std::uint16_t avgHighMonoRight, avgLowMonoRight, minRight, maxRight;
};
PowerLevels ReadPowerLevels(ByteView subBlock) noexcept;

// An audio control command: 1B, a 16-bit count of sub-blocks, then the sub-blocks (16-bit id, 16-bit length of the
// whole sub-block, data). It goes out as a command request from its second byte on.
class AudioCommandBuffer {
public:
    // The length is one byte wide.
    static constexpr std::size_t kCapacity = 255;

    std::span<const std::uint8_t> Data() const noexcept { return bytes_; }
    std::span<const std::uint8_t> Payload() const noexcept { return Data().subspan(1); }
    std::uint16_t Count() const noexcept { return ByteView(bytes_).U16(1); }

    // The offset of the first sub-block with this id.
    std::optional<std::size_t> Find(std::uint16_t id) const noexcept;
    std::uint16_t LengthAt(std::size_t offset) const noexcept { return ByteView(bytes_).U16(offset + 2); }
    std::uint16_t WordAt(std::size_t offset) const noexcept { return ByteView(bytes_).U16(offset); }
    void SetWordAt(std::size_t offset, std::uint16_t value) noexcept;

    // Each gives false, and changes nothing, when the result would not fit.
    bool Append(std::span<const std::uint8_t> subBlock);
    bool Replace(std::size_t offset, std::span<const std::uint8_t> subBlock);

private:
    std::vector<std::uint8_t> bytes_{CommandMessage::Command, 0, 0};
};

// Builds a sub-block: id, length, then the words given. Bytes of their own are appended with Byte.
class SubBlockBuilder {
public:
    explicit SubBlockBuilder(std::uint16_t id) : bytes_{HighByte16(id), LowByte(id), 0, 0} {}

    SubBlockBuilder& Byte(std::uint64_t value)
    {
        bytes_.push_back(LowByte(value));
        return *this;
    }
    SubBlockBuilder& Word(std::uint64_t value)
    {
        bytes_.insert(bytes_.end(), {HighByte16(value), LowByte(value)});
        return *this;
    }
    template <class... Values>
    SubBlockBuilder& Words(Values... values)
    {
        (Word(static_cast<std::uint64_t>(values)), ...);
        return *this;
    }

    Bytes Done()
    {
        bytes_[2] = HighByte16(bytes_.size());
        bytes_[3] = LowByte(bytes_.size());
        return bytes_;
    }

private:
    Bytes bytes_;
};

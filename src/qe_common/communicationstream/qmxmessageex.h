// A request that is built field by field, in place.
#pragma once

#include "qe_common/communicationstream/message.h"
#include "qe_common/frame.h"

#include <initializer_list>
#include <optional>

class QmxMessageEx : public Kvo::Communication::CQmxMessage {
public:
    QmxMessageEx(std::uint8_t messageId, std::uint8_t resource, IDLogInterface& logger) : CQmxMessage(logger)
    {
        SetHeaderByte(Frame::MessageIdAt, messageId);
        SetHeaderByte(Frame::ResourceAt, resource);
    }

    void Append(std::span<const std::uint8_t> bytes)
    {
        Content()->insert(Content()->end(), bytes.begin(), bytes.end());
    }
    void Append(std::initializer_list<std::uint8_t> bytes) { Append(std::span(bytes)); }

    // Big-endian. Each takes as many low bits of the value as it has room for.
    void AppendU8(std::uint64_t value) { AppendByte(LowByte(value)); }
    void AppendU16(std::uint64_t value) { Append({HighByte16(value), LowByte(value)}); }
    void AppendU32(std::uint64_t value)
    {
        AppendU16(HighWord32(value));
        AppendU16(value);
    }

    void AppendZero() { AppendByte(0); }
    void AppendZeros(int count) { Content()->resize(Content()->size() + std::max(count, 0)); }

    // Appends a count byte, which every sub-block added from here on raises.
    void BeginSubBlocks()
    {
        countPosition_ = Content()->size();
        AppendZero();
    }

    // `length` counts these two bytes as well. The caller appends the body.
    void AddSubBlockHeader(std::uint8_t id, std::uint8_t length)
    {
        Append({id, length});
        if (countPosition_)
            ++ByteAt(*countPosition_);
    }

    void AddSubBlock(std::uint8_t id, std::initializer_list<std::uint8_t> body)
    {
        AddSubBlockHeader(id, static_cast<std::uint8_t>(2 + body.size()));
        Append(body);
    }

private:
    std::optional<std::size_t> countPosition_;
};

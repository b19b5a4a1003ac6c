// Layouts that more than one server's classes share.
#pragma once

#include "helpers/declared.h"

namespace Kvo::ServerApi {

// A response with a status alone, which reads as an error until it is decoded: status (8) req, fill 8.
template <class Self, ServerDescription Server>
class StatusResponse : public Response<Self, Server> {
public:
    static constexpr auto Wire() { return Layout(U8(&StatusResponse::status_), Fill(8)); }

    std::uint8_t GetStatus() const { return this->Byte(status_, "GetStatus"); }

private:
    Field status_;
};

// A sub-block of 12 bytes: fill 16, channel mask high (32) =Self::kHigh, channel mask low (32) =Self::kLow.
// Bit n-1 of the low mask is channel n (1 to 32), bit n-33 of the high mask channel n (33 to 64).
template <class Self, ServerDescription Server>
class ChannelMasks : public SubBlock<Self, Server> {
public:
    static constexpr auto Wire() { return Layout(Fill(16), U32(&ChannelMasks::high_), U32(&ChannelMasks::low_)); }

    void SetChannelMaskHigh(std::uint32_t value) { high_.Set(value); }
    void SetChannelMaskLow(std::uint32_t value) { low_.Set(value); }
    std::uint32_t GetChannelMaskHigh() const { return this->Number(high_, "GetChannelMaskHigh"); }
    std::uint32_t GetChannelMaskLow() const { return this->Number(low_, "GetChannelMaskLow"); }

private:
    Field high_ = Self::kHigh;
    Field low_ = Self::kLow;
};

// A request that switches light channels: fill 16, channel mask high (32) =1, channel mask low (32) =1, channel
// state (16) =1, fill 8, count.
template <class Self, ServerDescription Server, class... Lists>
class ChannelRequest : public Request<Self, Server, Lists...> {
    using C = ChannelRequest;

public:
    static constexpr auto Wire()
    {
        return Layout(Fill(16), U32(&C::high_), U32(&C::low_), U16(&C::state_), Fill(8), SubBlocks());
    }

    void SetChannelMaskHigh(std::uint32_t value) { high_.Set(value); }
    void SetChannelMaskLow(std::uint32_t value) { low_.Set(value); }
    void SetChannelState(std::uint32_t value) { state_.Set(value); }

private:
    Field high_{1};
    Field low_{1};
    Field state_{1};
};

} // namespace Kvo::ServerApi

// The APE test server (resource 0x58): the light and TV-out messages, their sub-blocks and the common responses.
// A class's comment gives its fields after the message id, or a sub-block's after its id and length bytes; "req"
// marks a required field, "=n" a field's default, and a count is the 8-bit number of all sub-blocks that follow.
#pragma once

#include "helpers/commonresponses.h"
#include "helpers/shapes.h"

namespace Kvo::ServerApi::ApeTestServer {

struct Server {
    static constexpr const char* kNamespace = "Kvo::ServerApi::ApeTestServer::";
    static constexpr FixedString kFile{"vkm_ape_test_qmx"};
    static constexpr std::uint8_t kResource = Resource::ApeTest;
    static constexpr CQmxVersion kVersion{7, 4};
    static constexpr unsigned kCommonLines[] = {42591, 42608, 42625};
};

using CCommServiceNotIdentifiedResp = Common::CCommServiceNotIdentifiedResp<Server>;
using CCommOruEntityNotReachableResp = Common::CCommOruEntityNotReachableResp<Server>;
using CCommServiceNotAuthenticatedResp = Common::CCommServiceNotAuthenticatedResp<Server>;

inline void CheckCommonResponses(std::span<const std::uint8_t> data) { CheckCommonResponsesOf<Server>(data); }

// Sub-blocks

// Channel masks: high =1, low =1
class CTsSosSbLightChannels_005_022 : public ChannelMasks<CTsSosSbLightChannels_005_022, Server> {
public:
    static constexpr Declaration kDeclaration{
        .name = "CTsSosSbLightChannels_005_022", .id = 0x68, .from = CQmxVersion{5, 22}, .line = 27424};
    static constexpr Field kHigh{1};
    static constexpr Field kLow{1};
};

// 16 bytes: channel number (8) req, fill 8, channel name (12 bytes: 8-bit characters and a terminator) req
class CTsSosSbLightConfNames_005_022 : public SubBlock<CTsSosSbLightConfNames_005_022, Server> {
    using C = CTsSosSbLightConfNames_005_022;

public:
    static constexpr Declaration kDeclaration{
        .name = "CTsSosSbLightConfNames_005_022", .id = 0x69, .from = CQmxVersion{5, 22}, .line = 27521};
    static constexpr auto Wire() { return Layout(U8(&C::number_), Fill(8), Text(&C::name_, 12)); }

    void SetChannelNumber(std::uint32_t value) { number_.Set(value); }
    void SetChannelName(std::wstring name) { name_.Set(std::move(name)); }
    std::uint8_t GetChannelNumber() const { return Byte(number_, "GetChannelNumber"); }
    const std::wstring& GetChannelName() const { return String(name_, "GetChannelName"); }

private:
    Field number_;
    TextField name_;
};

// Its layout is not known here.
class CTsSosSbOtpData_007_001 : public UnknownSubBlock<CTsSosSbOtpData_007_001, Server> {
public:
    static constexpr Declaration kDeclaration{
        .name = "CTsSosSbOtpData_007_001", .from = CQmxVersion{7, 1}, .line = 25632};
};

// Requests

// light target (8) =4, state (8) =1, fill 8, target index (8) =1, fill 8, count: always 0
class CTsSosLightCtrlReq : public Request<CTsSosLightCtrlReq, Server> {
    using C = CTsSosLightCtrlReq;

public:
    static constexpr Declaration kDeclaration{.name = "CTsSosLightCtrlReq", .id = 0x46};
    static constexpr auto Wire()
    {
        return Layout(U8(&C::target_), U8(&C::state_), Fill(8), U8(&C::targetIndex_), Fill(8), SubBlocks());
    }

    void SetLightTarget(std::uint32_t value) { target_.Set(value); }
    void SetState(std::uint32_t value) { state_.Set(value); }
    void SetTargetIndex(std::uint32_t value) { targetIndex_.Set(value); }

private:
    Field target_{4};
    Field state_{1};
    Field targetIndex_{1};
};

// test id (8) =0x48, pattern (8) =1, flag (8) =0x58, mode (8) =2, fill 8, count. Nothing can fill its list.
class CTsSosTvOutTestReq : public Request<CTsSosTvOutTestReq, Server, CTsSosSbOtpData_007_001> {
    using C = CTsSosTvOutTestReq;

public:
    static constexpr Declaration kDeclaration{.name = "CTsSosTvOutTestReq", .id = 0x5E};
    static constexpr auto Wire()
    {
        return Layout(U8(&C::testId_), U8(&C::pattern_), U8(&C::flag_), U8(&C::mode_), Fill(8), SubBlocks());
    }

    void SetTestId(std::uint32_t value) { testId_.Set(value); }
    void SetPattern(std::uint32_t value) { pattern_.Set(value); }
    void SetFlag(std::uint32_t value) { flag_.Set(value); }
    void SetMode(std::uint32_t value) { mode_.Set(value); }

private:
    Field testId_{0x48};
    Field pattern_{1};
    Field flag_{0x58};
    Field mode_{2};
};

// A channel request (fill 16, masks, channel state, fill 8), whose count is always 0
class CTsSosLightChannelReq : public ChannelRequest<CTsSosLightChannelReq, Server> {
public:
    static constexpr Declaration kDeclaration{.name = "CTsSosLightChannelReq", .id = 0x64};
};

// configuration type (8) =1, count
class CTsSosLightConfReq
    : public Request<CTsSosLightConfReq, Server, CTsSosSbLightChannels_005_022, CTsSosSbLightConfNames_005_022> {
public:
    static constexpr Declaration kDeclaration{.name = "CTsSosLightConfReq", .id = 0x66};
    static constexpr auto Wire() { return Layout(U8(&CTsSosLightConfReq::type_), SubBlocks()); }

    void SetConfType(std::uint32_t value) { type_.Set(value); }

    void AddTsSosSbLightChannels_005_022(const CTsSosSbLightChannels_005_022& subBlock) { Append(subBlock); }
    void AddTsSosSbLightConfNames_005_022(const CTsSosSbLightConfNames_005_022& subBlock) { Append(subBlock); }

private:
    Field type_{1};
};

// Responses

// status (8) req, fill 8
class CTsSosLightCtrlResp : public StatusResponse<CTsSosLightCtrlResp, Server> {
public:
    static constexpr Declaration kDeclaration{.name = "CTsSosLightCtrlResp", .id = 0x47};
};

// status (8) req, fill 8
class CTsSosTvOutTestResp : public StatusResponse<CTsSosTvOutTestResp, Server> {
public:
    static constexpr Declaration kDeclaration{
        .name = "CTsSosTvOutTestResp", .id = 0x5F, .from = CQmxVersion{5, 13}, .line = 38556};
};

// status (8) req, fill 8
class CTsSosLightChannelResp : public StatusResponse<CTsSosLightChannelResp, Server> {
public:
    static constexpr Declaration kDeclaration{
        .name = "CTsSosLightChannelResp", .id = 0x65, .from = CQmxVersion{5, 22}, .line = 39052};
};

// status (8) =0, count
class CTsSosLightConfResp
    : public Response<CTsSosLightConfResp, Server, CTsSosSbLightChannels_005_022, CTsSosSbLightConfNames_005_022> {
public:
    static constexpr Declaration kDeclaration{
        .name = "CTsSosLightConfResp", .id = 0x67, .from = CQmxVersion{5, 22}, .line = 39165};
    static constexpr auto Wire() { return Layout(U8(&CTsSosLightConfResp::status_), SubBlocks()); }

    std::uint8_t GetStatus() const { return Byte(status_, "GetStatus"); }

    const CTsSosSbLightChannels_005_022& GetTsSosSbLightChannels_005_022(std::size_t index) const
    {
        return Element<CTsSosSbLightChannels_005_022>(index, "GetTsSosSbLightChannels_005_022");
    }
    std::size_t GetTsSosSbLightChannels_005_022Count() const { return Size<CTsSosSbLightChannels_005_022>(); }
    const CTsSosSbLightConfNames_005_022& GetTsSosSbLightConfNames_005_022(std::size_t index) const
    {
        return Element<CTsSosSbLightConfNames_005_022>(index, "GetTsSosSbLightConfNames_005_022");
    }
    std::size_t GetTsSosSbLightConfNames_005_022Count() const { return Size<CTsSosSbLightConfNames_005_022>(); }

private:
    Field status_{0};
};

} // namespace Kvo::ServerApi::ApeTestServer

// The St (self-test) server (resource 0x35): the product test request and response, the sub-blocks the request
// can carry, and the common responses. A class's comment gives its fields after the message id, or a sub-block's
// after its id and length bytes; "req" marks a required field, "=n" a field's default, and a count is the 8-bit
// number of all sub-blocks that follow.
#pragma once

#include "helpers/commonresponses.h"
#include "helpers/shapes.h"

namespace Kvo::ServerApi::St {

struct Server {
    static constexpr const char* kNamespace = "Kvo::ServerApi::St::";
    static constexpr FixedString kFile{"vkm_st_qmx"};
    static constexpr std::uint8_t kResource = Resource::SelfTest;
    static constexpr CQmxVersion kVersion{30, 7};
    static constexpr unsigned kCommonLines[] = {2694, 2711, 2728};
};

using CCommServiceNotIdentifiedResp = Common::CCommServiceNotIdentifiedResp<Server>;
using CCommOruEntityNotReachableResp = Common::CCommOruEntityNotReachableResp<Server>;
using CCommServiceNotAuthenticatedResp = Common::CCommServiceNotAuthenticatedResp<Server>;

inline void CheckCommonResponses(std::span<const std::uint8_t> data) { CheckCommonResponsesOf<Server>(data); }

// 8 bytes: pattern (8) =0, flag (8) =0, mode (8) =0, fill 24
class CSbTvoutPattern_027_000 : public SubBlock<CSbTvoutPattern_027_000, Server> {
    using C = CSbTvoutPattern_027_000;

public:
    static constexpr Declaration kDeclaration{
        .name = "CSbTvoutPattern_027_000", .id = 0x05, .from = CQmxVersion{27, 0}, .line = 1730};
    static constexpr auto Wire() { return Layout(U8(&C::pattern_), U8(&C::flag_), U8(&C::mode_), Fill(24)); }

    void SetPattern(std::uint32_t value) { pattern_.Set(value); }
    void SetFlag(std::uint32_t value) { flag_.Set(value); }
    void SetMode(std::uint32_t value) { mode_.Set(value); }
    std::uint8_t GetPattern() const { return Byte(pattern_, "GetPattern"); }
    std::uint8_t GetFlag() const { return Byte(flag_, "GetFlag"); }
    std::uint8_t GetMode() const { return Byte(mode_, "GetMode"); }

private:
    Field pattern_{0};
    Field flag_{0};
    Field mode_{0};
};

// Its layout is not known here.
class CSbDisplayPattern_022_001 : public UnknownSubBlock<CSbDisplayPattern_022_001, Server> {
public:
    static constexpr Declaration kDeclaration{
        .name = "CSbDisplayPattern_022_001", .from = CQmxVersion{22, 1}, .line = 1634};
};

// test id (8) =0, action (8) =0, fill 24, count. Nothing can fill the display pattern list.
class CProductTestReq_027_000
    : public Request<CProductTestReq_027_000, Server, CSbTvoutPattern_027_000, CSbDisplayPattern_022_001> {
    using C = CProductTestReq_027_000;

public:
    static constexpr Declaration kDeclaration{.name = "CProductTestReq_027_000", .id = 0x0A};
    static constexpr auto Wire() { return Layout(U8(&C::testId_), U8(&C::action_), Fill(24), SubBlocks()); }

    void SetTestId(std::uint32_t value) { testId_.Set(value); }
    void SetAction(std::uint32_t value) { action_.Set(value); }

    void AddSbTvoutPattern_027_000(const CSbTvoutPattern_027_000& subBlock) { Append(subBlock); }

private:
    Field testId_{0};
    Field action_{0};
};

// 12 bytes: test id (8) req, status (8) req. Both read as an error until they are decoded.
class CProductTestResp : public Response<CProductTestResp, Server> {
public:
    static constexpr Declaration kDeclaration{
        .name = "CProductTestResp", .id = 0x0B, .from = CQmxVersion{22, 1}, .line = 2505};
    static constexpr auto Wire() { return Layout(U8(&CProductTestResp::testId_), U8(&CProductTestResp::status_)); }

    std::uint8_t GetTestId() const { return Byte(testId_, "GetTestId"); }
    std::uint8_t GetStatus() const { return Byte(status_, "GetStatus"); }

private:
    Field testId_;
    Field status_;
};

} // namespace Kvo::ServerApi::St

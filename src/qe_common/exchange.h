// The terms of an exchange with the phone: what is asked, what counts as an answer, and the answer itself.
#pragma once

#include "qe_common/byteview.h"
#include "qe_common/communicationstream/qmxmessageex.h"
#include "qe_common/frame.h"

#include <array>
#include <optional>
#include <source_location>

// The result of each value of a status byte. 0 is success unless it is listed.
class StatusTable {
public:
    struct Entry {
        std::uint8_t status;
        HRESULT result;
    };

    constexpr StatusTable(HRESULT otherwise, std::initializer_list<Entry> entries = {})
    {
        results_.fill(otherwise);
        results_[0] = S_OK;
        for (const Entry& entry : entries)
            results_[entry.status] = entry.result;
    }

    constexpr HRESULT operator[](std::uint8_t status) const noexcept { return results_[status]; }

private:
    std::array<HRESULT, 256> results_{};
};

// One kind of exchange. The reply is checked in the order of the members.
struct Operation {
    std::uint8_t resource = 0;
    std::uint8_t requestId = 0;
    bool checkAuthentication = true;
    std::optional<std::uint8_t> replyId = {}; // none: any id passes, and the caller looks at it
    HRESULT wrongReply = E_UNEXPECTED;
    const StatusTable* status = nullptr; // none: no status is examined
    std::size_t statusAt = Frame::PayloadAt;
    bool reportFrames = true; // whether a failure is reported with the server's name and both hex dumps
};

// A request that knows how its reply is checked.
class Request : public QmxMessageEx {
public:
    Request(const Operation& operation, IDLogInterface& logger)
        : QmxMessageEx(operation.requestId, operation.resource, logger), operation_(operation)
    {}

    const Operation& GetOperation() const noexcept { return operation_; }

private:
    Operation operation_;
};

// A received frame; offsets count from the start of the frame. Its checks report a failure and end the method.
class Reply : public ByteView {
public:
    Reply(Request& request, const Kvo::Communication::CMessage& response);

    std::uint8_t Id() const noexcept { return U8(Frame::MessageIdAt); }
    bool IsCommon(std::uint8_t subMessageId) const noexcept;

    // The reply id and the status, as far as `operation` gives them.
    void Check(const Operation& operation) const;

    void CheckStatus(const StatusTable& table, std::size_t offset = Frame::PayloadAt) const;
    void Require(bool condition, HRESULT hr, std::source_location where = std::source_location::current()) const;
    [[noreturn]] void Fail(HRESULT hr, std::source_location where = std::source_location::current()) const;

private:
    Kvo::Communication::SharedBytes request_;
    Kvo::Communication::SharedBytes response_;
    IDLogInterface* logger_;
    bool reportFrames_;
};

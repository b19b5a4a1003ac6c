// The exchange: how a feature asks the phone. Every failure ends the calling method, reported where a report is due.
#pragma once

#include "qe_common/exchange.h"
#include "qe_common/qe_connectionclient.h"

class PhoneClient : public CConnectionClientImpl {
public:
    Request NewRequest(const Operation& operation, std::initializer_list<std::uint8_t> payload = {}) const;

    // Sends, waits for one frame, and checks it as the request's operation says.
    Reply Exchange(Request& request);
    Reply Exchange(const Operation& operation, std::initializer_list<std::uint8_t> payload = {});

    // Waits for one more frame after an interim reply. The caller checks it.
    Reply AwaitNextReply(Request& request);

    // Discards waiting frames and sends; no reply is awaited.
    void Post(Request& request);

    // Refuses an argument in the form of a failed exchange: the reply shown is the bare header of the expected one.
    [[noreturn]] void FailUnsent(Request& request, HRESULT hr) const;

    // For typed messages, which check their replies as they decode them.
    void Exchange(Kvo::Communication::CMessageInterface& request, Kvo::Communication::CMessageInterface& response);
    [[noreturn]] void FailExchange(HRESULT hr, Kvo::Communication::CMessageInterface& request,
                                   Kvo::Communication::CMessageInterface& response) const;

    // Stays on the default stream until it is set again or the stream is dropped.
    void SetReceiveTimeout(ULONG milliseconds);

protected:
    PhoneClient(const char* typeName, const ISetSubsystemAccessImpl& host, IDLogInterface& logger)
        : CConnectionClientImpl(typeName, host, logger), logger_(logger)
    {}
    ~PhoneClient() = default;

private:
    IDLogInterface& logger_;
};

// Sets the default stream's receive time-out for one scope, and puts the earlier one back on every way out.
class ScopedReceiveTimeout {
public:
    ScopedReceiveTimeout(PhoneClient& client, ULONG milliseconds);
    ScopedReceiveTimeout(const ScopedReceiveTimeout&) = delete;
    ScopedReceiveTimeout& operator=(const ScopedReceiveTimeout&) = delete;
    ~ScopedReceiveTimeout();

private:
    std::shared_ptr<Kvo::Communication::CStream> stream_;
    ULONG earlier_ = 0;
};

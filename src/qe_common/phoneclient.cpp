#include "qe_common/phoneclient.h"

#include "qe_common/framereporting.h"

using namespace Kvo::Communication;

Request PhoneClient::NewRequest(const Operation& operation, std::initializer_list<std::uint8_t> payload) const
{
    Request request(operation, logger_);
    request.Append(payload);
    return request;
}

Reply PhoneClient::Exchange(Request& request)
{
    CQmxMessage response(logger_); // a fresh one each time, so that no reply shows the tail of an earlier one
    Exchange(request, response);

    Reply reply(request, response);
    if (request.GetOperation().checkAuthentication)
        CheckHr(CheckServiceNotAuthenticated(reply.Span()));
    reply.Check(request.GetOperation());
    return reply;
}

Reply PhoneClient::Exchange(const Operation& operation, std::initializer_list<std::uint8_t> payload)
{
    Request request = NewRequest(operation, payload);
    return Exchange(request);
}

Reply PhoneClient::AwaitNextReply(Request& request)
{
    CQmxMessage response(logger_);
    CheckHr(GetDefaultStream()->Wait(response));
    return {request, response};
}

void PhoneClient::Post(Request& request)
{
    const auto stream = GetDefaultStream();
    ULONG sendInfo = 0;
    CheckHr(stream->ClearBuffer());
    CheckHr(stream->Send(request, &sendInfo));
}

void PhoneClient::FailUnsent(Request& request, HRESULT hr) const
{
    const Operation& operation = request.GetOperation();
    QmxMessageEx expected(operation.replyId.value_or(0), operation.resource, logger_);
    FailExchange(hr, request, expected);
}

void PhoneClient::Exchange(CMessageInterface& request, CMessageInterface& response)
{
    CheckHr(GetDefaultStream()->SendAndWait(request, response));
}

void PhoneClient::FailExchange(HRESULT hr, CMessageInterface& request, CMessageInterface& response) const
{
    ThrowHr(ReportFailedExchange(logger_, hr, *request.GetData(), *response.GetData()));
}

void PhoneClient::SetReceiveTimeout(ULONG milliseconds)
{
    CheckHr(GetDefaultStream()->SetTimeout(CStream::ReceiveTimeout, milliseconds));
}

ScopedReceiveTimeout::ScopedReceiveTimeout(PhoneClient& client, ULONG milliseconds) : stream_(client.GetDefaultStream())
{
    CheckHr(stream_->GetTimeout(CStream::ReceiveTimeout, &earlier_));
    CheckHr(stream_->SetTimeout(CStream::ReceiveTimeout, milliseconds));
}

ScopedReceiveTimeout::~ScopedReceiveTimeout() { stream_->SetTimeout(CStream::ReceiveTimeout, earlier_); }

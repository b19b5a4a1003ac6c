#include "qe_common/exchange.h"

#include "qe_common/errorreporting.h"
#include "qe_common/exceptions.h"
#include "qe_common/framereporting.h"

Reply::Reply(Request& request, const Kvo::Communication::CMessage& response)
    : ByteView(*response.Content()), request_(request.GetData()), response_(response.Content()),
      logger_(&request.Logger()), reportFrames_(request.GetOperation().reportFrames)
{}

bool Reply::IsCommon(std::uint8_t subMessageId) const noexcept { return IsCommonMessage(Span(), subMessageId); }

void Reply::Check(const Operation& operation) const
{
    if (operation.replyId)
        Require(Id() == *operation.replyId, operation.wrongReply);
    if (operation.status)
        CheckStatus(*operation.status, operation.statusAt);
}

void Reply::CheckStatus(const StatusTable& table, std::size_t offset) const
{
    const HRESULT hr = table[U8(offset)];
    Require(SUCCEEDED(hr), hr);
}

void Reply::Require(bool condition, HRESULT hr, std::source_location where) const
{
    if (!condition)
        Fail(hr, where);
}

void Reply::Fail(HRESULT hr, std::source_location where) const
{
    ThrowHr(reportFrames_ ? ReportFailedExchange(*logger_, hr, *request_, *response_)
                          : ReportAudioVisualError(*logger_, hr),
            where);
}

#include "qe_common/communicationstream/kvocommunicationstream.h"

#include "qe_common/errorreporting.h"
#include "qe_common/frame.h"
#include "qe_common/hostservices.h"
#include "qe_common/serverapiexception.h"

#include <errors/stream.h>

namespace Kvo::Communication {

namespace {

// The transport expects these values.
constexpr ULONG kRegistrationMode = 9;
constexpr ULONG kTolvoFrame = 3;
constexpr ULONG kSendMode = 1;

void SetComErrorInfo(const ServerApi::CException& exception) noexcept
{
    if (!PublishErrorInfo(exception.what(), exception.GetLocation()))
        OutputDebugStringA("Warning: Unable to set COM error information object\n");
}

// The boundary of the operations in which typed messages encode or decode themselves.
template <class Body>
HRESULT Transfer(const char* name, IDLogInterface& logger, Body&& body) noexcept
{
    const MethodTrace trace(name, logger);
    try {
        return body();
    } catch (const ServerApi::CException& exception) {
        logger.Write(LogLevel::Error,
                     {.kind = LogRecord::Kind::Error, .text = exception.what(), .code = exception.GetCode()});
        SetComErrorInfo(exception);
        return exception.GetCode();
    } catch (...) {
        return TranslateCurrentException(logger);
    }
}

void LogFrame(IDLogInterface& logger, const char* text, LogRecord::Direction direction, ByteView frame) noexcept
{
    logger.Write(LogLevel::Frames,
                 {.kind = LogRecord::Kind::Data, .text = text, .data = frame.Span(), .direction = direction});
}

} // namespace

CStream::CStream(const CComPtr<IUnknown>& connection, const wchar_t* clientName, ULONG heapSize, IDLogInterface& logger)
    : logger_(logger), hbx_(logger), cmnRxl_(logger), receiveBuffer_(heapSize, logger)
{
    if (const auto routed = Query<IStreamConnection>(connection)) {
        Register(hbx_, Fetch(routed, &IStreamConnection::GetRegistrationObject).Get(), clientName);
    } else if (const auto reserved = Query<IReservedStreamConnection>(connection)) {
        const MethodTrace trace("Kvo::Communication::CStream::DoReservedStreamConnectionConstruct", logger_);
        Register(hbx_, reserved.Get(), clientName);
    } else {
        Register(cmnRxl_, connection.Get(), clientName);
    }
}

void CStream::Register(CTransportDll& library, IUnknown* connection, const wchar_t* clientName)
{
    CheckHr(library.Initialize());
    CheckHr(library.RXLRegister(connection, &link_.handle, clientName, kRegistrationMode));
    link_.transport = &library;
    EnableObjectIdFilter();
}

// From here on the transport delivers only the frames that are addressed to this stream.
void CStream::EnableObjectIdFilter()
{
    CheckHr(link_.transport->RXLGetObjectID(link_.handle, &ownObjectId_));
    CheckHr(link_.transport->RXLEnableObjectIDFilter(link_.handle, TRUE));
}

CStream::Registration::~Registration()
{
    if (!transport)
        return;
    for (const auto leave : {transport->RXLReleaseObjectID, transport->RXLUnregister}) {
        try {
            leave(handle);
        } catch (...) {
            // The stream goes, whatever the transport makes of it.
        }
    }
}

HRESULT CStream::SendAndWait(CMessageInterface& request, CMessageInterface& response) noexcept
{
    return CatchAll(logger_, [&] {
        ULONG sendInfo = 0;
        CheckHr(ClearBuffer());
        CheckHr(Send(request, &sendInfo));
        CheckHr(Wait(response));
        return lastReceived_ == lastSent_ ? kSuccess : ReportStreamError(logger_, StreamError::ReplyMismatch);
    });
}

HRESULT CStream::Send(CMessageInterface& message, ULONG* sendInfo) noexcept
{
    return Transfer("Kvo::Communication::CStream::Send", logger_, [&] {
        const SharedBytes data = message.GetData();
        Bytes& frame = *data;
        CheckHr(link_.transport->RXLGetUTID(&frame.at(Frame::TransactionAt)));
        frame[Frame::SenderObjectAt] = ownObjectId_;
        lastSent_ = {frame[Frame::ResourceAt], frame[Frame::TransactionAt]};

        CheckHr(link_.transport->RXLSend(link_.handle, frame.data(), static_cast<ULONG>(frame.size()), kTolvoFrame,
                                         kSendMode, timeoutsMs_[SendTimeout], 0, 0, 0, sendInfo));
        LogFrame(logger_, "Message sent", LogRecord::Direction::Sent, frame);
        return kSuccess;
    });
}

HRESULT CStream::Wait(CMessageInterface& message) noexcept
{
    return Transfer("Kvo::Communication::CStream::Wait", logger_, [&] {
        ULONG length = 0;
        ULONG unused[2] = {};
        CheckHr(link_.transport->RXLReceive(link_.handle, receiveBuffer_.BufferAddress(), receiveBuffer_.SizeAddress(),
                                            &length, &unused[0], &unused[1], timeoutsMs_[ReceiveTimeout], 0, 0, 0));
        if (length > receiveBuffer_.Block().size())
            return ReportStreamError(logger_, StreamError::ReplyMismatch);

        const ByteView frame(receiveBuffer_.Block().first(length));
        lastReceived_ = {frame.U8(Frame::ResourceAt), frame.U8(Frame::TransactionAt)};
        LogFrame(logger_, "Message received", LogRecord::Direction::Received, frame);
        message.SetData(frame.Span());

        // Without a message id the frame would read as all zeros, and status 0 is success.
        return frame.Has(Frame::MessageIdAt) ? kSuccess : ReportStreamError(logger_, StreamError::ReplyMismatch);
    });
}

HRESULT CStream::ClearBuffer() noexcept
{
    return CatchAll(logger_, [&] {
        receiveBuffer_.Clear();
        CheckHr(link_.transport->RXLClearBuffer(link_.handle));
        return kSuccess;
    });
}

HRESULT CStream::SetTimeout(ULONG which, ULONG milliseconds) noexcept
{
    if (which >= timeoutsMs_.size())
        return ReportStreamError(logger_, StreamError::BadTimeoutSelector);
    timeoutsMs_[which] = milliseconds;
    return kSuccess;
}

HRESULT CStream::GetTimeout(ULONG which, ULONG* milliseconds) const noexcept
{
    if (!milliseconds)
        return ReportStreamError(logger_, StreamError::NullPointer);
    if (which >= timeoutsMs_.size())
        return ReportStreamError(logger_, StreamError::BadTimeoutSelector);
    *milliseconds = timeoutsMs_[which];
    return kSuccess;
}

} // namespace Kvo::Communication

#include "qe_common/communicationstream/message.h"

#include "qe_common/errorreporting.h"
#include "qe_common/exceptions.h"
#include "qe_common/frame.h"

#include <errors/stream.h>

namespace Kvo::Communication {

namespace {
constexpr std::size_t kInitialCapacity = 1024;
constexpr std::uint8_t kDefaultHeader[] = {0, 0, Frame::PcDevice, 0, 0, 0, 0, 0};
} // namespace

CMessage::CMessage(int type, IDLogInterface& logger) : logger_(&logger), buffer_(Bytes()), type_(type)
{
    buffer_->reserve(kInitialCapacity);
}

SharedBytes CMessage::GetData()
{
    if (type_ == kQmxMessageType) {
        Bytes& frame = *buffer_;
        if (frame.size() > Frame::MaxSize)
            ThrowHr(ReportStreamError(*logger_, StreamError::FrameTooLong, {frame.size()}));
        const std::size_t length = frame.size() - Frame::Uncounted;
        frame.at(Frame::LengthAt + 1) = LowByte(length);
        frame.at(Frame::LengthAt) = HighByte16(length);
    }
    return buffer_;
}

void CMessage::SetData(std::span<const std::uint8_t> data)
{
    if (data.empty())
        throw std::out_of_range("the frame is empty");
    Write(0, data.data(), data.size());
}

HRESULT CMessage::Write(std::size_t offset, const std::uint8_t* data, std::size_t length)
{
    if (!data)
        return ReportStreamError(*logger_, StreamError::NullPointer);

    Bytes& frame = *buffer_;
    if (frame.size() < offset)
        frame.resize(offset);
    const std::size_t overwritten = std::min(length, frame.size() - offset);
    std::copy_n(data, overwritten, frame.data() + offset);
    frame.insert(frame.end(), data + overwritten, data + length);
    return kSuccess;
}

HRESULT CMessage::SetHeaderByte(std::size_t index, std::uint8_t value)
{
    if (index >= Frame::PayloadAt)
        return ReportStreamError(*logger_, StreamError::BadHeaderIndex);
    ByteAt(index) = value;
    return kSuccess;
}

HRESULT CMessage::SetPayload(const std::uint8_t* data, std::size_t length)
{
    return Write(Frame::PayloadAt, data, length);
}

std::uint8_t& CMessage::ByteAt(std::size_t index)
{
    if (buffer_->size() <= index)
        buffer_->resize(index + 1);
    return buffer_->at(index);
}

HRESULT CMessage::GetPayload(ByteView* payload) const
{
    if (!payload)
        return ReportStreamError(*logger_, StreamError::NullPointer);
    if (buffer_->size() <= Frame::PayloadAt)
        return ReportStreamError(*logger_, StreamError::NoPayload);
    *payload = ByteView(*buffer_).Slice(Frame::PayloadAt);
    return kSuccess;
}

void CMessage::SetDefaultHeader() { Write(0, kDefaultHeader, sizeof kDefaultHeader); }

void CMessage::Clear()
{
    buffer_->clear();
    SetDefaultHeader();
}

} // namespace Kvo::Communication

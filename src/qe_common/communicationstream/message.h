// Messages as the stream sends and receives them. The frame layout is in qe_common/frame.h.
#pragma once

#include "qe_common/byteview.h"
#include "qe_common/communicationstream/counting_ptr.h"
#include "qe_common/logging.h"

namespace Kvo::Communication {

// What message and stream operations return on success. It is not S_OK, and never reaches a caller.
inline constexpr HRESULT kSuccess = 0x04000000;

// A QMX message in a Tolvo frame: the only type there is.
inline constexpr int kQmxMessageType = 5;

using SharedBytes = counting_ptr<Bytes>;

class CMessageInterface {
public:
    virtual ~CMessageInterface() = default;

    // The whole frame, ready to send.
    virtual SharedBytes GetData() = 0;

    // Takes a received frame.
    virtual void SetData(std::span<const std::uint8_t> data) = 0;

    virtual int GetType() const = 0;
};

// A frame kept as bytes. Operations that return an HRESULT have reported it when it is a failure.
class CMessage : public CMessageInterface {
public:
    CMessage(int type, IDLogInterface& logger);
    CMessage(CMessage&&) = default; // a copy would share the bytes
    CMessage& operator=(CMessage&&) = default;

    // Fills in the length field and shares the message's own bytes, so it sees what the stream stamps into them.
    // A frame too long for that field is refused.
    SharedBytes GetData() override;

    // A message longer than `data` keeps its tail: receive into a fresh or cleared one.
    void SetData(std::span<const std::uint8_t> data) override;

    int GetType() const override { return type_; }

    // The bytes as they stand, with the length field untouched.
    const SharedBytes& Content() const noexcept { return buffer_; }
    IDLogInterface& Logger() const noexcept { return *logger_; }

    // These grow the message with zeros as far as they need to.
    HRESULT Write(std::size_t offset, const std::uint8_t* data, std::size_t length);
    HRESULT SetHeaderByte(std::size_t index, std::uint8_t value);
    HRESULT SetPayload(const std::uint8_t* data, std::size_t length);
    std::uint8_t& ByteAt(std::size_t index);
    void AppendByte(std::uint8_t value) { buffer_->push_back(value); }

    HRESULT GetPayload(ByteView* payload) const;

    void SetDefaultHeader();

    // Back to the default header alone.
    void Clear();

private:
    IDLogInterface* logger_;
    SharedBytes buffer_;
    int type_;
};

class CTolvoMessage : public CMessage {
public:
    CTolvoMessage(int type, IDLogInterface& logger) : CMessage(type, logger) { SetDefaultHeader(); }
};

class CQmxMessage : public CTolvoMessage {
public:
    explicit CQmxMessage(IDLogInterface& logger) : CTolvoMessage(kQmxMessageType, logger) {}
};

} // namespace Kvo::Communication

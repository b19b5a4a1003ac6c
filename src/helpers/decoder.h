// Reads the fields of one received message or sub-block, in wire order, and checks what it reads.
#pragma once

#include "helpers/encoder.h"

#include <span>

namespace Kvo::ServerApi {

// Every read is checked against the end of the data: whatever the bytes, a decode ends in a value or a CException.
class CDecoder : public CCodecBase {
public:
    // A message's header is checked here and reading starts at its transaction id. A sub-block starts at its id.
    // `data` must outlive the decoder.
    CDecoder(std::string name, CQmxVersion version, CodecKind kind, std::span<const std::uint8_t> data,
             std::uint8_t resource = 0);

    std::uint8_t ReadTransactionId() { return ReadByte(); }
    std::uint8_t ReadByte();

    template <class Number>
    void ReadValue(std::uint32_t byteOrder, std::uint32_t bits, Number& destination)
    {
        destination = static_cast<Number>(Read(byteOrder, bits));
    }

    // A value read as ReadValue does, which must be a possible list length.
    std::uint32_t ReadCount(std::uint32_t byteOrder, std::uint32_t bits);

    void ExpectMessageId(std::uint32_t byteOrder, std::uint32_t bits, std::uint32_t expected);
    void ExpectSubMessageId(std::uint32_t byteOrder, std::uint32_t bits, std::uint32_t expected);
    void ExpectSubBlockId(std::uint32_t byteOrder, std::uint32_t bits, std::uint32_t expected);
    void ReadSubBlockLength(std::uint32_t byteOrder, std::uint32_t bits);

    // The next id, without reading past it. A 16-bit id is always big-endian.
    std::uint32_t PeekId(std::uint32_t bits) const;

    // Skips fill bytes without looking at them, and stops quietly at the end of the data.
    void SkipFiller(std::uint32_t bits);

    void ReadString(std::uint32_t byteOrder, std::uint32_t characterType, std::wstring& destination,
                    std::uint32_t fieldLength);

    // What is left of the message, or of the sub-block's declared length.
    std::size_t BytesLeft() const noexcept;

    // The bytes the message or sub-block occupies. A sub-block's declared length must hold exactly its fields and
    // zero fill.
    std::size_t End();

    // The rest of the data, from the next byte to read.
    std::span<const std::uint8_t> Rest() const noexcept { return data_.subspan(position_); }
    void Advance(std::size_t count);

private:
    std::uint32_t Read16(std::uint32_t byteOrder);
    std::uint32_t Read(std::uint32_t byteOrder, std::uint32_t bits);

    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
    std::size_t declaredLength_ = 0;
};

// `setVersion`: the sub-block takes the decoder's version first, through its own range check. Returns the bytes the
// sub-block occupies, which the decoder has moved past.
template <class T>
std::size_t DecodeSubBlock(CDecoder& decoder, T& subBlock, bool setVersion)
{
    if (setVersion)
        subBlock.SetQmxVersion(decoder.GetVersion());
    const std::size_t length = subBlock.Decode(decoder.Rest());
    decoder.Advance(length);
    return length;
}

template <class T>
void ReadSubBlockInto(CDecoder& decoder, std::vector<T>& list, bool setVersion)
{
    DecodeSubBlock(decoder, list.emplace_back(), setVersion);
}

} // namespace Kvo::ServerApi

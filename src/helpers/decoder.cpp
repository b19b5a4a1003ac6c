#include "helpers/decoder.h"

#include "qe_common/frame.h"

namespace Kvo::ServerApi {

namespace {

// The header up to the transaction id.
constexpr std::size_t kMinimumMessage = Frame::TransactionAt;
constexpr std::uint32_t kMaxCount = 0xFFFF;

} // namespace

CDecoder::CDecoder(std::string name, CQmxVersion version, CodecKind kind, std::span<const std::uint8_t> data,
                   std::uint8_t resource)
    : CCodecBase(std::move(name), version, kind), data_(data)
{
    if (!IsMessage())
        return;
    if (data_.size() < kMinimumMessage)
        ThrowServerApiError(R"(.\helpers\decoder(400) : Error: )", ServerApiError::MessageTooShort,
                            {GetName(), kMinimumMessage});
    if (data_[Frame::ResourceAt] != resource)
        ThrowServerApiError(R"(.\helpers\decoder(404) : Error: )", ServerApiError::WrongResource,
                            {GetName(), resource, data_[Frame::ResourceAt]});
    const ByteView view(data_);
    if (view.U16(Frame::LengthAt) != data_.size() - Frame::Uncounted)
        ThrowServerApiError(R"(.\helpers\decoder(411) : Error: )", ServerApiError::WrongLength,
                            {GetName(), data_.size() - Frame::Uncounted, view.U16(Frame::LengthAt)});
    position_ = Frame::TransactionAt;
}

std::uint8_t CDecoder::ReadByte()
{
    if (position_ >= data_.size())
        ThrowServerApiError(R"(.\helpers\decoder(1423) : Error: )", ServerApiError::ReadPastEnd, {GetName()});
    return data_[position_++];
}

std::uint32_t CDecoder::Read16(std::uint32_t byteOrder)
{
    const std::uint8_t first = ReadByte();
    const std::uint8_t second = ReadByte();
    return byteOrder == kBigEndian ? MakeWord16(first, second) : MakeWord16(second, first);
}

std::uint32_t CDecoder::Read(std::uint32_t byteOrder, std::uint32_t bits)
{
    if (bits == 8)
        return ReadByte();
    if (bits == 16)
        return Read16(byteOrder);
    const std::uint32_t first = Read16(byteOrder);
    const std::uint32_t second = Read16(byteOrder);
    return byteOrder == kBigEndian ? first << 16 | second : second << 16 | first;
}

std::uint32_t CDecoder::ReadCount(std::uint32_t byteOrder, std::uint32_t bits)
{
    const std::uint32_t count = Read(byteOrder, bits);
    if (count > kMaxCount)
        ThrowServerApiError(R"(.\helpers\decoder(224) : Error: )", ServerApiError::CountTooLarge, {count, kMaxCount});
    return count;
}

void CDecoder::ExpectMessageId(std::uint32_t byteOrder, std::uint32_t bits, std::uint32_t expected)
{
    if (const std::uint32_t id = Read(byteOrder, bits); id != expected)
        ThrowServerApiError(R"(.\helpers\decoder(744) : Error: )", ServerApiError::WrongMessageId,
                            {GetName(), expected, id});
}

void CDecoder::ExpectSubMessageId(std::uint32_t byteOrder, std::uint32_t bits, std::uint32_t expected)
{
    if (const std::uint32_t id = Read(byteOrder, bits); id != expected)
        ThrowServerApiError(R"(.\helpers\decoder(776) : Error: )", ServerApiError::WrongSubMessageId,
                            {GetName(), expected, id});
}

void CDecoder::ExpectSubBlockId(std::uint32_t byteOrder, std::uint32_t bits, std::uint32_t expected)
{
    if (const std::uint32_t id = Read(byteOrder, bits); id != expected)
        ThrowServerApiError(R"(.\helpers\decoder(470) : Error: )", ServerApiError::UnexpectedSubBlock, {GetName(), id});
}

void CDecoder::ReadSubBlockLength(std::uint32_t byteOrder, std::uint32_t bits)
{
    const std::uint32_t length = Read(byteOrder, bits);
    if (length > data_.size())
        ThrowServerApiError(R"(.\helpers\decoder(838) : Error: )", ServerApiError::SubBlockTruncated,
                            {GetName(), length, data_.size()});
    declaredLength_ = length;
}

std::uint32_t CDecoder::PeekId(std::uint32_t bits) const
{
    if (position_ >= data_.size())
        ThrowServerApiError(R"(.\helpers\decoder(496) : Error: )", ServerApiError::IdMissing, {GetName()});
    if (bits == 8)
        return data_[position_];
    if (position_ + 1 >= data_.size())
        ThrowServerApiError(R"(.\helpers\decoder(1423) : Error: )", ServerApiError::ReadPastEnd, {GetName()});
    return MakeWord16(data_[position_], data_[position_ + 1]);
}

void CDecoder::SkipFiller(std::uint32_t bits)
{
    if (bits == 0)
        return;
    Advance((bits - 1) / 8 + 1);
}

void CDecoder::Advance(std::size_t count) { position_ += std::min(count, data_.size() - position_); }

void CDecoder::ReadString(std::uint32_t byteOrder, std::uint32_t characterType, std::wstring& destination,
                          std::uint32_t fieldLength)
{
    std::vector<std::uint32_t> codes;
    std::uint32_t count = 0;
    bool ended = false;
    while (count < fieldLength && !ended) {
        switch (characterType) {
        case Char8:
            if (const std::uint8_t byte = ReadByte(); byte == 0)
                ended = true;
            else
                codes.push_back(byte), ++count;
            break;
        case Bcd: {
            const std::uint8_t byte = ReadByte();
            const bool bigEndian = byteOrder == kBigEndian;
            codes.push_back(bigEndian ? byte >> 4 : byte & 0xFU);
            codes.push_back(bigEndian ? byte & 0xFU : byte >> 4);
            ++count;
            break;
        }
        case Char16:
            if (const std::uint32_t unit = Read16(byteOrder); unit == 0)
                ended = true;
            else
                codes.push_back(unit), ++count;
            break;
        case Utf8:
            if (const std::uint32_t first = ReadByte(); first == 0) {
                ended = true;
            } else if (first < 0x80) {
                codes.push_back(first), ++count;
            } else {
                const std::uint32_t second = ReadByte();
                codes.push_back(((first - 0xC0) * 64 + second - 0x80) % 0x10000);
                count += 2;
            }
            break;
        default:
            ThrowServerApiError(R"(.\helpers\decoder(447) : Error: )", ServerApiError::UnsupportedDecoding,
                                {GetName(), "Unknown character type"});
        }
    }
    // The rest of a terminated text's field is not looked at.
    if (ended)
        for (std::uint32_t unit = count + 1; unit < fieldLength; ++unit)
            characterType == Char16 ? Read16(byteOrder) : ReadByte();

    std::wstring text;
    for (const std::uint32_t code : codes) {
        if (characterType == Char8 && code > 0xFF)
            ThrowServerApiError(R"(.\helpers\decoder(347) : Error: )", ServerApiError::BadCharacterCode, {code});
        if (characterType == Bcd) {
            if (code > 0xF)
                ThrowServerApiError(R"(.\helpers\decoder(286) : Error: )", ServerApiError::BadBcdDigit, {code});
            text.push_back(static_cast<wchar_t>(code < 10 ? L'0' + code : L'A' + code - 10));
        } else {
            text.push_back(static_cast<wchar_t>(code));
        }
    }
    destination = std::move(text);
}

std::size_t CDecoder::BytesLeft() const noexcept
{
    if (data_.empty())
        return 0;
    if (IsMessage())
        return data_.size() - position_;
    return declaredLength_ > position_ ? declaredLength_ - position_ : 0;
}

std::size_t CDecoder::End()
{
    if (IsMessage())
        return position_;
    const std::size_t consumed = position_;
    const auto mismatch = [&] {
        ThrowServerApiError(R"(.\helpers\decoder(567) : Error: )", ServerApiError::SubBlockLengthMismatch,
                            {GetName(), consumed, declaredLength_});
    };
    if (consumed > declaredLength_)
        mismatch();
    while (position_ < declaredLength_)
        if (ReadByte() != 0)
            mismatch();
    return declaredLength_;
}

} // namespace Kvo::ServerApi

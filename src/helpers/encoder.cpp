#include "helpers/encoder.h"

#include "qe_common/frame.h"

#include <new>

namespace Kvo::ServerApi {

namespace {

constexpr std::size_t kReservedBytes = 1000;
constexpr std::size_t kSenderDeviceAt = 2;
constexpr std::size_t kMaxLengthField = Frame::MaxSize - Frame::Uncounted;
constexpr std::uint32_t kBcdFill = 0xF;

// The bytes that a write of `bits` changes: any width other than 8 or 16 is written as 32 bits.
constexpr std::size_t ByteCount(std::uint32_t bits) noexcept { return bits == 8 ? 1 : bits == 16 ? 2 : 4; }

constexpr bool IsBigEndian(std::uint32_t byteOrder) noexcept { return byteOrder == kBigEndian; }

// Shifts that run past 32 bits leave nothing, rather than being undefined.
constexpr std::uint32_t ShiftLeft(std::uint32_t value, std::uint32_t shift) noexcept
{
    return shift < 32 ? value << shift : 0;
}

// The codes of a text, before they are checked against the field's length.
std::vector<std::uint32_t> CharacterCodes(std::uint32_t characterType, std::wstring_view text)
{
    std::vector<std::uint32_t> codes;
    const auto tooWide = [](wchar_t character) {
        ThrowServerApiError(R"(.\helpers\encoder(425) : Error: )", ServerApiError::CharacterTooWide,
                            {NarrowForInsert({&character, 1}), static_cast<std::uint32_t>(character)});
    };
    for (const wchar_t character : text) {
        const auto code = static_cast<std::uint32_t>(character);
        switch (characterType) {
        case Char8:
            if (code > 0xFF)
                tooWide(character);
            codes.push_back(code);
            break;
        case Bcd:
            if (character >= L'0' && character <= L'9')
                codes.push_back(code - L'0');
            else if (character >= L'A' && character <= L'F')
                codes.push_back(code - L'A' + 10);
            else if (character >= L'a' && character <= L'f')
                codes.push_back(code - L'a' + 10);
            else if (character == L' ')
                codes.push_back(kBcdFill);
            else
                ThrowServerApiError(R"(.\helpers\encoder(366) : Error: )", ServerApiError::BadBcdCharacter,
                                    {NarrowForInsert({&character, 1}), code});
            break;
        case Char16: codes.push_back(code); break;
        case Utf8:
            // Two bytes carry at most 12 bits here: from 0x1000 up the first would not fit a byte.
            if (code < 0x80) {
                codes.push_back(code);
            } else if (code < 0x1000) {
                codes.push_back(code / 64 + 0xC0);
                codes.push_back(code % 64 + 0x80);
            } else {
                tooWide(character);
            }
            break;
        default: break;
        }
    }
    if (characterType == Bcd && codes.size() % 2 != 0)
        codes.push_back(kBcdFill);
    return codes;
}

} // namespace

std::string NarrowForInsert(std::wstring_view text)
{
    std::string narrow;
    for (const wchar_t character : text)
        narrow.push_back(character <= 0x7F ? static_cast<char>(character) : '\xBF');
    return narrow;
}

void CDeferredField::Set(std::uint32_t value) const
{
    const CDeferredField* record = this;
    for (; record->next_; record = record->next_) {
        switch (record->operation_) {
        case Divide:
            if (record->operand_ == 0 || value % record->operand_ != 0)
                ThrowServerApiError(R"(.\helpers\encoder(268) : Error: )", ServerApiError::DivisionRemainder,
                                    {record->operand_, value});
            value /= record->operand_;
            break;
        case Multiply:
        case MultiplyToo: value *= record->operand_; break;
        case Subtract: value -= record->operand_; break;
        default: return;
        }
    }
    record->encoder_->WriteAt(record->position_, record->byteOrder_, record->bits_, value, record->bitWidth_,
                              record->bitShift_);
}

CEncoder::CEncoder(std::string name, CQmxVersion version, CodecKind kind, std::uint8_t resource)
    : CCodecBase(std::move(name), version, kind), resource_(resource)
{
    buffer_.reserve(kReservedBytes);
    if (IsMessage()) {
        buffer_.resize(Frame::TransactionAt);
        buffer_[kSenderDeviceAt] = Frame::PcDevice;
        buffer_[Frame::ResourceAt] = resource_;
    }
}

void CEncoder::Append16(std::uint32_t byteOrder, std::uint32_t value)
{
    if (IsBigEndian(byteOrder))
        buffer_.insert(buffer_.end(), {HighByte16(value), LowByte(value)});
    else
        buffer_.insert(buffer_.end(), {LowByte(value), HighByte16(value)});
}

void CEncoder::WriteValue(std::uint32_t byteOrder, std::uint32_t bits, std::uint32_t value, std::string_view fieldName)
{
    const auto tooLarge = [&](const char* location) {
        std::string method = GetName();
        if (!fieldName.empty())
            method.append(" Field: ").append(fieldName);
        ThrowServerApiError(location, ServerApiError::ValueExceedsField, {method});
    };
    if (bits == 8) {
        if (value > 0xFF)
            tooLarge(R"(.\helpers\encoder(890) : Error: )");
        buffer_.push_back(LowByte(value));
    } else if (bits == 16) {
        if (value > 0xFFFF)
            tooLarge(R"(.\helpers\encoder(904) : Error: )");
        Append16(byteOrder, value);
    } else if (IsBigEndian(byteOrder)) {
        Append16(byteOrder, HighWord32(value));
        Append16(byteOrder, LowWord32(value));
    } else {
        Append16(byteOrder, LowWord32(value));
        Append16(byteOrder, HighWord32(value));
    }
}

void CEncoder::WriteFiller(std::uint32_t bits) { buffer_.insert(buffer_.end(), bits / 8, 0); }

void CEncoder::BeginSubBlockLength(std::uint32_t byteOrder, std::uint32_t bits)
{
    if (bits > 16)
        ThrowServerApiError(R"(.\helpers\encoder(508) : Error: )", ServerApiError::UnsupportedEncoding,
                            {GetName(), "32-bit sub block IDs"});
    lengthBits_ = bits;
    lengthPosition_ = buffer_.size();
    lengthByteOrder_ = byteOrder;
    WriteValue(byteOrder, bits, 0);
}

CDeferredField CEncoder::BeginCount(std::uint32_t byteOrder, std::uint32_t bits)
{
    CDeferredField count(*this, byteOrder, bits, buffer_.size());
    WriteValue(byteOrder, bits, 0);
    return count;
}

void CEncoder::WriteString(std::uint32_t byteOrder, std::uint32_t characterType, bool terminator,
                           std::wstring_view text, std::uint32_t fieldLength)
{
    std::vector<std::uint32_t> codes = CharacterCodes(characterType, text);
    if (terminator)
        codes.push_back(0);

    const bool bcd = characterType == Bcd;
    const std::size_t capacity = bcd ? std::size_t{fieldLength} * 2 : fieldLength;
    if (codes.size() > capacity)
        ThrowServerApiError(bcd          ? R"(.\helpers\encoder(1350) : Error: )"
                            : terminator ? R"(.\helpers\encoder(1361) : Error: )"
                                         : R"(.\helpers\encoder(1366) : Error: )",
                            bcd          ? ServerApiError::BcdTextTooLong
                            : terminator ? ServerApiError::TerminatedTextTooLong
                                         : ServerApiError::TextTooLong,
                            {GetName(), NarrowForInsert(text), fieldLength});
    codes.resize(capacity, bcd ? kBcdFill : 0);

    switch (characterType) {
    case Char8:
    case Utf8:
        for (const std::uint32_t code : codes)
            buffer_.push_back(LowByte(code));
        break;
    case Char16:
        for (const std::uint32_t code : codes)
            Append16(byteOrder, code);
        break;
    case Bcd:
        for (std::size_t i = 0; i < codes.size(); i += 2) {
            const auto [high, low] =
                IsBigEndian(byteOrder) ? std::pair{codes[i], codes[i + 1]} : std::pair{codes[i + 1], codes[i]};
            buffer_.push_back(LowByte(high << 4 | low));
        }
        break;
    default:
        ThrowServerApiError(R"(.\helpers\encoder(508) : Error: )", ServerApiError::UnsupportedEncoding,
                            {GetName(), "Unknown character type"});
    }
}

void CEncoder::WriteAt(std::size_t position, std::uint32_t byteOrder, std::uint32_t bits, std::uint32_t value,
                       std::uint32_t bitWidth, std::uint32_t bitShift)
{
    const std::size_t last = position + ByteCount(bits) - 1;
    if (last >= buffer_.size())
        ThrowServerApiError(R"(.\helpers\encoder(563) : Error: )", ServerApiError::DeferredWritePastEnd,
                            {GetName(), last, buffer_.size()});
    if (bitWidth != 0) {
        // The value must fit a signed field of bitWidth bits: all bits from its sign bit up are equal.
        const std::uint32_t mask = ShiftLeft(~0U, bitWidth - 1);
        if ((value & mask) != 0 && (value & mask) != mask)
            ThrowServerApiError(R"(.\helpers\encoder(573) : Error: )", ServerApiError::ValueExceedsBits,
                                {GetName(), bitWidth, value});
    }
    const bool bigEndian = IsBigEndian(byteOrder);
    const ByteView view(buffer_);
    if (bits == 8) {
        if (bitWidth != 0)
            value = ShiftLeft(value, bitShift) | buffer_[position];
        if ((value & 0xFFFFFF00) != 0 && (value & 0xFFFFFF80) != 0xFFFFFF80)
            ThrowServerApiError(R"(.\helpers\encoder(590) : Error: )", ServerApiError::ValueExceedsBits,
                                {GetName(), 8, value});
        buffer_[position] = LowByte(value);
    } else if (bits == 16) {
        if ((value & 0xFFFF0000) != 0 && (value & 0xFFFF8000) != 0xFFFF8000)
            ThrowServerApiError(R"(.\helpers\encoder(601) : Error: )", ServerApiError::ValueExceedsBits,
                                {GetName(), 16, value});
        if (bitWidth != 0) {
            const std::uint16_t present =
                bigEndian ? view.U16(position) : MakeWord16(buffer_[position + 1], buffer_[position]);
            value = present | ShiftLeft(value, bitShift);
        }
        buffer_[position + (bigEndian ? 0 : 1)] = HighByte16(value);
        buffer_[position + (bigEndian ? 1 : 0)] = LowByte(value);
    } else {
        if (bitWidth != 0) {
            std::uint32_t present = 0;
            for (std::size_t i = 0; i < 4; ++i)
                present |= std::uint32_t{buffer_[position + i]} << (bigEndian ? 24 - 8 * i : 8 * i);
            value = present | ShiftLeft(value, bitShift);
        }
        for (std::size_t i = 0; i < 4; ++i)
            buffer_[position + i] = LowByte(value >> (bigEndian ? 24 - 8 * i : 8 * i));
    }
}

void CEncoder::Append(const Bytes& bytes)
{
    buffer_.reserve(buffer_.size() + bytes.size());
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

Communication::SharedBytes CEncoder::Finish()
{
    if (IsMessage()) {
        const std::size_t length = buffer_.size() - Frame::Uncounted;
        if (length > kMaxLengthField)
            ThrowServerApiError(R"(.\helpers\encoder(704) : Error: )", ServerApiError::MessageTooLong,
                                {GetName(), length / 1024});
        buffer_[Frame::LengthAt] = HighByte16(length);
        buffer_[Frame::LengthAt + 1] = LowByte(length);
    } else {
        const std::size_t length = buffer_.size();
        if (length % 4 != 0)
            ThrowServerApiError(R"(.\helpers\encoder(714) : Error: )", ServerApiError::SubBlockNotAligned,
                                {GetName(), length});
        if (lengthBits_ == 8 ? length > 0xFF : length > 0xFFFF)
            ThrowServerApiError(lengthBits_ == 8 ? R"(.\helpers\encoder(720) : Error: )"
                                                 : R"(.\helpers\encoder(729) : Error: )",
                                ServerApiError::SubBlockTooLong, {GetName(), length});
        // A sub-block without a length field has nothing to fill in.
        if (lengthBits_ != 0)
            WriteAt(lengthPosition_, lengthByteOrder_, lengthBits_ == 8 ? 8 : 16, static_cast<std::uint32_t>(length), 0,
                    0);
    }
    try {
        Communication::SharedBytes result(std::move(buffer_));
        buffer_ = {};
        return result;
    } catch (const std::bad_alloc&) {
        ThrowServerApiError(R"(.\helpers\encoder(739) : Error: )", ServerApiError::OutOfMemory, {GetName()});
    }
}

} // namespace Kvo::ServerApi

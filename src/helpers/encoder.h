// Turns the fields of one request or sub-block into bytes, in wire order.
#pragma once

#include "helpers/vkm_impl.h"

#include <string>
#include <string_view>

namespace Kvo::ServerApi {

// Byte order: 0 is big-endian, any other value little-endian. Widths: 8, 16, any other value 32 bits.
inline constexpr std::uint32_t kBigEndian = 0;
inline constexpr std::uint32_t kLittleEndian = 1;

// Character types of text fields. A field's length counts bytes, or 16-bit units for Char16.
enum CharacterType : std::uint32_t { Char8 = 0, Bcd = 1, Char16 = 2, Utf8 = 3 };

enum class CodecKind : std::uint32_t { SubBlock = 0, Message = 1 };

// The name of the running encode or decode method is the first insert of every error raised while it runs.
class CCodecBase {
public:
    CCodecBase(std::string name, CQmxVersion version, CodecKind kind)
        : name_(std::move(name)), version_(version), kind_(kind)
    {}

    const std::string& GetName() const noexcept { return name_; }
    const CQmxVersion& GetVersion() const noexcept { return version_; }
    bool IsMessage() const noexcept { return kind_ == CodecKind::Message; }
    bool IsSubBlock() const noexcept { return kind_ == CodecKind::SubBlock; }

private:
    std::string name_;
    CQmxVersion version_;
    CodecKind kind_;
};

class CEncoder;

// A field written as zero now and filled in by Set. A record may pass its value on, transformed, to a next record,
// which writes it; the last record of such a chain writes.
class CDeferredField {
public:
    enum Operation : std::uint32_t { None = 0, Divide = 1, Multiply = 2, Subtract = 3, MultiplyToo = 4 };

    CDeferredField(CEncoder& encoder, std::uint32_t byteOrder, std::uint32_t bits, std::size_t position,
                   std::uint32_t bitWidth = 0, std::uint32_t bitShift = 0) noexcept
        : encoder_(&encoder), byteOrder_(byteOrder), bits_(bits), position_(position), bitWidth_(bitWidth),
          bitShift_(bitShift)
    {}

    // Set transforms the value with `operation` and `operand`, then passes it on to `next`, which must outlive it.
    void Chain(Operation operation, std::uint32_t operand, const CDeferredField& next) noexcept
    {
        operation_ = operation;
        operand_ = operand;
        next_ = &next;
    }

    void Set(std::uint32_t value) const;

private:
    CEncoder* encoder_;
    std::uint32_t byteOrder_;
    std::uint32_t bits_;
    std::size_t position_;
    std::uint32_t bitWidth_;
    std::uint32_t bitShift_;
    Operation operation_ = None;
    std::uint32_t operand_ = 0;
    const CDeferredField* next_ = nullptr;
};

class CEncoder : public CCodecBase {
public:
    // A message starts with its eight header bytes, of which Finish fills in the length; a sub-block starts empty.
    CEncoder(std::string name, CQmxVersion version, CodecKind kind, std::uint8_t resource = 0);

    // The transaction id of a request, which the stream fills in.
    void AppendZeroByte() { buffer_.push_back(0); }

    void WriteValue(std::uint32_t byteOrder, std::uint32_t bits, std::uint32_t value, std::string_view fieldName = {});
    void WriteFiller(std::uint32_t bits);

    // Reserves the sub-block's length field, which Finish fills in. At most 16 bits.
    void BeginSubBlockLength(std::uint32_t byteOrder, std::uint32_t bits);
    CDeferredField BeginCount(std::uint32_t byteOrder, std::uint32_t bits);

    void WriteString(std::uint32_t byteOrder, std::uint32_t characterType, bool terminator, std::wstring_view text,
                     std::uint32_t fieldLength);

    // Writes the lengths and hands over the bytes; the encoder is empty afterwards.
    Communication::SharedBytes Finish();

    // Writes a value at a reserved place. A bit-field (bitWidth > 0) is merged into what is there already.
    void WriteAt(std::size_t position, std::uint32_t byteOrder, std::uint32_t bits, std::uint32_t value,
                 std::uint32_t bitWidth, std::uint32_t bitShift);

    void Append(const Bytes& bytes);
    std::size_t Size() const noexcept { return buffer_.size(); }

private:
    void Append16(std::uint32_t byteOrder, std::uint32_t value);

    Bytes buffer_;
    std::uint8_t resource_;
    std::uint32_t lengthBits_ = 0;
    std::size_t lengthPosition_ = 0;
    std::uint32_t lengthByteOrder_ = kBigEndian;
};

// `setVersion`: the sub-block takes the encoder's version first, through its own range check.
template <class T>
void EncodeSubBlock(CEncoder& encoder, T& subBlock, bool setVersion)
{
    if (setVersion)
        subBlock.SetQmxVersion(encoder.GetVersion());
    encoder.Append(*subBlock.GetData());
}

template <class T>
void WriteSubBlocks(CEncoder& encoder, std::vector<T>& list, std::size_t count, bool setVersion)
{
    if (list.size() != count)
        ThrowServerApiError(R"(.\helpers\encoder(756) : Error: )", ServerApiError::WrongListCount,
                            {encoder.GetName(), count, list.size()});
    for (T& subBlock : list)
        EncodeSubBlock(encoder, subBlock, setVersion);
}

// A text as an error insert: characters above 0x7F show as 0xBF.
std::string NarrowForInsert(std::wstring_view text);

} // namespace Kvo::ServerApi

#include "feature_displayinformation/displayinformation.h"

#include "qe_common/childobject.h"

#include <errors/displayinformation.h>

namespace {

namespace Err = DisplayInformationError;

constexpr StatusTable kStatus{Err::Failed};

constexpr Operation kReadLut{.resource = Resource::DisplayPanel,
                             .requestId = 0xBA,
                             .replyId = 0xBB,
                             .wrongReply = Err::UnexpectedReply,
                             .status = &kStatus};

// 10 status | 11 value 1 | 12-14 - | 15 sub-block count | 16... sub-blocks: id, length of the whole, data
namespace At {
constexpr std::size_t Value1 = 11;
constexpr std::size_t Count = 15;
constexpr std::size_t SubBlocks = 16;
constexpr std::size_t Data = 2; // in a sub-block
} // namespace At

namespace SubBlock {
constexpr std::uint8_t Values2To11 = 0x00;
constexpr std::uint8_t Values12To18 = 0x01;
constexpr std::uint8_t Skipped = 0x03;
} // namespace SubBlock

// Where each value-carrying sub-block puts its data bytes: the first value's index and their count.
struct Placement {
    std::size_t first;
    std::size_t count;
};
constexpr Placement kValues2To11{1, 10};
constexpr Placement kValues12To18{11, 7};

void Place(const ByteView& data, const Placement& placement, CLutInformation::Values& values)
{
    for (std::size_t i = 0; i < placement.count; ++i)
        values[placement.first + i] = data.U8(i);
}

} // namespace

STDMETHODIMP CDisplayInformation::Read(IDisplayInfo** info)
{
    return Guarded("CDisplayInformation::Read", [&] {
        if (!info)
            Fail(Err::NullPointer);
        const auto reply = Exchange(kReadLut, {0x00, 0x00});

        CLutInformation::Values values{};
        LONG flag = 0;
        values[0] = reply.U8(At::Value1);

        // Data bytes stand at fixed places, whatever the length byte says; those that the reply lacks read as 0.
        // A sub-block that would start past the reply's end is refused: it is not there to read.
        std::size_t start = At::SubBlocks;
        for (int left = reply.U8(At::Count); left > 0; --left) {
            reply.Require(reply.Has(start), Err::UnexpectedReply);
            const ByteView data = reply.Slice(start + At::Data);
            switch (reply.U8(start)) {
            case SubBlock::Values2To11: Place(data, kValues2To11, values); break;
            case SubBlock::Values12To18:
                Place(data, kValues12To18, values);
                flag = data.U8(kValues12To18.count);
                break;
            case SubBlock::Skipped: break;
            default: reply.Fail(Err::UnexpectedReply);
            }
            start += reply.U8(start + 1);
        }

        const auto result = NewLoggingChild<CLutInformation>(*this, E_OUTOFMEMORY);
        result->SetValues(values, flag, L"");
        HandOut<IDisplayInfo>(result, info);
    });
}

void CLutInformation::SetValues(const Values& values, LONG flag, const wchar_t* name)
{
    name_ = name ? CComBSTR(name) : CComBSTR(); // a lack of memory is thrown as E_OUTOFMEMORY by the boundary
    values_ = values;
    flag_ = flag != 0 ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT CLutInformation::Value(std::size_t number, LONG* value) const noexcept
{
    return CopyOut(value, values_[number - 1], Err::NullPointer);
}

STDMETHODIMP CLutInformation::get_Flag(VARIANT_BOOL* flag) { return CopyOut(flag, flag_, Err::NullPointer); }

STDMETHODIMP CLutInformation::get_Name(BSTR* name)
{
    return Guarded([&] {
        if (!name)
            Fail(Err::NullPointer);
        *name = name_.Copy();
    });
}

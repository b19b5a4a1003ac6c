// RGB calibration records of coloured lights, stored on the Light server and read back. Writing them needs the
// host's permission.
//
// A record, as written and read (16 bytes, a sub-block):
//   0 id 0x20 | 1 length 0x10 | 2 channel | 3 zero | 4-15 wavelength and intensity of red, green and blue (16 bits
//   each)

#include "feature_lightcontrol/lightcontrol.h"
#include "qe_common/childobject.h"

#include <errors/lightcontrol.h>

namespace {

constexpr LONG kCalibrationPermission = 3;

// Message ids
constexpr std::uint8_t kReadRecords = 0x31;
constexpr std::uint8_t kRecordsRead = 0x32;
constexpr std::uint8_t kWriteRecords = 0x33;
constexpr std::uint8_t kRecordsWritten = 0x34;

constexpr std::uint8_t kRecordSubBlock = 0x20;
constexpr std::uint8_t kRecordSize = 16;
constexpr std::uint8_t kChannelsSubBlock = 0x15;
// 2 bytes of header, 2 zero bytes and two masks of 4 bytes each.
constexpr std::uint8_t kChannelsSize = 12;
constexpr std::uint8_t kVersion = 0x01;

constexpr std::size_t kRecordCountAt = 11; // in both directions
// Records follow one another without gaps: the first starts at byte 12, the second at 28, the
// third at 44.
constexpr std::size_t kRecordsAt = 12;
// This offset and the next count from the start of a record, not of the message.
constexpr std::size_t kRecordChannelAt = 2;
constexpr std::size_t kRecordValuesAt = 4;

// The largest count that one byte holds; the low byte of 256 would be 0.
constexpr LONG kMaxRecords = 255;

} // namespace

// The two calibration exchanges differ only in their ids. Because the operation carries kStatus, a
// failure status is looked up in the same table that CheckStatus uses for typed messages.
Operation CLightControl::CalibrationOperation(std::uint8_t requestId, std::uint8_t replyId) noexcept
{
    return {.resource = Resource::Light,
            .requestId = requestId,
            .replyId = replyId,
            .wrongReply = LightError::UnexpectedReply,
            .status = &kStatus};
}

ULONG CLightControl::LightServerChannelOf(BSTR name) const
{
    // Without a Light server or a name table the result is 0, which is outside the channels 1 to
    // 64. Once there is a table, a name that it lacks ends the method instead.
    if (!hasLightServer_ || lightServerChannelByName_.empty())
        return 0;
    const auto channel = Find(lightServerChannelByName_, name);
    if (!channel)
        Fail(LightError::UnknownLight, {Narrow(ViewOf(name))});
    return *channel;
}

STDMETHODIMP CLightControl::WriteRgbValues(ILightControlRgbValues* values)
{
    return Guarded("CLightControl::WriteRgbValues", [&] {
        ThrowIfFalse(values, LightError::NullPointer);
        // A refusal keeps the security service's own error information.
        CheckHr(GetSecurityCheck().CheckPermission(kCalibrationPermission));
        // The request counts its records in one byte; a longer collection is refused before the phone is asked.
        LONG count = 0;
        CheckHr(values->get_Count(&count));
        ThrowIfFalse(count >= 0 && count <= kMaxRecords, E_INVALIDARG);
        // Has to come before the loop, where LightServerChannelOf searches the name table.
        ReadLightConfiguration();

        // Version and count are bytes 10 and 11 of the message, so the records appended below
        // begin at kRecordsAt.
        auto request = NewRequest(CalibrationOperation(kWriteRecords, kRecordsWritten), {kVersion, LowByte(count)});
        // This collection counts from 1, whereas the names in ReadRgbValues count from 0.
        for (LONG index = 1; index <= count; ++index) {
            CComPtr<ILightControlRgbValue> item;
            CheckHr(values->get_Item(index, item.Put()));
            ThrowIfFalse(item, E_POINTER);
            CComBSTR name;
            CheckHr(item->get_Name(name.Put()));
            const ULONG channel = LightServerChannelOf(name.Get());

            // These 4 bytes and the six 16-bit values below make up the 16 bytes that kRecordSize
            // announces.
            request.Append({kRecordSubBlock, kRecordSize, LowByte(channel), 0});
            // The order of the getters is the order in the message. ReadRgbValues picks the values
            // by position, so the two must change together.
            for (const auto getter :
                 {&ILightControlRgbValue::get_WavelengthRed, &ILightControlRgbValue::get_IntensityRed,
                  &ILightControlRgbValue::get_WavelengthGreen, &ILightControlRgbValue::get_IntensityGreen,
                  &ILightControlRgbValue::get_WavelengthBlue, &ILightControlRgbValue::get_IntensityBlue}) {
                LONG value = 0;
                CheckHr((item.Get()->*getter)(&value));
                // Each value has two bytes and is read back as signed, so 32767 is the largest
                // that returns unchanged.
                request.AppendU16(static_cast<ULONG>(value));
            }
        }
        SetReceiveTimeout(kReceiveTimeout);
        Exchange(request);
    });
}

STDMETHODIMP CLightControl::ReadRgbValues(ILightControlNames* names, ILightControlRgbValues** values)
{
    return Guarded("CLightControl::ReadRgbValues", [&] {
        ThrowIfFalse(names, LightError::NullPointer);
        ThrowIfFalse(values, LightError::NullPointer);
        ReadLightConfiguration();
        const auto records = NewLoggingChild<CLightControlRgbValues>(*this, E_OUTOFMEMORY);
        CheckHr(records->Clear());

        // No names ask for every channel that the Light server has.
        LONG count = 0;
        CheckHr(names->get_Count(&count));
        ChannelMasks channels = count == 0 ? lightServerChannels_ : ChannelMasks{};
        for (LONG index = 0; index < count; ++index) {
            CComBSTR name;
            CheckHr(names->get_Item(index, name.Put()));
            // Tested before the lookup: LightServerChannelOf would give 0 here, and the name would
            // end in BadLightNumber below. Names skipped this way add no bit to the request.
            if (!hasLightServer_ || lightServerChannelByName_.empty())
                continue;
            const auto channel = static_cast<LONG>(LightServerChannelOf(name.Get()));
            // Channel 5 gives 0x10 for the low word, channel 33 gives 0x1 for the high one. A name
            // listed twice sets the same bit again and changes nothing.
            const ULONG bit = LightNumberToMask(channel);
            if (bit == 0)
                Fail(LightError::BadLightNumber);
            (LightNumberToMaskWord(channel) == 1 ? channels.low : channels.high) |= bit;
        }

        // The 1 stands where the write request has its record count: one sub-block follows.
        auto request = NewRequest(CalibrationOperation(kReadRecords, kRecordsRead), {kVersion, 1});
        request.AddSubBlockHeader(kChannelsSubBlock, kChannelsSize);
        request.AppendZeros(2);
        // The high word, for channels 33 to 64, goes out before the low one.
        request.AppendU32(channels.high);
        request.AppendU32(channels.low);
        SetReceiveTimeout(kReceiveTimeout);
        const auto reply = Exchange(request);

        // A reply with no records gives an empty collection even without a name table, since the
        // table is tested only once there is a record to name.
        for (std::size_t record = 0; record < reply.U8(kRecordCountAt); ++record) {
            const ByteView bytes = reply.Slice(kRecordsAt + record * kRecordSize); // what is missing reads as 0
            if (lightServerNameByChannel_.empty())
                Fail(LightError::NoNameTable);
            // The reply identifies a light by its channel number alone; this table turns the
            // number back into a name.
            const auto name = lightServerNameByChannel_.find(bytes.U8(kRecordChannelAt));
            if (name == lightServerNameByChannel_.end())
                Fail(LightError::BadLightNumber);
            // Sign-extended: 0xFFFF reads as -1.
            const auto value = [&](std::size_t number) { return LONG{bytes.S16(kRecordValuesAt + 2 * number)}; };
            // Add checks the wavelength ranges, so a single record outside them ends the whole
            // read. The collection is handed out only after the last record has passed.
            CheckHr(records->Add(name->second.Get(), value(0), value(1), value(2), value(3), value(4), value(5)));
        }
        HandOut<ILightControlRgbValues>(records, values);
    });
}

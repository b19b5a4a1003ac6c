// The Light server (resource 0x3A): its common responses and its sub-blocks. A sub-block's comment gives its wire
// layout after the id and length bytes; "req" marks a required field, "=n" a field's default.
#pragma once

#include "helpers/commonresponses.h"
#include "helpers/shapes.h"

namespace Kvo::ServerApi::Light {

// A type of constants only, handed as a template argument to the common responses and sub-blocks
// below, so what is stated here about the server reaches them at compile time. Its members are
// static, so no object of it has to be made or passed around.
struct Server {
    static constexpr const char* kNamespace = "Kvo::ServerApi::Light::";
    static constexpr FixedString kFile{"vkm_light_qmx"};
    static constexpr std::uint8_t kResource = Resource::Light;
    // Major and minor are separate numbers, so this is three-ten: later than the 3.6 from which
    // CSbOffIntensityFlexyblink_003_006 counts, and not the 3.1 of CSbFlexyblink_003_001.
    static constexpr CQmxVersion kVersion{3, 10};
    static constexpr unsigned kCommonLines[] = {9266, 9283, 9300};
};

using CCommServiceNotIdentifiedResp = Common::CCommServiceNotIdentifiedResp<Server>;
using CCommOruEntityNotReachableResp = Common::CCommOruEntityNotReachableResp<Server>;
using CCommServiceNotAuthenticatedResp = Common::CCommServiceNotAuthenticatedResp<Server>;
using CCommQmxVersionGetReq = Common::CCommQmxVersionGetReq<Server>;
using CCommQmxVersionGetResp = Common::CCommQmxVersionGetResp<Server>;

// Binds the shared check to this server's constants, so a caller passes just the received bytes.
// The span does not own them; they must stay alive during the call. The function is not a
// template, so it needs inline for several sources to include the header without duplicate
// definitions.
inline void CheckCommonResponses(std::span<const std::uint8_t> data) { CheckCommonResponsesOf<Server>(data); }

// Sub-blocks

// 4 bytes: control (8) =1, fill 8
class CSbControl : public SubBlock<CSbControl, Server> {
public:
    // Designated initializers must keep the member order of Declaration: name, id, version, from,
    // below, line. The sub-blocks without a version suffix leave from out, so Declaration's own
    // default applies to them.
    static constexpr Declaration kDeclaration{.name = "CSbControl", .id = 0x01};
    // The arguments stand in wire order: one data byte and one fill byte, which with the id and
    // length bytes make 4. It is a function because a member function's body is compiled with the
    // class complete and can name control_, declared further down; the initializer of a static
    // member could not.
    static constexpr auto Wire() { return Layout(U8(&CSbControl::control_), Fill(8)); }

    // Takes 32 bits although the wire has room for 8. The width is stated in Wire() and not here,
    // so a caller has to keep to 0 to 255.
    void SetControl(std::uint32_t value) { control_.Set(value); }
    // The text repeats the method's name by hand, as in the other getters, so a rename has to
    // change both.
    std::uint8_t GetControl() const { return Byte(control_, "GetControl"); }

private:
    // A block on which SetControl is not called carries 1, not 0.
    Field control_{1};
};

// 4 bytes: dim control (8) =1, fill 8
class CSbDimControl : public SubBlock<CSbDimControl, Server> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbDimControl", .id = 0x02};
    // Same bytes as CSbControl, so a receiver can tell the two apart by the id alone.
    static constexpr auto Wire() { return Layout(U8(&CSbDimControl::dimControl_), Fill(8)); }

    void SetDimControl(std::uint32_t value) { dimControl_.Set(value); }
    std::uint8_t GetDimControl() const { return Byte(dimControl_, "GetDimControl"); }

private:
    Field dimControl_{1};
};

// 4 bytes: intensity (8) req, fill 8
template <class Self>
class IntensityByte : public SubBlock<Self, Server> {
public:
    // The member pointer belongs to IntensityByte<Self>, not to Self, and private intensity_ can
    // be named because Wire() is a member of the same class. The derived classes inherit this
    // layout and add nothing to it.
    static constexpr auto Wire() { return Layout(U8(&IntensityByte::intensity_), Fill(8)); }

    void SetIntensity(std::uint32_t value) { intensity_.Set(value); }
    // The this-> is needed: the base depends on Self, and an unqualified Byte would not be looked
    // up there. The classes that are not templates can call Byte directly.
    std::uint8_t GetIntensity() const { return this->Byte(intensity_, "GetIntensity"); }

private:
    // No default, unlike control_ in CSbControl: a sender has to call SetIntensity.
    Field intensity_;
};

// Adds just the declaration to IntensityByte, which reaches it through the Self parameter.
class CSbDisplayIntensity : public IntensityByte<CSbDisplayIntensity> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbDisplayIntensity", .id = 0x03};
};

// Carries the same bytes as CSbDisplayIntensity under id 0x04. The two derive from different
// instantiations of IntensityByte, so one cannot be passed where the other is wanted.
class CSbKbdIntensity : public IntensityByte<CSbKbdIntensity> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbKbdIntensity", .id = 0x04};
};

// Its id does not follow 0x04 directly, because 0x05 to 0x07 belong to CSbTime, CSbBlink and
// CSbSensor.
class CSbDisplay2Intensity : public IntensityByte<CSbDisplay2Intensity> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbDisplay2Intensity", .id = 0x08};
};

// Ids are not in the order of declaration: 0x0E stands here before 0x05. Search the whole header
// before giving an id to a new block.
class CSbKbd2Intensity : public IntensityByte<CSbKbd2Intensity> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbKbd2Intensity", .id = 0x0E};
};

// 4 bytes: time 1 (8) =1, time 2 (8) req
template <class Self>
class Times : public SubBlock<Self, Server> {
public:
    // Both bytes after the id and length hold data, so the block reaches its 4 bytes without a
    // fill.
    static constexpr auto Wire() { return Layout(U8(&Times::time1_), U8(&Times::time2_)); }

    void SetTime1(std::uint32_t value) { time1_.Set(value); }
    void SetTime2(std::uint32_t value) { time2_.Set(value); }
    std::uint8_t GetTime1() const { return this->Byte(time1_, "GetTime1"); }
    std::uint8_t GetTime2() const { return this->Byte(time2_, "GetTime2"); }

private:
    // The two differ: time 1 falls back to 1, while time 2 has no default, so a block with just
    // SetTime1 called is still incomplete.
    Field time1_{1};
    Field time2_;
};

// Shares its layout and defaults with CSbFlashlightTime; a change to Times changes both.
class CSbTime : public Times<CSbTime> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbTime", .id = 0x05};
};

class CSbFlashlightTime : public Times<CSbFlashlightTime> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbFlashlightTime", .id = 0x0C};
};

// 4 bytes: blink 1 (8) req, blink 2 (8) req
template <class Self>
class Blinks : public SubBlock<Self, Server> {
public:
    // The bytes lie as in Times, but neither field has a default here, so both setters have to be
    // called before sending.
    static constexpr auto Wire() { return Layout(U8(&Blinks::blink1_), U8(&Blinks::blink2_)); }

    void SetBlink1(std::uint32_t value) { blink1_.Set(value); }
    void SetBlink2(std::uint32_t value) { blink2_.Set(value); }
    std::uint8_t GetBlink1() const { return this->Byte(blink1_, "GetBlink1"); }
    std::uint8_t GetBlink2() const { return this->Byte(blink2_, "GetBlink2"); }

private:
    Field blink1_;
    Field blink2_;
};

// Shares its layout with CSbFlashlightBlink, which differs in its id, 0x0D.
class CSbBlink : public Blinks<CSbBlink> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbBlink", .id = 0x06};
};

class CSbFlashlightBlink : public Blinks<CSbFlashlightBlink> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbFlashlightBlink", .id = 0x0D};
};

// 4 bytes: sensor 1 (8) req, sensor 2 (8) req
class CSbSensor : public SubBlock<CSbSensor, Server> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbSensor", .id = 0x07};
    // Wire order follows the arguments, not the declarations of the members below; swapping the
    // two U8 calls would swap the sensors for the receiver without any compile error.
    static constexpr auto Wire() { return Layout(U8(&CSbSensor::sensor1_), U8(&CSbSensor::sensor2_)); }

    void SetSensor1(std::uint32_t value) { sensor1_.Set(value); }
    void SetSensor2(std::uint32_t value) { sensor2_.Set(value); }
    std::uint8_t GetSensor1() const { return Byte(sensor1_, "GetSensor1"); }
    std::uint8_t GetSensor2() const { return Byte(sensor2_, "GetSensor2"); }

private:
    Field sensor1_;
    Field sensor2_;
};

// 4 bytes: flashlight control (8) =1, fill 8
class CSbFlashlightControl : public SubBlock<CSbFlashlightControl, Server> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbFlashlightControl", .id = 0x0B};
    static constexpr auto Wire() { return Layout(U8(&CSbFlashlightControl::control_), Fill(8)); }

    void SetFlashlightControl(std::uint32_t value) { control_.Set(value); }
    // The text is the public method's name, GetFlashlightControl, although the member is plain
    // control_.
    std::uint8_t GetFlashlightControl() const { return Byte(control_, "GetFlashlightControl"); }

private:
    Field control_{1};
};

// 4 bytes: sensor mode (8) =0xA3, fill 8
class CSbSensorMode : public SubBlock<CSbSensorMode, Server> {
public:
    static constexpr Declaration kDeclaration{.name = "CSbSensorMode", .id = 0x10};
    static constexpr auto Wire() { return Layout(U8(&CSbSensorMode::mode_), Fill(8)); }

    void SetSensorMode(std::uint32_t value) { mode_.Set(value); }
    std::uint8_t GetSensorMode() const { return Byte(mode_, "GetSensorMode"); }

private:
    // The one byte default in this header that is not 1: an untouched block carries 0xA3, or 163,
    // so leaving the mode unset is not the same as setting it to 0 or 1.
    Field mode_{0xA3};
};

// 8 bytes: repeat 1, repeat 2, repeat 3 (16 each) req
class CSbTriggerRepeat_001_002 : public SubBlock<CSbTriggerRepeat_001_002, Server> {
    using C = CSbTriggerRepeat_001_002;

public:
    // The suffix of the class name and from say the same: _001_002 is version 1.2. Keep the two in
    // step when adding a block.
    static constexpr Declaration kDeclaration{
        .name = "CSbTriggerRepeat_001_002", .id = 0x11, .from = CQmxVersion{1, 2}, .line = 2357};
    // Three fields of 2 bytes and the id and length bytes make 8, so no fill is needed. The sizes
    // noted in this header are multiples of 4; a layout that falls short is filled up.
    static constexpr auto Wire() { return Layout(U16(&C::repeat1_), U16(&C::repeat2_), U16(&C::repeat3_)); }

    void SetRepeat1(std::uint32_t value) { repeat1_.Set(value); }
    void SetRepeat2(std::uint32_t value) { repeat2_.Set(value); }
    void SetRepeat3(std::uint32_t value) { repeat3_.Set(value); }
    // Number returns 32 bits because a 16-bit field would not fit the std::uint8_t that Byte
    // returns. The getter has to follow the width given in Wire().
    std::uint32_t GetRepeat1() const { return Number(repeat1_, "GetRepeat1"); }
    std::uint32_t GetRepeat2() const { return Number(repeat2_, "GetRepeat2"); }
    std::uint32_t GetRepeat3() const { return Number(repeat3_, "GetRepeat3"); }

private:
    Field repeat1_;
    Field repeat2_;
    Field repeat3_;
};

// 4 bytes: intensity (16) req
class CSbIntensity_002_000 : public SubBlock<CSbIntensity_002_000, Server> {
public:
    static constexpr Declaration kDeclaration{
        .name = "CSbIntensity_002_000", .id = 0x12, .from = CQmxVersion{2, 0}, .line = 2479};
    // One 16-bit field takes the place that a byte and a fill take in IntensityByte; the block is
    // 4 bytes either way.
    static constexpr auto Wire() { return Layout(U16(&CSbIntensity_002_000::intensity_)); }

    void SetIntensity(std::uint32_t value) { intensity_.Set(value); }
    // Has the name of the getter in IntensityByte but a wider result: storing it in a byte would
    // lose the upper half, as 0x0123 would become 0x23.
    std::uint32_t GetIntensity() const { return Number(intensity_, "GetIntensity"); }

private:
    Field intensity_;
};

// 4 bytes: timer (16) req
class CSbTimer_001_003 : public SubBlock<CSbTimer_001_003, Server> {
public:
    // Id 0x13 dates from 1.3 while 0x12 dates from 2.0, so a higher id does not mean a later
    // version.
    static constexpr Declaration kDeclaration{
        .name = "CSbTimer_001_003", .id = 0x13, .from = CQmxVersion{1, 3}, .line = 2559};
    static constexpr auto Wire() { return Layout(U16(&CSbTimer_001_003::timer_)); }

    void SetTimer(std::uint32_t value) { timer_.Set(value); }
    std::uint32_t GetTimer() const { return Number(timer_, "GetTimer"); }

private:
    Field timer_;
};

// 12 bytes: slope 1 to slope 4 (16 each) req, fill 16
class CSbSlope_002_000 : public SubBlock<CSbSlope_002_000, Server> {
    using C = CSbSlope_002_000;

public:
    static constexpr Declaration kDeclaration{
        .name = "CSbSlope_002_000", .id = 0x14, .from = CQmxVersion{2, 0}, .line = 2651};
    static constexpr auto Wire()
    {
        // Four slopes take 8 bytes and the id and length 2, so the 16-bit fill brings the 10 up to
        // 12.
        return Layout(U16(&C::slope1_), U16(&C::slope2_), U16(&C::slope3_), U16(&C::slope4_), Fill(16));
    }

    void SetSlope1(std::uint32_t value) { slope1_.Set(value); }
    void SetSlope2(std::uint32_t value) { slope2_.Set(value); }
    void SetSlope3(std::uint32_t value) { slope3_.Set(value); }
    void SetSlope4(std::uint32_t value) { slope4_.Set(value); }
    std::uint32_t GetSlope1() const { return Number(slope1_, "GetSlope1"); }
    std::uint32_t GetSlope2() const { return Number(slope2_, "GetSlope2"); }
    std::uint32_t GetSlope3() const { return Number(slope3_, "GetSlope3"); }
    std::uint32_t GetSlope4() const { return Number(slope4_, "GetSlope4"); }

private:
    Field slope1_;
    Field slope2_;
    Field slope3_;
    Field slope4_;
};

// Channel masks: high req, low =1. Only below version 3.0.
class CSbChannels_002_000 : public ChannelMasks<CSbChannels_002_000, Server> {
public:
    // Shares id 0x15 with CSbChannels_003_000, so the id alone does not choose the class. The
    // version ranges meet at 3.0 without overlap: 2.0 up to but not including 3.0 here, 3.0
    // onwards there. Moving one bound means moving the other.
    static constexpr Declaration kDeclaration{.name = "CSbChannels_002_000",
                                              .id = 0x15,
                                              .version = CQmxVersion{2, 0},
                                              .from = CQmxVersion{2, 0},
                                              .below = CQmxVersion{3, 0},
                                              .line = 2799};
    // Empty braces mean no default: in this version the high mask has to be set, whereas
    // CSbChannels_003_000 falls back to 1. ChannelMasks can reach these constants through its Self
    // parameter.
    static constexpr Field kHigh{};
    static constexpr Field kLow{1};
};

// Channel masks: high =1, low =1
class CSbChannels_003_000 : public ChannelMasks<CSbChannels_003_000, Server> {
public:
    static constexpr Declaration kDeclaration{
        .name = "CSbChannels_003_000", .id = 0x15, .from = CQmxVersion{3, 0}, .line = 2899};
    static constexpr Field kHigh{1};
    static constexpr Field kLow{1};
};

// 16 bytes: channel number (8) req, fill 8, channel name (12 bytes: 8-bit characters and a terminator) req
class CSbConfNames_002_000 : public SubBlock<CSbConfNames_002_000, Server> {
public:
    static constexpr Declaration kDeclaration{
        .name = "CSbConfNames_002_000", .id = 0x16, .from = CQmxVersion{2, 0}, .line = 2996};
    static constexpr auto Wire()
    {
        // Number, fill and 12 bytes of text make 14, and the id and length bring it to 16. One of
        // the 12 is the terminator, which leaves room for 11 characters.
        return Layout(U8(&CSbConfNames_002_000::number_), Fill(8), Text(&CSbConfNames_002_000::name_, 12));
    }

    void SetChannelNum(std::uint32_t value) { number_.Set(value); }
    // Taken by value and moved on, so a caller handing over a temporary pays for no copy. The
    // string is wide here but goes out as 8-bit characters.
    void SetChannelName(std::wstring name) { name_.Set(std::move(name)); }
    std::uint8_t GetChannelNum() const { return Byte(number_, "GetChannelNum"); }
    // Returns a reference, not a copy; take a copy if the name must outlive this object.
    const std::wstring& GetChannelName() const { return String(name_, "GetChannelName"); }

private:
    Field number_;
    TextField name_;
};

// 8 bytes: flexyblink 1 (8) =1, flexyblink 2 (8) =1, flexyblink 3 (16) req, flexyblink 4 (16) req
class CSbFlexyblink_003_001 : public SubBlock<CSbFlexyblink_003_001, Server> {
    using C = CSbFlexyblink_003_001;

public:
    static constexpr Declaration kDeclaration{
        .name = "CSbFlexyblink_003_001", .id = 0x17, .from = CQmxVersion{3, 1}, .line = 3105};
    static constexpr auto Wire()
    {
        // The two byte fields fill one 16-bit place, so the 16-bit fields after them start at
        // offsets 4 and 6 of the block, and 8 bytes are reached without a fill.
        return Layout(U8(&C::blink1_), U8(&C::blink2_), U16(&C::blink3_), U16(&C::blink4_));
    }

    void SetFlexyblink1(std::uint32_t value) { blink1_.Set(value); }
    void SetFlexyblink2(std::uint32_t value) { blink2_.Set(value); }
    void SetFlexyblink3(std::uint32_t value) { blink3_.Set(value); }
    void SetFlexyblink4(std::uint32_t value) { blink4_.Set(value); }
    std::uint8_t GetFlexyblink1() const { return Byte(blink1_, "GetFlexyblink1"); }
    std::uint8_t GetFlexyblink2() const { return Byte(blink2_, "GetFlexyblink2"); }
    std::uint32_t GetFlexyblink3() const { return Number(blink3_, "GetFlexyblink3"); }
    std::uint32_t GetFlexyblink4() const { return Number(blink4_, "GetFlexyblink4"); }

private:
    // The first two fall back to 1; the two 16-bit ones have no default and must be set.
    Field blink1_{1};
    Field blink2_{1};
    Field blink3_;
    Field blink4_;
};

// 12 bytes: slow dimming 1 (16) req, 2 (16) req, 3 (8) req, fill 8, 4 (16) req, fill 16
class CSbSlowDimming_003_003 : public SubBlock<CSbSlowDimming_003_003, Server> {
    using C = CSbSlowDimming_003_003;

public:
    static constexpr Declaration kDeclaration{
        .name = "CSbSlowDimming_003_003", .id = 0x18, .from = CQmxVersion{3, 3}, .line = 3250};
    static constexpr auto Wire()
    {
        // Counted from the id byte, the fields start at 2, 4, 6 and 8. The 8-bit fill at offset 7
        // keeps the fourth on an even offset, and the 16-bit fill at 10 ends the block at 12.
        return Layout(U16(&C::dimming1_), U16(&C::dimming2_), U8(&C::dimming3_), Fill(8), U16(&C::dimming4_), Fill(16));
    }

    void SetSlowDimming1(std::uint32_t value) { dimming1_.Set(value); }
    void SetSlowDimming2(std::uint32_t value) { dimming2_.Set(value); }
    void SetSlowDimming3(std::uint32_t value) { dimming3_.Set(value); }
    void SetSlowDimming4(std::uint32_t value) { dimming4_.Set(value); }
    std::uint32_t GetSlowDimming1() const { return Number(dimming1_, "GetSlowDimming1"); }
    std::uint32_t GetSlowDimming2() const { return Number(dimming2_, "GetSlowDimming2"); }
    // The third value is the one 8-bit field of the four, hence Byte here and Number in its
    // neighbours.
    std::uint8_t GetSlowDimming3() const { return Byte(dimming3_, "GetSlowDimming3"); }
    std::uint32_t GetSlowDimming4() const { return Number(dimming4_, "GetSlowDimming4"); }

private:
    Field dimming1_;
    Field dimming2_;
    Field dimming3_;
    Field dimming4_;
};

// 8 bytes: red, green, blue (8 each) req, fill 24
class CSbRgbColour_003_004 : public SubBlock<CSbRgbColour_003_004, Server> {
    using C = CSbRgbColour_003_004;

public:
    static constexpr Declaration kDeclaration{
        .name = "CSbRgbColour_003_004", .id = 0x19, .from = CQmxVersion{3, 4}, .line = 3405};
    // Three colour bytes after the id and length reach 5, and the 24-bit fill brings the block to
    // 8.
    static constexpr auto Wire() { return Layout(U8(&C::red_), U8(&C::green_), U8(&C::blue_), Fill(24)); }

    void SetRed(std::uint32_t value) { red_.Set(value); }
    void SetGreen(std::uint32_t value) { green_.Set(value); }
    void SetBlue(std::uint32_t value) { blue_.Set(value); }
    std::uint8_t GetRed() const { return Byte(red_, "GetRed"); }
    std::uint8_t GetGreen() const { return Byte(green_, "GetGreen"); }
    std::uint8_t GetBlue() const { return Byte(blue_, "GetBlue"); }

private:
    Field red_;
    Field green_;
    Field blue_;
};

// 12 bytes: value 1 (8) =1, value 2 (8) =1, value 3, value 4, value 5 (16 each) req, fill 16
class CSbOffIntensityFlexyblink_003_006 : public SubBlock<CSbOffIntensityFlexyblink_003_006, Server> {
    using C = CSbOffIntensityFlexyblink_003_006;

public:
    // The id jumps from 0x19 to 0x21; nothing in this header uses the numbers between.
    static constexpr Declaration kDeclaration{
        .name = "CSbOffIntensityFlexyblink_003_006", .id = 0x21, .from = CQmxVersion{3, 6}, .line = 3779};
    static constexpr auto Wire()
    {
        // Two bytes and three 16-bit fields are 8, the id and length make 10, and the fill
        // completes 12.
        return Layout(U8(&C::value1_), U8(&C::value2_), U16(&C::value3_), U16(&C::value4_), U16(&C::value5_), Fill(16));
    }

    void SetValue1(std::uint32_t value) { value1_.Set(value); }
    void SetValue2(std::uint32_t value) { value2_.Set(value); }
    void SetValue3(std::uint32_t value) { value3_.Set(value); }
    void SetValue4(std::uint32_t value) { value4_.Set(value); }
    void SetValue5(std::uint32_t value) { value5_.Set(value); }
    std::uint8_t GetValue1() const { return Byte(value1_, "GetValue1"); }
    std::uint8_t GetValue2() const { return Byte(value2_, "GetValue2"); }
    std::uint32_t GetValue3() const { return Number(value3_, "GetValue3"); }
    std::uint32_t GetValue4() const { return Number(value4_, "GetValue4"); }
    std::uint32_t GetValue5() const { return Number(value5_, "GetValue5"); }

private:
    // Values 1 and 2 fall back to 1, as in CSbFlexyblink_003_001, while the 16-bit values 3 to 5
    // must be set.
    Field value1_{1};
    Field value2_{1};
    Field value3_;
    Field value4_;
    Field value5_;
};

} // namespace Kvo::ServerApi::Light

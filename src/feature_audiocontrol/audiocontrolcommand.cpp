#include "feature_audiocontrol/audiocontrolcommand.h"

#include <errors/audiocontrol.h>

#include <cmath>

namespace {

namespace Id {
constexpr std::uint16_t Block0 = 0;
constexpr std::uint16_t Block1 = 1;
constexpr std::uint16_t Block2 = 2;
constexpr std::uint16_t Block3 = 3;
constexpr std::uint16_t Block4 = 4;
constexpr std::uint16_t Block5 = 5;
constexpr std::uint16_t Block6 = 6;
constexpr std::uint16_t Block7 = 7;
constexpr std::uint16_t Block8 = 8;
constexpr std::uint16_t Block9 = 9;
constexpr std::uint16_t Block35 = 35;
constexpr std::uint16_t Block59 = 59;
constexpr std::uint16_t Block121 = 121;
} // namespace Id

// Server versions, major x 1000 + minor, from which a layout applies.
namespace Since {
constexpr LONG Block2 = 2049;
constexpr LONG FiveGains = 2050;
constexpr LONG FieldI = 6000;
constexpr LONG FieldD = 7000;
constexpr LONG Block2WithGain = 15000;
constexpr LONG ThreeGains = 18000;
constexpr LONG Block0WithWordC = 19000;
constexpr LONG WordJ = 24000;
constexpr LONG FieldF = 27007;
constexpr LONG BitK = 27008;
} // namespace Since

constexpr std::uint32_t Bits(LONG value) noexcept { return static_cast<std::uint32_t>(value); }

} // namespace

std::uint16_t FloatToQ15(float value) noexcept
{
    const double scaled = static_cast<double>(value) * 0.5 * 32767.0;
    if (!(scaled > -2147483649.0 && scaled < 2147483648.0))
        return 0; // the low 16 bits of 0x80000000
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(scaled));
}

void CAudioControlCommand::SetVersion(LONG major, LONG minor) noexcept
{
    version_ = static_cast<LONG>(Bits(major) * 1000 + Bits(minor));
    audioHal_ = false;
}

void CAudioControlCommand::Write(std::uint16_t lookupId, const Bytes& subBlock, Merge merge)
{
    const ByteView words(subBlock);
    const auto at = buffer_.Find(lookupId);
    bool fits = true;
    if (!at) {
        fits = buffer_.Append(subBlock);
    } else if (merge == Merge::OrFirst) {
        const std::uint16_t mask = words.U16(4);
        buffer_.SetWordAt(*at + 4, mask == 0 ? 0 : static_cast<std::uint16_t>(buffer_.WordAt(*at + 4) | mask));
    } else if (merge == Merge::OrAll) {
        for (std::size_t word = 4; word < subBlock.size(); word += 2)
            buffer_.SetWordAt(*at + word, static_cast<std::uint16_t>(buffer_.WordAt(*at + word) | words.U16(word)));
    } else if (const std::size_t stored = buffer_.LengthAt(*at);
               stored == subBlock.size() || (merge == Merge::KeepTail && stored > subBlock.size())) {
        for (std::size_t word = 4; word < subBlock.size(); word += 2)
            buffer_.SetWordAt(*at + word, words.U16(word));
    } else {
        fits = buffer_.Replace(*at, subBlock); // the stored layout is another version's
    }
    if (!fits)
        Fail(AudioControlError::OutOfRange);
}

std::uint16_t CAudioControlCommand::PackedWord(const Block2Or3& x) const noexcept
{
    const std::uint32_t gh = Bits(x.g) * 8 | Bits(x.h);
    if (!AtLeast(Since::FieldI))
        return static_cast<std::uint16_t>(gh << 11);
    const std::uint32_t ghi = gh * 4 | Bits(x.i);
    if (x.form == 8 && AtLeast(Since::BitK))
        return static_cast<std::uint16_t>((((ghi * 2) & 0xFF) | x.k) << 8);
    return static_cast<std::uint16_t>(ghi << 9);
}

void CAudioControlCommand::WriteBlock2Or3(const Block2Or3& x)
{
    const bool second = x.selector != 0;
    const std::uint16_t id = second ? Id::Block3 : Id::Block2;
    SubBlockBuilder block(id);
    if (audioHal_) {
        // Form 1 is taken as form 4 with wordF = wordE and no gain.
        const USHORT f = x.form == 1 ? x.e : x.f;
        const std::uint16_t q = FloatToQ15(x.form == 1 ? 0.0f : x.gain);
        if (second)
            block.Byte(x.a).Byte(x.b).Words(x.d, x.e, f, 0, q);
        else
            block.Byte(x.a).Byte(x.b).Words(x.c, x.d, x.e, f, 0, q, 0);
        return Write(id, block.Done());
    }
    if (!AtLeast(Since::Block2))
        return; // this server takes neither sub-block

    const std::uint16_t p = PackedWord(x);
    const std::uint16_t q = FloatToQ15(x.gain);
    block.Byte(x.a).Byte(x.b);
    if (x.form == 1 || !AtLeast(Since::Block2WithGain)) {
        if (second)
            block.Words(x.d, x.e, p, 0, 0);
        else
            block.Words(x.c, x.d, x.e, p, 0);
    } else if (!AtLeast(Since::WordJ)) {
        if (second)
            block.Words(x.d, x.e, x.f, p, q);
        else
            block.Words(x.c, x.d, x.e, x.f, p, q, 0);
    } else {
        if (second)
            block.Words(x.d, x.e, x.f, p, q, x.j, 0);
        else
            block.Words(x.c, x.d, x.e, x.f, p, q, x.j);
    }
    return Write(id, block.Done());
}

STDMETHODIMP CAudioControlCommand::SetBlock2Or3(LONG selector, BYTE byteA, BYTE byteB, USHORT wordC, USHORT wordD,
                                                USHORT wordE, LONG fieldG, LONG fieldH, LONG fieldI)
{
    return Guarded([&] {
        WriteBlock2Or3({1, selector, byteA, byteB, wordC, wordD, wordE, 0, fieldG, fieldH, fieldI, 0.0f, 0, 0});
    });
}

STDMETHODIMP CAudioControlCommand::SetBlock2Or3(LONG selector, BYTE byteA, BYTE byteB, USHORT wordC, USHORT wordD,
                                                USHORT wordE, USHORT wordF, LONG fieldG, LONG fieldH, LONG fieldI,
                                                FLOAT gain)
{
    return Guarded([&] {
        WriteBlock2Or3({4, selector, byteA, byteB, wordC, wordD, wordE, wordF, fieldG, fieldH, fieldI, gain, 0, 0});
    });
}

STDMETHODIMP CAudioControlCommand::SetBlock2Or3(LONG selector, BYTE byteA, BYTE byteB, USHORT wordC, USHORT wordD,
                                                USHORT wordE, USHORT wordF, LONG fieldG, LONG fieldH, LONG fieldI,
                                                FLOAT gain, USHORT wordJ)
{
    return Guarded([&] {
        WriteBlock2Or3({7, selector, byteA, byteB, wordC, wordD, wordE, wordF, fieldG, fieldH, fieldI, gain, wordJ, 0});
    });
}

STDMETHODIMP CAudioControlCommand::SetBlock2Or3(LONG selector, BYTE byteA, BYTE byteB, USHORT wordC, USHORT wordD,
                                                USHORT wordE, USHORT wordF, LONG fieldG, LONG fieldH, LONG fieldI,
                                                FLOAT gain, USHORT wordJ, BYTE bitK)
{
    return Guarded([&] {
        WriteBlock2Or3(
            {8, selector, byteA, byteB, wordC, wordD, wordE, wordF, fieldG, fieldH, fieldI, gain, wordJ, bitK});
    });
}

void CAudioControlCommand::WriteBlock0Or121(int form, LONG selector, USHORT a, USHORT b, USHORT c, LONG d, LONG e,
                                            LONG f)
{
    const std::uint16_t lookupId = selector != 0 ? Id::Block121 : Id::Block0;
    const std::uint32_t de = Bits(d) * 2 | Bits(e);
    if (audioHal_)
        return Write(lookupId, SubBlockBuilder(lookupId).Words(a, b, c, 0).Done());
    if (!AtLeast(Since::FieldD))
        return Write(lookupId, SubBlockBuilder(Id::Block0).Words(a, b).Done());
    if (!AtLeast(Since::Block0WithWordC))
        return Write(lookupId, SubBlockBuilder(Id::Block0).Words(a, b, Bits(d) << 13, 0).Done());
    if (form == 8 && AtLeast(Since::FieldF) && selector == 0)
        return Write(lookupId, SubBlockBuilder(Id::Block0).Words(a, b, c, ((de << 6) | Bits(f)) << 6).Done());
    return Write(lookupId, SubBlockBuilder(lookupId).Words(a, b, c, de << 12).Done());
}

STDMETHODIMP CAudioControlCommand::SetBlock0Or121(USHORT wordA, USHORT wordB, LONG fieldD)
{
    return Guarded([&] { WriteBlock0Or121(5, 0, wordA, wordB, wordB, fieldD, 0, 0); });
}

STDMETHODIMP CAudioControlCommand::SetBlock0Or121(LONG selector, USHORT wordA, USHORT wordB, USHORT wordC, LONG fieldD,
                                                  LONG fieldE)
{
    return Guarded([&] { WriteBlock0Or121(5, selector, wordA, wordB, wordC, fieldD, fieldE, 0); });
}

STDMETHODIMP CAudioControlCommand::SetBlock0Or121(LONG selector, USHORT wordA, USHORT wordB, USHORT wordC, LONG fieldD,
                                                  LONG fieldE, LONG fieldF)
{
    return Guarded([&] { WriteBlock0Or121(8, selector, wordA, wordB, wordC, fieldD, fieldE, fieldF); });
}

STDMETHODIMP CAudioControlCommand::SetBlock8Value(USHORT value)
{
    return Guarded([&] { Write(Id::Block8, SubBlockBuilder(Id::Block8).Words(value, 0).Done()); });
}

STDMETHODIMP CAudioControlCommand::SetBlock59Value(USHORT value)
{
    return Guarded([&] { Write(Id::Block59, SubBlockBuilder(Id::Block59).Words(value, 0).Done()); });
}

STDMETHODIMP CAudioControlCommand::SetBlock4Mask(USHORT mask)
{
    return Guarded([&] { Write(Id::Block4, SubBlockBuilder(Id::Block4).Words(mask, 0).Done(), Merge::OrFirst); });
}

STDMETHODIMP CAudioControlCommand::SetBlock1Mask(USHORT mask)
{
    return Guarded([&] { Write(Id::Block1, SubBlockBuilder(Id::Block1).Words(mask, 0).Done(), Merge::OrFirst); });
}

STDMETHODIMP CAudioControlCommand::SetBlock9Masks(USHORT mask1, USHORT mask2, USHORT mask3, USHORT mask4, USHORT mask5)
{
    return Guarded([&] {
        Write(Id::Block9, SubBlockBuilder(Id::Block9).Words(mask1, mask2, mask3, mask4, mask5, 0).Done(), Merge::OrAll);
    });
}

STDMETHODIMP CAudioControlCommand::SetBlock6Gains(USHORT gain1, USHORT gain2, USHORT gain3, USHORT gain4)
{
    return Guarded([&] { Write(Id::Block6, SubBlockBuilder(Id::Block6).Words(gain1, gain2, gain3, gain4).Done()); });
}

STDMETHODIMP CAudioControlCommand::SetBlock6Gains(FLOAT gain1, FLOAT gain2, FLOAT gain3, FLOAT gain4)
{
    return SetBlock6Gains(FloatToQ15(gain1), FloatToQ15(gain2), FloatToQ15(gain3), FloatToQ15(gain4));
}

STDMETHODIMP CAudioControlCommand::SetBlock7Gains(USHORT gain1, USHORT gain2)
{
    // On a longer sub-block the third gain stays as it is.
    return Guarded([&] { Write(Id::Block7, SubBlockBuilder(Id::Block7).Words(gain1, gain2).Done(), Merge::KeepTail); });
}

STDMETHODIMP CAudioControlCommand::SetBlock7Gains(FLOAT gain1, FLOAT gain2)
{
    return SetBlock7Gains(gain1, gain2, 0.0f);
}

STDMETHODIMP CAudioControlCommand::SetBlock7Gains(FLOAT gain1, FLOAT gain2, FLOAT gain3)
{
    return Guarded([&] {
        SubBlockBuilder block(Id::Block7);
        block.Words(FloatToQ15(gain1), FloatToQ15(gain2));
        if (audioHal_ || AtLeast(Since::ThreeGains))
            block.Words(FloatToQ15(gain3), 0);
        Write(Id::Block7, block.Done());
    });
}

STDMETHODIMP CAudioControlCommand::SetBlock35Gains(USHORT gain1, USHORT gain2)
{
    return Guarded([&] { Write(Id::Block35, SubBlockBuilder(Id::Block35).Words(gain1, gain2).Done()); });
}

STDMETHODIMP CAudioControlCommand::SetBlock35Gains(FLOAT gain1, FLOAT gain2)
{
    return SetBlock35Gains(FloatToQ15(gain1), FloatToQ15(gain2));
}

STDMETHODIMP CAudioControlCommand::SetBlock5Gains(FLOAT gain1, FLOAT gain2, FLOAT gain3, FLOAT gain4, FLOAT gain5,
                                                  FLOAT gain6)
{
    return Guarded([&] {
        SubBlockBuilder block(Id::Block5);
        block.Words(FloatToQ15(gain1), FloatToQ15(gain2), FloatToQ15(gain3), FloatToQ15(gain4));
        if (audioHal_ || AtLeast(Since::FiveGains))
            block.Words(FloatToQ15(gain5), FloatToQ15(gain6));
        Write(Id::Block5, block.Done());
    });
}

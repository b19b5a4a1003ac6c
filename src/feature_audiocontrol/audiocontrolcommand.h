// The audio control command: a list of sub-blocks that a caller fills through setters and hands back for execution.
// How a setter lays out its sub-block depends on the audio command server's version and on whether it is "AudioHal".
#pragma once

#include "feature_audioprotocol/audioprotocol.h"
#include "qe_common/feature.h"

#include <qe_audiovisual.h>

// 1.0 becomes 0x3FFF, -1.0 0xC001, 2.0 0x7FFF; the result keeps 16 bits.
std::uint16_t FloatToQ15(float value) noexcept;

class CAudioControlCommand
    : public CComCoClass<
          Duals<IAudioControlCommand, IAudioControlCommand2, IAudioControlCommand3, IAudioControlCommand4,
                IAudioControlCommand5, IAudioControlCommand6, IAudioControlCommand7, IAudioControlCommand8>,
          CDiagnosticLogClientLite> {
public:
    // Told once, right after creation.
    void SetVersion(LONG major, LONG minor) noexcept;
    void SetAudioHal(bool audioHal) noexcept { audioHal_ = audioHal; }

    // The command request's payload.
    std::span<const std::uint8_t> Payload() const noexcept { return buffer_.Payload(); }

    // Forms 1, 4, 7 and 8
    STDMETHODIMP SetBlock2Or3(LONG selector, BYTE byteA, BYTE byteB, USHORT wordC, USHORT wordD, USHORT wordE,
                              LONG fieldG, LONG fieldH, LONG fieldI) override;
    STDMETHODIMP SetBlock2Or3(LONG selector, BYTE byteA, BYTE byteB, USHORT wordC, USHORT wordD, USHORT wordE,
                              USHORT wordF, LONG fieldG, LONG fieldH, LONG fieldI, FLOAT gain) override;
    STDMETHODIMP SetBlock2Or3(LONG selector, BYTE byteA, BYTE byteB, USHORT wordC, USHORT wordD, USHORT wordE,
                              USHORT wordF, LONG fieldG, LONG fieldH, LONG fieldI, FLOAT gain, USHORT wordJ) override;
    STDMETHODIMP SetBlock2Or3(LONG selector, BYTE byteA, BYTE byteB, USHORT wordC, USHORT wordD, USHORT wordE,
                              USHORT wordF, LONG fieldG, LONG fieldH, LONG fieldI, FLOAT gain, USHORT wordJ,
                              BYTE bitK) override;

    // The short form, forms 5 and 8
    STDMETHODIMP SetBlock0Or121(USHORT wordA, USHORT wordB, LONG fieldD) override;
    STDMETHODIMP SetBlock0Or121(LONG selector, USHORT wordA, USHORT wordB, USHORT wordC, LONG fieldD,
                                LONG fieldE) override;
    STDMETHODIMP SetBlock0Or121(LONG selector, USHORT wordA, USHORT wordB, USHORT wordC, LONG fieldD, LONG fieldE,
                                LONG fieldF) override;

    STDMETHODIMP SetBlock8Value(USHORT value) override;
    STDMETHODIMP SetBlock4Mask(USHORT mask) override;
    STDMETHODIMP SetBlock1Mask(USHORT mask) override;
    STDMETHODIMP SetBlock6Gains(USHORT gain1, USHORT gain2, USHORT gain3, USHORT gain4) override;
    STDMETHODIMP SetBlock6Gains(FLOAT gain1, FLOAT gain2, FLOAT gain3, FLOAT gain4) override;
    STDMETHODIMP SetBlock7Gains(USHORT gain1, USHORT gain2) override;
    STDMETHODIMP SetBlock7Gains(FLOAT gain1, FLOAT gain2) override;
    STDMETHODIMP SetBlock7Gains(FLOAT gain1, FLOAT gain2, FLOAT gain3) override;
    STDMETHODIMP SetBlock35Gains(USHORT gain1, USHORT gain2) override;
    STDMETHODIMP SetBlock35Gains(FLOAT gain1, FLOAT gain2) override;
    STDMETHODIMP SetBlock9Masks(USHORT mask1, USHORT mask2, USHORT mask3, USHORT mask4, USHORT mask5) override;
    STDMETHODIMP SetBlock59Value(USHORT value) override;
    STDMETHODIMP SetBlock5Gains(FLOAT gain1, FLOAT gain2, FLOAT gain3, FLOAT gain4, FLOAT gain5, FLOAT gain6) override;

private:
    // All arguments of the longest form of SetBlock2Or3; the shorter forms leave the rest 0.
    struct Block2Or3 {
        int form;
        LONG selector;
        BYTE a, b;
        USHORT c, d, e, f;
        LONG g, h, i;
        FLOAT gain;
        USHORT j;
        BYTE k;
    };
    void WriteBlock2Or3(const Block2Or3& x);
    std::uint16_t PackedWord(const Block2Or3& x) const noexcept;

    void WriteBlock0Or121(int form, LONG selector, USHORT a, USHORT b, USHORT c, LONG d, LONG e, LONG f);

    // How a setter treats a sub-block that the list already holds.
    enum class Merge {
        Overwrite, // the new layout replaces the old; a sub-block of another size is replaced at its place
        KeepTail,  // the same, but a longer stored sub-block keeps the bytes past the new layout
        OrFirst,   // the first word is ORed in, and a zero clears it
        OrAll,     // each word is ORed in
    };
    void Write(std::uint16_t lookupId, const Bytes& subBlock, Merge merge = Merge::Overwrite);

    bool AtLeast(LONG version) const noexcept { return version_ >= version; }

    LONG version_ = 0; // major x 1000 + minor
    bool audioHal_ = false;
    AudioCommandBuffer buffer_;
};

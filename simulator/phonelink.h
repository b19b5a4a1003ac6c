// How the stand-in transport libraries reach the simulated phone: they query the connection for this interface.
#pragma once

#include <ole2.h>

#include <span>

namespace Sim {

inline constexpr IID kPhoneLinkIid{0x5D0F6C2E, 0x81B4, 0x4A7D, {0x9E, 0x33, 0x27, 0xC4, 0x0B, 0x6A, 0xF1, 0x58}};

struct IPhoneLink : IUnknown {
    struct Delivery {
        std::span<const BYTE> frame; // valid until the next call
        ULONG claimedLength;
    };

    // Announces each call of the transport, and gives the result that it must fail with, or S_OK.
    virtual HRESULT Enter(const char* function) = 0;

    virtual void Register(const char* library, const wchar_t* clientName) = 0;
    virtual void Unregister() = 0;
    virtual void Complain(const char* problem) = 0;

    virtual BYTE ObjectId() = 0;
    virtual BYTE NewTransactionId() = 0;
    virtual void Send(std::span<const BYTE> frame, ULONG timeoutMs) = 0;
    virtual HRESULT Receive(ULONG timeoutMs, Delivery& delivery) = 0;
    virtual void DiscardWaitingFrames() = 0;
};

} // namespace Sim

// A scripted phone: it checks each request against the bytes that it was told to expect, and answers as told.
#pragma once

#include "hex.h"
#include "phonelink.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Sim {

// What the transport returns when the phone stays silent. Nobody waits for it.
inline constexpr HRESULT kTimedOut = static_cast<HRESULT>(0x800705B4);

// One request and the frames that answer it.
struct Turn {
    // The request is "resource, message id | payload" and a reply "message id | payload"; the phone checks and
    // writes the rest of the header. Without a reply it stays silent.
    template <class... Replies>
    Turn(std::string_view requestText, const Replies&... replyTexts)
        : request(FromHex(requestText)), replies{FromHex(replyTexts)...}
    {}

    Bytes request;
    std::vector<Bytes> replies;
};

using Dialogue = std::vector<Turn>;

class Phone {
public:
    static constexpr BYTE kObjectId = 0x5A;

    struct Stream {
        std::string library;
        std::wstring clientName;
        bool operator==(const Stream&) const = default;
    };

    void Expect(const Dialogue& dialogue) { script_.insert(script_.end(), dialogue.begin(), dialogue.end()); }

    // Everything that went against the script since the last call, requests that never came included; empty if nothing
    // did. The phone then starts afresh.
    std::string Verify();

    // The frame that answers `request` with `reply` ("message id | payload").
    static Bytes ReplyFrame(std::span<const BYTE> request, std::span<const BYTE> reply);

    // Misbehaviour: changes each whole reply frame before it is delivered, and the length that the transport claims.
    std::function<void(Bytes& frame)> tamper;
    ULONG extraLength = 0;

    // Where set, answers in place of the script, with a whole frame (empty: silence) that stays valid until next time.
    std::function<std::span<const BYTE>(std::span<const BYTE> request)> responder;

    // Called with each request frame as it arrives, as a phone server would act on it.
    std::function<void(std::span<const BYTE> request)> onRequest;

    // What the phone has seen. With a responder, time-outs are not recorded.
    std::vector<Stream> registrations;
    int openStreams = 0;
    std::vector<ULONG> sendTimeouts;
    std::vector<ULONG> receiveTimeouts;

    // The transport's side
    void Complain(std::string_view problem) { (problems_ += problem) += '\n'; }
    BYTE NewTransactionId() { return ++transactionId_; }
    void Send(std::span<const BYTE> frame, ULONG timeoutMs);
    HRESULT Receive(ULONG timeoutMs, IPhoneLink::Delivery& delivery);
    void DiscardWaitingFrames() { waiting_.clear(); }

private:
    std::deque<Turn> script_;
    std::deque<Bytes> waiting_;
    Bytes delivered_;
    std::span<const BYTE> responded_;
    std::string problems_;
    BYTE transactionId_ = 0x20;
};

} // namespace Sim

#include "phone.h"

#include <algorithm>
#include <utility>

namespace Sim {

namespace {

// Written out here, apart from the DLL's own frame code, so that the two check each other.
Bytes MakeFrame(Bytes header, std::span<const BYTE> message)
{
    header.insert(header.end(), message.begin(), message.end());
    header[4] = static_cast<BYTE>((header.size() - 6) >> 8);
    header[5] = static_cast<BYTE>(header.size() - 6);
    return header;
}

std::string Show(std::span<const BYTE> bytes)
{
    constexpr std::size_t kShown = 200;
    return bytes.size() <= kShown ? ToHex(bytes)
                                  : ToHex(bytes.first(kShown)) + " ... (" + std::to_string(bytes.size()) + " bytes)";
}

} // namespace

Bytes Phone::ReplyFrame(std::span<const BYTE> request, std::span<const BYTE> reply)
{
    return MakeFrame({0x00, 0x10, 0x00, request[3], 0, 0, request[7], 0x00, request[8]}, reply);
}

void Phone::Send(std::span<const BYTE> frame, ULONG timeoutMs)
{
    if (onRequest)
        onRequest(frame);
    if (responder) {
        responded_ = responder(frame);
        return;
    }
    sendTimeouts.push_back(timeoutMs);
    if (script_.empty())
        return Complain("unexpected request " + Show(frame));

    const Turn turn = std::move(script_.front());
    script_.pop_front();
    const Bytes expected = MakeFrame({0x00, 0x00, 0x10, turn.request.at(0), 0, 0, 0x00, kObjectId, transactionId_},
                                     std::span(turn.request).subspan(1));
    if (!std::ranges::equal(frame, expected))
        return Complain("expected " + Show(expected) + "\n but got " + Show(frame));

    for (const Bytes& reply : turn.replies) {
        waiting_.push_back(ReplyFrame(frame, reply));
        if (tamper)
            tamper(waiting_.back());
    }
}

HRESULT Phone::Receive(ULONG timeoutMs, IPhoneLink::Delivery& delivery)
{
    if (responder) {
        delivery.frame = std::exchange(responded_, {});
        if (delivery.frame.empty())
            return kTimedOut;
    } else {
        receiveTimeouts.push_back(timeoutMs);
        if (waiting_.empty())
            return kTimedOut;
        delivered_ = std::move(waiting_.front());
        waiting_.pop_front();
        delivery.frame = delivered_;
    }
    delivery.claimedLength = static_cast<ULONG>(delivery.frame.size()) + extraLength;
    return S_OK;
}

std::string Phone::Verify()
{
    for (const Turn& turn : std::exchange(script_, {}))
        Complain("never got " + Show(turn.request));
    return std::exchange(problems_, {});
}

} // namespace Sim

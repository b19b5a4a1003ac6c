// One registered message stream on the host's connection to the phone.
#pragma once

#include "qe_common/communicationstream/message.h"
#include "qe_common/communicationstream/transport.h"

#include <array>

namespace Kvo::Communication {

// Serves one call at a time and blocks the calling thread. Its operations return kSuccess or a failure: their own
// failures are reported, while the transport's (a time-out among them) are passed on as they are.
class CStream {
public:
    enum Timeout : ULONG { ReceiveTimeout, SendTimeout };

    CStream(const CComPtr<IUnknown>& connection, const wchar_t* clientName, ULONG heapSize, IDLogInterface& logger);

    // Exactly one frame is received; one that does not answer the request is a failure.
    HRESULT SendAndWait(CMessageInterface& request, CMessageInterface& response) noexcept;

    // Stamps the message with a fresh transaction id and the stream's object id.
    HRESULT Send(CMessageInterface& message, ULONG* sendInfo) noexcept;
    HRESULT Wait(CMessageInterface& message) noexcept;

    // Discards the frames that wait in the transport.
    HRESULT ClearBuffer() noexcept;

    HRESULT SetTimeout(ULONG which, ULONG milliseconds) noexcept;
    HRESULT GetTimeout(ULONG which, ULONG* milliseconds) const noexcept;

private:
    // The stream's place in a transport library, given up on destruction even when the stream's construction fails.
    struct Registration {
        Registration() = default;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

        const TransportFunctions* transport = nullptr;
        ULONG handle = 0;
    };

    // What ties a reply to its request.
    struct Transaction {
        std::uint8_t resource = 0;
        std::uint8_t id = 0;
        bool operator==(const Transaction&) const = default;
    };

    void Register(CTransportDll& library, IUnknown* connection, const wchar_t* clientName);
    void EnableObjectIdFilter();

    IDLogInterface& logger_;
    CHbxDll hbx_;
    CCmnRxlDll cmnRxl_;
    CHeap receiveBuffer_;
    Registration link_;
    std::uint8_t ownObjectId_ = 0;
    std::array<ULONG, 2> timeoutsMs_{5000, 5000};
    Transaction lastSent_;
    Transaction lastReceived_;
};

} // namespace Kvo::Communication

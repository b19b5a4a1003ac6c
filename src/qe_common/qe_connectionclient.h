// A feature's hold on the host's connection to the phone, and its default stream on that connection.
#pragma once

#include "com/eventsink.h"
#include "com/lock.h"
#include "qe_common/communicationstream/kvocommunicationstream.h"
#include "qe_common/isetsubsystemaccessimpl.h"

#include <memory>
#include <string>

class CConnectionClientImpl {
public:
    // Created on first use, and again after the host has initialised the connection anew. It is shared so that such
    // an event cannot take it from under a running exchange.
    std::shared_ptr<Kvo::Communication::CStream> GetDefaultStream();

    // The default stream if there is one at the moment; none is made.
    std::shared_ptr<Kvo::Communication::CStream> ExistingDefaultStream() noexcept;

protected:
    // `typeName` is the feature's, such as "class CLedControl".
    CConnectionClientImpl(const char* typeName, const ISetSubsystemAccessImpl& host, IDLogInterface& logger);
    ~CConnectionClientImpl() = default;

    void ReleaseAllStreams() noexcept;

private:
    class CConnectionEvents final : public IDispEventSimpleImpl<_IConnectionEvents> {
    public:
        explicit CConnectionEvents(CConnectionClientImpl& client) noexcept : client_(client) {}

    private:
        void OnEvent(DISPID id) noexcept override;

        CConnectionClientImpl& client_;
    };

    std::shared_ptr<Kvo::Communication::CStream> InitDefaultStream();
    void DropDefaultStream() noexcept;
    CComPtr<IUnknown> GetConnectionObject();
    CComPtr<IUnknown> GetConnection();
    void OnConnectionInitialized() noexcept;

    const ISetSubsystemAccessImpl& host_;
    IDLogInterface& logger_;
    std::wstring clientName_;
    std::string initTrace_, initializedTrace_, releaseTrace_; // made early: two are needed where nothing may fail
    CConnectionEvents sink_{*this};
    CComPtr<IUnknown> connection_;
    SlimLock streamLock_; // events may arrive on another thread
    std::shared_ptr<Kvo::Communication::CStream> defaultStream_;
};

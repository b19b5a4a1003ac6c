#include "qe_common/qe_connectionclient.h"

using Kvo::Communication::CStream;

namespace {

constexpr ULONG kReceiveBufferSize = 1024;

std::string TraceName(const char* typeName, const char* method)
{
    return std::string("CConnectionClientImpl<") + typeName + ">::" + method;
}

} // namespace

CConnectionClientImpl::CConnectionClientImpl(const char* typeName, const ISetSubsystemAccessImpl& host,
                                             IDLogInterface& logger)
    : host_(host), logger_(logger), clientName_(Widen(typeName)), initTrace_(TraceName(typeName, "InitDefaultStream")),
      initializedTrace_(TraceName(typeName, "OnConnectionInitialized")),
      releaseTrace_(TraceName(typeName, "ReleaseAllStreams"))
{}

std::shared_ptr<CStream> CConnectionClientImpl::GetDefaultStream()
{
    if (auto stream = ExistingDefaultStream())
        return stream;
    return InitDefaultStream();
}

std::shared_ptr<CStream> CConnectionClientImpl::ExistingDefaultStream() noexcept
{
    const std::scoped_lock lock(streamLock_);
    return defaultStream_;
}

std::shared_ptr<CStream> CConnectionClientImpl::InitDefaultStream()
{
    const MethodTrace trace(initTrace_.c_str(), logger_);
    auto stream = std::make_shared<CStream>(GetConnection(), clientName_.c_str(), kReceiveBufferSize, logger_);
    const std::scoped_lock lock(streamLock_);
    return defaultStream_ = std::move(stream);
}

void CConnectionClientImpl::DropDefaultStream() noexcept
{
    std::shared_ptr<CStream> dropped; // unregisters after the lock is given back
    const std::scoped_lock lock(streamLock_);
    dropped.swap(defaultStream_);
}

CComPtr<IUnknown> CConnectionClientImpl::GetConnectionObject()
{
    if (!connection_) {
        const auto subsystem = GetSubsystem<IConnectionSubsystem>(host_.GetSubsystemAccess());
        // Set before the sink is advised, since the host may fire an event at once.
        connection_ = Fetch(subsystem, &IConnectionSubsystem::GetConnectionObject);
        if (const HRESULT hr = sink_.DispEventAdvise(connection_.Get()); FAILED(hr)) {
            connection_.Release();
            ThrowHr(hr);
        }
    }
    return connection_;
}

CComPtr<IUnknown> CConnectionClientImpl::GetConnection()
{
    const auto product = Query<IProductConnection>(GetConnectionObject());
    if (!product)
        throw Kvo::CQueryInterfaceException(PositionText(), &__uuidof(IProductConnection),
                                            ReportFrameworkError(logger_, FrameworkError::NoConnection));
    return Fetch(product, &IProductConnection::GetConnection);
}

void CConnectionClientImpl::OnConnectionInitialized() noexcept
{
    const MethodTrace trace(initializedTrace_.c_str(), logger_);
    DropDefaultStream();
    CatchAll(logger_, [&] { GetConnection(); }); // so that an unusable connection is reported when it appears
}

void CConnectionClientImpl::ReleaseAllStreams() noexcept
{
    const MethodTrace trace(releaseTrace_.c_str(), logger_);
    DropDefaultStream();
    sink_.DispEventUnadvise();
    connection_.Release();
}

void CConnectionClientImpl::CConnectionEvents::OnEvent(DISPID id) noexcept
{
    if (id == DISPID_CONNECTION_INITIALIZED)
        client_.OnConnectionInitialized();
}

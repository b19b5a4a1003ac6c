// The host's transport libraries, loaded at run time and bound by name, and the buffer that they receive into.
#pragma once

#include "qe_common/libraries.h"
#include "qe_common/logging.h"

#include <cstdint>
#include <span>

namespace Kvo::Communication {

// The exported functions that the stream calls.
struct TransportFunctions {
    HRESULT(WINAPI* RXLRegister)(IUnknown* connection, ULONG* handle, const wchar_t* clientName, ULONG mode);
    HRESULT(WINAPI* RXLUnregister)(ULONG handle);
    HRESULT(WINAPI* RXLSend)
    (ULONG handle, const BYTE* data, ULONG length, ULONG messageType, ULONG mode, ULONG timeoutMs, ULONG, ULONG, ULONG,
     ULONG* sendInfo);
    HRESULT(WINAPI* RXLReceive)
    (ULONG handle, BYTE** buffer, ULONG* bufferSize, ULONG* length, ULONG*, ULONG*, ULONG timeoutMs, ULONG, ULONG,
     ULONG);
    HRESULT(WINAPI* RXLClearBuffer)(ULONG handle);
    HRESULT(WINAPI* RXLGetObjectID)(ULONG handle, BYTE* objectId);
    HRESULT(WINAPI* RXLEnableObjectIDFilter)(ULONG handle, BYTE on);
    HRESULT(WINAPI* RXLReleaseObjectID)(ULONG handle);
    HRESULT(WINAPI* RXLGetUTID)(BYTE* transactionId);
};

class CTransportDll : public TransportFunctions {
public:
    // Loads and binds the library. A failure is reported.
    HRESULT Initialize() noexcept;

protected:
    explicit CTransportDll(IDLogInterface& logger) noexcept : TransportFunctions{}, logger_(logger) {}
    ~CTransportDll() = default;

    virtual HRESULT Load() = 0;

    // Whether the two functions that version 5 of the transport library added must be there.
    virtual bool NeedsVersion5Functions() const noexcept { return true; }

    HRESULT LoadFrom(const std::string& path);

    IDLogInterface& logger_;
    Library module_;

private:
    HRESULT Bind();
};

// cmn_rxl.dll, whose folder the registry gives.
class CCmnRxlDll final : public CTransportDll {
public:
    explicit CCmnRxlDll(IDLogInterface& logger) noexcept : CTransportDll(logger) {}

private:
    HRESULT Load() override;
    bool NeedsVersion5Functions() const noexcept override { return majorVersion_ >= 5; }

    unsigned majorVersion_ = 0;
};

// hbx.dll, the routing library, which lies beside this DLL. Where this DLL's folder cannot be told, it is not there.
class CHbxDll final : public CTransportDll {
public:
    explicit CHbxDll(IDLogInterface& logger) noexcept : CTransportDll(logger) {}

private:
    HRESULT Load() override { return LoadFrom(ModuleFolder() + "hbx.dll"); }
};

// The receive buffer. It is on the process heap because the transport may replace it there by a larger block.
class CHeap {
public:
    CHeap(ULONG size, IDLogInterface& logger);
    CHeap(const CHeap&) = delete;
    CHeap& operator=(const CHeap&) = delete;
    ~CHeap() { HeapFree(GetProcessHeap(), 0, buffer_); }

    std::span<std::uint8_t> Block() const noexcept { return {buffer_, buffer_ ? size_ : 0}; }
    void Clear() noexcept;

    BYTE** BufferAddress() noexcept { return &buffer_; }
    ULONG* SizeAddress() noexcept { return &size_; }

private:
    ULONG size_;
    BYTE* buffer_;
};

} // namespace Kvo::Communication

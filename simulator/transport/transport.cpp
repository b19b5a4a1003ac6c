// Stands in for both transport libraries. It checks how it is called and passes the frames to the simulated phone.

#include "com/lock.h"
#include "phonelink.h"

#include <algorithm>
#include <array>

using Sim::IPhoneLink;

namespace {

struct Stream {
    IPhoneLink* link = nullptr;
    bool filtered = false;
};

constexpr ULONG kFirstHandle = 0x100;

SlimLock streamsLock;
std::array<Stream, 256> streams;
DWORD lastHandleOfThread; // a TLS index: RXLGetUTID takes no handle, yet each phone counts its own transactions

// Runs `body` on the stream, unless the call has to fail.
template <class Body>
HRESULT WithStream(const char* function, ULONG handle, Body&& body)
{
    const ULONG index = handle - kFirstHandle;
    if (index >= streams.size() || !streams[index].link)
        return E_HANDLE;
    TlsSetValue(lastHandleOfThread, ULongToPtr(handle));
    const HRESULT hr = streams[index].link->Enter(function);
    return FAILED(hr) ? hr : body(streams[index], *streams[index].link);
}

HRESULT Require(bool condition, IPhoneLink& link, const char* problem)
{
    if (!condition)
        link.Complain(problem);
    return condition ? S_OK : E_INVALIDARG;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        lastHandleOfThread = TlsAlloc();
    else if (reason == DLL_PROCESS_DETACH)
        TlsFree(lastHandleOfThread);
    return TRUE;
}

STDAPI RXLRegister(IUnknown* connection, ULONG* handle, const wchar_t* clientName, ULONG mode)
{
    IPhoneLink* link = nullptr;
    HRESULT hr = connection->QueryInterface(Sim::kPhoneLinkIid, reinterpret_cast<void**>(&link));
    if (FAILED(hr))
        return hr;
    if (SUCCEEDED(hr = link->Enter("RXLRegister")) && SUCCEEDED(hr = Require(mode == 9, *link, "RXLRegister: not 9"))) {
        const std::scoped_lock lock(streamsLock);
        for (ULONG index = 0; index < streams.size(); ++index) {
            if (!streams[index].link) {
                streams[index] = {link, false};
                *handle = kFirstHandle + index;
                link->Register(QE_LIBRARY_NAME, clientName);
                return S_OK;
            }
        }
        hr = E_OUTOFMEMORY;
    }
    link->Release();
    return hr;
}

// Never made to fail: nobody could do anything about it.
STDAPI RXLUnregister(ULONG handle)
{
    const std::scoped_lock lock(streamsLock);
    Stream& stream = streams.at(handle - kFirstHandle);
    stream.link->Unregister();
    stream.link->Release();
    stream = {};
    return S_OK;
}

STDAPI RXLSend(ULONG handle, const BYTE* data, ULONG length, ULONG type, ULONG mode, ULONG timeoutMs, ULONG zero1,
               ULONG zero2, ULONG zero3, ULONG* sendInfo)
{
    return WithStream("RXLSend", handle, [&](Stream& stream, IPhoneLink& link) {
        const bool sound = stream.filtered && type == 3 && mode == 1 && (zero1 | zero2 | zero3) == 0 && sendInfo;
        if (sound) {
            *sendInfo = length;
            link.Send({data, length}, timeoutMs);
        }
        return Require(sound, link, "RXLSend: wrong arguments, or the object-id filter is off");
    });
}

STDAPI RXLReceive(ULONG handle, BYTE** buffer, ULONG* bufferSize, ULONG* length, ULONG* outA, ULONG* outB,
                  ULONG timeoutMs, ULONG zero1, ULONG zero2, ULONG zero3)
{
    return WithStream("RXLReceive", handle, [&](Stream&, IPhoneLink& link) {
        IPhoneLink::Delivery delivery{};
        HRESULT hr = Require(outA && outB && (zero1 | zero2 | zero3) == 0, link, "RXLReceive: wrong arguments");
        if (FAILED(hr) || FAILED(hr = link.Receive(timeoutMs, delivery)))
            return hr;

        if (delivery.frame.size() > *bufferSize) {
            void* larger = HeapAlloc(GetProcessHeap(), 0, delivery.frame.size());
            if (!larger)
                return E_OUTOFMEMORY;
            HeapFree(GetProcessHeap(), 0, *buffer);
            *buffer = static_cast<BYTE*>(larger);
            *bufferSize = static_cast<ULONG>(delivery.frame.size());
        }
        std::copy(delivery.frame.begin(), delivery.frame.end(), *buffer);
        *length = delivery.claimedLength;
        *outA = *outB = 0;
        return S_OK;
    });
}

STDAPI RXLClearBuffer(ULONG handle)
{
    return WithStream("RXLClearBuffer", handle, [](Stream&, IPhoneLink& link) {
        link.DiscardWaitingFrames();
        return S_OK;
    });
}

STDAPI RXLGetObjectID(ULONG handle, BYTE* objectId)
{
    return WithStream("RXLGetObjectID", handle, [&](Stream&, IPhoneLink& link) {
        *objectId = link.ObjectId();
        return S_OK;
    });
}

STDAPI RXLEnableObjectIDFilter(ULONG handle, BYTE on)
{
    return WithStream("RXLEnableObjectIDFilter", handle, [&](Stream& stream, IPhoneLink&) {
        stream.filtered = on == 1;
        return S_OK;
    });
}

STDAPI RXLReleaseObjectID(ULONG handle)
{
    return WithStream("RXLReleaseObjectID", handle, [](Stream&, IPhoneLink&) { return S_OK; });
}

STDAPI RXLGetUTID(BYTE* transactionId)
{
    return WithStream("RXLGetUTID", PtrToUlong(TlsGetValue(lastHandleOfThread)), [&](Stream&, IPhoneLink& link) {
        *transactionId = link.NewTransactionId();
        return S_OK;
    });
}

// Behind every name that must be exported but is never called.
STDAPI NeverCalled() { return E_NOTIMPL; }

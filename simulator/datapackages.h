// The stand-in host's data-package collection: packages in folders, each with a version and named items, and the
// configuration packages that tests and scripts put into it.
#pragma once

#include "qe_common/conversions.h"
#include "service.h"

#include <deque>
#include <optional>

namespace Sim {

// A configuration package of these records, closed by its CRC-32, which the last record's length covers.
Bytes DccPackage(const std::vector<std::pair<std::uint32_t, Bytes>>& records);

// The same bytes with their last 4 replaced by the CRC-32 of all before them.
Bytes Sealed(Bytes package);

// For the collection's interfaces, which are dual: nothing here is called through IDispatch.
template <class First, class... Others>
class DualService : public Service<First, Others...> {
public:
    using Service<First, Others...>::Service;

    STDMETHODIMP GetTypeInfoCount(UINT*) override { return NotThroughDispatch(); }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return NotThroughDispatch(); }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return NotThroughDispatch(); }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return NotThroughDispatch();
    }

private:
    HRESULT NotThroughDispatch()
    {
        this->state_.problems += "a data package was called through IDispatch\n";
        return E_NOTIMPL;
    }
};

// An item, and the stream of its content. The stream can be read and sought, nothing else.
class DataPackageItem final : public DualService<IDataPackageItem, IStream> {
public:
    DataPackageItem(HostState& state, std::wstring name, Bytes content)
        : DualService(state), name(std::move(name)), content(std::move(content))
    {}

    std::wstring name;
    Bytes content;
    std::uint64_t zeros = 0; // zero bytes after the content, which make the stream that much longer

    STDMETHODIMP GetName(BSTR* name) override;
    STDMETHODIMP GetContent(IStream** stream) override;

    STDMETHODIMP Read(void* data, ULONG size, ULONG* read) override;
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override;
    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return Refuse(); }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return Refuse(); }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return Refuse(); }
    STDMETHODIMP Commit(DWORD) override { return Refuse(); }
    STDMETHODIMP Revert() override { return Refuse(); }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return Refuse(); }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return Refuse(); }
    STDMETHODIMP Stat(STATSTG*, DWORD) override { return Refuse(); }
    STDMETHODIMP Clone(IStream**) override { return Refuse(); }

private:
    HRESULT Refuse()
    {
        state_.problems += "a package stream was asked for more than reading\n";
        return E_NOTIMPL;
    }

    std::uint64_t position_ = 0;
};

class DataPackage final : public DualService<IDataPackage, IDataPackageItems, IDataPackageProperties> {
public:
    static constexpr const wchar_t* kVersionKey = L"Description/Version";

    DataPackage(HostState& state, std::wstring folder, std::optional<std::wstring> version)
        : DualService(state), folder(std::move(folder)), version(std::move(version))
    {}

    DataPackage& Add(std::wstring name, Bytes content)
    {
        items.emplace_back(state_, std::move(name), std::move(content));
        return *this;
    }

    std::wstring folder;
    std::optional<std::wstring> version; // none: the property is missing
    std::deque<DataPackageItem> items;

    STDMETHODIMP GetItems(IDataPackageItems** items) override;
    STDMETHODIMP GetProperties(IDataPackageProperties** properties) override;
    STDMETHODIMP GetItemCount(LONG* count) override;
    STDMETHODIMP GetItem(LONG index, IDataPackageItem** item) override;
    STDMETHODIMP GetProperty(BSTR key, BSTR* value) override;
};

class DataPackages final : public DualService<IDataPackageCollection, IDataPackageList> {
public:
    using DualService::DualService;

    DataPackage& Add(std::wstring folder, std::optional<std::wstring> version)
    {
        return packages.emplace_back(state_, std::move(folder), std::move(version));
    }

    std::deque<DataPackage> packages;
    std::vector<std::wstring> folders; // that were asked for

    STDMETHODIMP GetPackages(BSTR folder, IDataPackageList** list) override;
    STDMETHODIMP GetPackage(LONG index, IDataPackage** package) override;
    STDMETHODIMP GetPackageCount(LONG* count) override;

private:
    std::vector<DataPackage*> selected_; // the packages of the folder last asked for
};

} // namespace Sim

#include "datapackages.h"

#include "com/combstr.h"

#include <algorithm>

namespace Sim {

namespace {

void AppendU32(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(LowByte(value >> shift));
}

// Bit by bit, as the package format defines it.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes)
{
    std::uint32_t crc = 0;
    for (const std::uint8_t byte : bytes) {
        crc ^= std::uint32_t{byte} << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000) != 0 ? crc << 1 ^ 0x04C11DB7 : crc << 1;
    }
    return crc;
}

} // namespace

Bytes DccPackage(const std::vector<std::pair<std::uint32_t, Bytes>>& records)
{
    Bytes package;
    for (std::size_t index = 0; index < records.size(); ++index) {
        const auto& [id, data] = records[index];
        const std::size_t crc = index + 1 == records.size() ? 4 : 0;
        AppendU32(package, id);
        AppendU32(package, static_cast<std::uint32_t>(8 + data.size() + crc));
        package.insert(package.end(), data.begin(), data.end());
    }
    package.resize(package.size() + 4);
    return Sealed(std::move(package));
}

Bytes Sealed(Bytes package)
{
    const std::size_t covered = package.size() - 4;
    package.resize(covered);
    AppendU32(package, Crc32(package));
    return package;
}

STDMETHODIMP DataPackageItem::GetName(BSTR* name)
{
    return Serve("GetName", [&] {
        *name = CComBSTR(this->name).Detach();
        return S_OK;
    });
}

STDMETHODIMP DataPackageItem::GetContent(IStream** stream)
{
    position_ = 0;
    return HandOut("GetContent", static_cast<IStream*>(this), stream);
}

STDMETHODIMP DataPackageItem::Read(void* data, ULONG size, ULONG* read)
{
    return Serve("Read", [&] {
        const std::uint64_t end = content.size() + zeros;
        const std::uint64_t at = std::min(position_, end);
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, end - at));
        const auto stored = at < content.size() ? std::min(count, content.size() - static_cast<std::size_t>(at)) : 0;
        auto* out = static_cast<BYTE*>(data);
        if (stored)
            std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(at), stored, out);
        std::fill(out + stored, out + count, BYTE{0});
        position_ += count;
        if (read)
            *read = static_cast<ULONG>(count);
        return count == size ? S_OK : S_FALSE;
    });
}

STDMETHODIMP DataPackageItem::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position)
{
    return Serve("Seek", [&] {
        const LONGLONG base = origin == STREAM_SEEK_SET   ? 0
                              : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(position_)
                                                          : static_cast<LONGLONG>(content.size() + zeros);
        if (base + move.QuadPart < 0)
            return STG_E_INVALIDFUNCTION;
        position_ = static_cast<std::uint64_t>(base + move.QuadPart);
        if (position)
            position->QuadPart = position_;
        return S_OK;
    });
}

STDMETHODIMP DataPackage::GetItems(IDataPackageItems** out)
{
    return HandOut("GetItems", static_cast<IDataPackageItems*>(this), out);
}

STDMETHODIMP DataPackage::GetProperties(IDataPackageProperties** out)
{
    return HandOut("GetProperties", static_cast<IDataPackageProperties*>(this), out);
}

STDMETHODIMP DataPackage::GetItemCount(LONG* count)
{
    return Serve("GetItemCount", [&] {
        *count = static_cast<LONG>(items.size());
        return S_OK;
    });
}

STDMETHODIMP DataPackage::GetItem(LONG index, IDataPackageItem** item)
{
    if (index < 1 || index > static_cast<LONG>(items.size())) {
        *item = nullptr;
        return E_INVALIDARG;
    }
    return HandOut("GetItem", &items[static_cast<std::size_t>(index - 1)], item);
}

STDMETHODIMP DataPackage::GetProperty(BSTR key, BSTR* value)
{
    return Serve("GetProperty", [&] {
        *value = ViewOf(key) == kVersionKey && version ? CComBSTR(*version).Detach() : nullptr;
        return S_OK;
    });
}

STDMETHODIMP DataPackages::GetPackages(BSTR folder, IDataPackageList** list)
{
    folders.emplace_back(ViewOf(folder));
    selected_.clear();
    for (DataPackage& package : packages)
        if (package.folder == folders.back())
            selected_.push_back(&package);
    return HandOut("GetPackages", static_cast<IDataPackageList*>(this), list);
}

STDMETHODIMP DataPackages::GetPackage(LONG index, IDataPackage** package)
{
    if (index < 1 || index > static_cast<LONG>(selected_.size())) {
        *package = nullptr;
        return E_INVALIDARG;
    }
    return HandOut("GetPackage", selected_[static_cast<std::size_t>(index - 1)], package);
}

STDMETHODIMP DataPackages::GetPackageCount(LONG* count)
{
    return Serve("GetPackageCount", [&] {
        *count = static_cast<LONG>(selected_.size());
        return S_OK;
    });
}

} // namespace Sim

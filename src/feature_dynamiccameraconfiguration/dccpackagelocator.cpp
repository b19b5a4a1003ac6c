#include "feature_dynamiccameraconfiguration/dccpackagelocator.h"

#include "com/combstr.h"
#include "qe_common/hostservices.h"

#include <errors/dynamiccameraconfiguration.h>

namespace {

constexpr const wchar_t* kVersionKey = L"Description/Version";

std::wstring ItemName(std::wstring_view name) { return std::wstring(name).append(kDccExtension); }

// Item names compare without regard to case, as the system's ANSI lower-casing sees it.
std::string Folded(std::wstring_view text)
{
    std::string folded = Narrow(text);
    CharLowerBuffA(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

// Calls a host method that takes `argument` and hands out an object.
template <class Object, class Owner, class Argument, class Result>
CComPtr<Result> FetchWith(const CComPtr<Object>& object, HRESULT (STDMETHODCALLTYPE Owner::*method)(Argument, Result**),
                          Argument argument, std::source_location where = std::source_location::current())
{
    CComPtr<Result> result;
    CheckHr((object.Get()->*method)(argument, result.Put()), where);
    if (!result)
        ThrowHr(E_POINTER, where);
    return result;
}

// Empty when the package holds no item of that name.
CComPtr<IDataPackageItem> FindItemByName(const CComPtr<IDataPackage>& package, std::wstring_view itemName)
{
    const std::string wanted = Folded(itemName);
    const auto items = Fetch(package, &IDataPackage::GetItems);
    LONG count = 0;
    CheckHr(items->GetItemCount(&count));
    for (LONG index = 1; index <= count; ++index) {
        const auto item = FetchWith(items, &IDataPackageItems::GetItem, index);
        CComBSTR name;
        CheckHr(item->GetName(name.Put()));
        if (Folded(name.View()) == wanted)
            return item;
    }
    return {};
}

} // namespace

bool CDccPackageLocator::FindPackage(std::wstring_view folder, std::wstring_view name)
{
    foundPackage_.Release();
    std::string bestVersion;

    const CComBSTR folderText(folder);
    const auto packages = FetchWith(collection_, &IDataPackageCollection::GetPackages, folderText.Get());
    LONG count = 0;
    CheckHr(packages->GetPackageCount(&count));
    for (LONG index = 1; index <= count; ++index) {
        const auto package = FetchWith(packages, &IDataPackageList::GetPackage, index);
        const auto properties = Fetch(package, &IDataPackage::GetProperties);
        CComBSTR versionText;
        CheckHr(properties->GetProperty(CComBSTR(kVersionKey).Get(), versionText.Put()));
        if (!FindItemByName(package, ItemName(name)))
            continue;
        // Byte by byte, so 1.9 is greater than 1.10.
        std::string version = Narrow(versionText.View());
        if (!foundPackage_ || version > bestVersion) {
            foundPackage_ = package;
            bestVersion = std::move(version);
        }
    }
    return static_cast<bool>(foundPackage_);
}

std::unique_ptr<CDccFilePackage> CDccPackageLocator::OpenPackage(std::wstring_view name) const
{
    const auto item = foundPackage_ ? FindItemByName(foundPackage_, ItemName(name)) : nullptr;
    if (!item)
        ThrowHr(DccError::NoPackage);
    const auto content = Fetch(item, &IDataPackageItem::GetContent);
    return std::make_unique<CDccFilePackage>(*content.Get());
}

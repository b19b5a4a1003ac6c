#include "feature_dynamiccameraconfiguration/dccpackagelocator.h"

#include "com/combstr.h"
#include "qe_common/hostservices.h"

#include <errors/dynamiccameraconfiguration.h>

namespace {

constexpr const wchar_t* kVersionKey = L"Description/Version";

std::wstring ItemName(std::wstring_view name) { return std::wstring(name).append(kDccExtension); }

// An item name as the search compares it: without regard to case. A name that the ANSI code page holds exactly
// compares as the system's ANSI lower-casing sees it. Where either of two names is not held exactly (a character
// beyond the code page became its default character, or a best-fit look-alike), the two compare on their own text,
// ordinal and case-blind, so that such a name finds only itself.
class ItemKey {
public:
    explicit ItemKey(std::wstring_view name) : text_(name), folded_(Narrow(name)), exact_(Widen(folded_) == name)
    {
        CharLowerBuffA(folded_.data(), static_cast<DWORD>(folded_.size()));
    }

    bool operator==(const ItemKey& other) const
    {
        if (exact_ && other.exact_)
            return folded_ == other.folded_;
        return CompareStringOrdinal(text_.data(), static_cast<int>(text_.size()), other.text_.data(),
                                    static_cast<int>(other.text_.size()), TRUE) == CSTR_EQUAL;
    }

private:
    std::wstring text_;
    std::string folded_;
    bool exact_;
};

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
    const ItemKey wanted(itemName);
    const auto items = Fetch(package, &IDataPackage::GetItems);
    LONG count = 0;
    CheckHr(items->GetItemCount(&count));
    for (LONG index = 1; index <= count; ++index) {
        const auto item = FetchWith(items, &IDataPackageItems::GetItem, index);
        CComBSTR name;
        CheckHr(item->GetName(name.Put()));
        if (ItemKey(name.View()) == wanted)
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

#include "com/collection.h"
#include "support/station.h"

namespace {

struct INumbers : IUnknown {
    virtual STDMETHODIMP get_Count(LONG* count) = 0;
    virtual STDMETHODIMP get_Item(LONG index, VARIANT* item) = 0;
    virtual STDMETHODIMP get__NewEnum(IUnknown** enumerator) = 0;
};

struct Numbers : CComCoClass<ICollectionOnSTLImpl<INumbers, LONG, VARIANT>> {
    using ICollectionOnSTLImpl::items_;
};

std::vector<LONG> Next(const CComPtr<IEnumVARIANT>& enumerator, ULONG count)
{
    std::vector<VARIANT> items(count);
    ULONG fetched = 0;
    const HRESULT hr = enumerator->Next(count, items.data(), &fetched);
    EXPECT_HR(hr, fetched == count ? S_OK : S_FALSE);
    std::vector<LONG> numbers;
    for (const VARIANT& item : std::span(items).first(fetched))
        numbers.push_back(item.vt == VT_I4 ? item.lVal : -1);
    return numbers;
}

TEST(Collection, EnumeratorsFollowTheListAndKeepItAlive)
{
    auto numbers = CComObject<Numbers>::CreateInstance();
    numbers->items_ = {1, 2, 3};
    CComPtr<IUnknown> unknown;
    ASSERT_OK(numbers->get__NewEnum(unknown.Put()));
    auto enumerator = Query<IEnumVARIANT>(std::exchange(unknown, nullptr));
    EXPECT_THAT(Next(enumerator, 2), ElementsAre(1, 2));

    numbers->items_.resize(1000, 4);
    CComPtr<IEnumVARIANT> clone;
    ASSERT_OK(enumerator->Clone(clone.Put()));
    EXPECT_THAT(Next(clone, 2), ElementsAre(3, 4));

    numbers->items_ = {7};
    numbers.Release();
    EXPECT_THAT(Next(enumerator, 1), IsEmpty());
    EXPECT_OK(enumerator->Reset());
    EXPECT_THAT(Next(enumerator, 3), ElementsAre(7));
    EXPECT_HR(enumerator->Next(1, nullptr, nullptr), E_POINTER);

    enumerator.Release();
    clone.Release();
    EXPECT_OK(CComModule::CanUnloadNow());
}

} // namespace

#include "goodcall.h"

#include <algorithm>

Outs::~Outs()
{
    for (const BSTR text : texts_)
        if (text != Unset<OLECHAR>())
            SysFreeString(text);
    for (const auto& object : Objects())
        object->Release();
}

bool Outs::AllSet() const
{
    return std::ranges::count(longs_, kUnsetLong) + std::ranges::count(texts_, Unset<OLECHAR>()) +
               std::ranges::count(objects_, Unset<IUnknown>()) ==
           0;
}

std::vector<CComPtr<IUnknown>> Outs::Objects() const
{
    std::vector<CComPtr<IUnknown>> set;
    for (IUnknown* object : objects_)
        if (object && object != Unset<IUnknown>())
            set.emplace_back(object);
    return set;
}

std::vector<GoodCall>& GoodCalls()
{
    static std::vector<GoodCall> calls;
    return calls;
}

/*
 * Keeps light names in the order in which Add received them and gives out copies by position. A
 * caller walks from 0 to get_Count minus 1, as ReadRgbValues does.
 */
#include "feature_lightcontrol/lightcontrolnames.h"

#include "qe_common/exceptions.h"

#include <errors/lightcontrol.h>

STDMETHODIMP CLightControlNames::get_Count(LONG* count)
{
    return Guarded("CLightControlNames::get_Count", [&] {
        ThrowIfFalse(count, LightError::NullPointer);
        *count = static_cast<LONG>(names_.size());
    });
}

STDMETHODIMP CLightControlNames::get_Item(LONG index, BSTR* name)
{
    return Guarded("CLightControlNames::get_Item", [&] {
        ThrowIfFalse(name, LightError::NullPointer);
        // With three names, 0 to 2 are valid, while 3 and -1 are refused and leave *name
        // unwritten. The sign is tested before the cast to an unsigned type would lose it.
        if (index < 0 || static_cast<std::size_t>(index) >= names_.size())
            throw std::out_of_range("light name " + std::to_string(index) + " of " + std::to_string(names_.size()) +
                                    " names, which count from 0");
        *name = names_[static_cast<std::size_t>(index)].Copy();
    });
}

STDMETHODIMP CLightControlNames::Add(BSTR name)
{
    // A null name is kept as null; a name already listed is listed again.
    return Guarded("CLightControlNames::Add", [&] { names_.push_back(CComBSTR::CopyOf(name)); });
}

STDMETHODIMP CLightControlNames::Clear()
{
    return Guarded("CLightControlNames::Clear", [&] { names_.clear(); });
}

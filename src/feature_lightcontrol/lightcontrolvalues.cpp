/*
 * Implements the setting of one light and the collection of such settings for two interface
 * generations: the first gives a light a state, the second an intensity and perhaps a colour. The
 * collection has one list per generation, each a base class whose methods cast to
 * CLightControlValues; that class checks its generation, creates the item and marks it with the
 * same generation. A light must be added before it can be coloured, because SetRgbForLight
 * searches the intensity list. RefuseValue ends a method from within, while some getters return an
 * error code directly.
 */
#include "feature_lightcontrol/lightcontrolvalues.h"

#include "feature_lightcontrol/valuerefusal.h"
#include "qe_common/childobject.h"

#include <errors/lightcontrol.h>

namespace {

// The limit of one colour component; intensities have their own, kMaxIntensity.
constexpr LONG kMaxComponent = 255;

bool InRange(LONG value, LONG low, LONG high) noexcept { return value >= low && value <= high; }

} // namespace

// Values

void CLightControlValue::RequireGeneration(LightGeneration generation) const
{
    // A mismatch ends the calling method, so the code after a call can rely on the generation.
    if (generation_ != generation)
        RefuseValue(LightError::WrongGeneration);
}

STDMETHODIMP CLightControlValue::get_Name(BSTR* name)
{
    return Guarded("CLightControlValue::get_Name", [&] {
        ThrowIfFalse(name, LightError::NullPointer);
        if (!name_)
            return LightError::UnknownLight; // without error information, as every plain getter result
        *name = name_->Copy();
        return S_OK;
    });
}

STDMETHODIMP CLightControlValue::get_State(LONG* state)
{
    return Guarded("CLightControlValue::get_State", [&] {
        ThrowIfFalse(state, LightError::NullPointer);
        RequireGeneration(LightGeneration::States);
        // kNoState marks a value without a state. AddState refuses that number, so the items it
        // makes pass this test.
        if (state_ == kNoState)
            return LightError::BadState;
        *state = state_;
        return S_OK;
    });
}

STDMETHODIMP CLightControlValue::get_Intensity(LONG* intensity)
{
    return Guarded("CLightControlValue::get_Intensity", [&] {
        ThrowIfFalse(intensity, LightError::NullPointer);
        RequireGeneration(LightGeneration::Intensities);
        if (!InRange(intensity_, 0, kMaxIntensity))
            return LightError::BadIntensity;
        *intensity = intensity_;
        return S_OK;
    });
}

STDMETHODIMP CLightControlValue::SetRgb(LONG red, LONG green, LONG blue)
{
    return Guarded("CLightControlValue::SetRgb", [&] {
        // Stored without a check; the range is tested when a component is read. After SetRgb(300,
        // 0, 0) on an intensity value, the red getter returns BadIntensity and the other two give
        // 0.
        red_ = red;
        green_ = green;
        blue_ = blue;
        colourGiven_ = true;
    });
}

STDMETHODIMP CLightControlValue::get_RgbComponentsExist(LONG* exists)
{
    return Guarded("CLightControlValue::get_RgbComponentsExist", [&] {
        ThrowIfFalse(exists, LightError::NullPointer);
        RequireGeneration(LightGeneration::Intensities);
        *exists = colourGiven_ ? 1 : 0;
    });
}

HRESULT CLightControlValue::GetComponent(const char* method, LONG component, LONG* out) const noexcept
{
    return Guarded(method, [&] {
        ThrowIfFalse(out, LightError::NullPointer);
        // This comes before the generation check, so a value without a colour answers S_FALSE in
        // either generation. S_FALSE is a success code: a caller that tests only for failure does
        // not learn that nothing was written.
        if (!colourGiven_)
            return S_FALSE; // the caller's variable keeps its value
        RequireGeneration(LightGeneration::Intensities);
        if (!InRange(component, 0, kMaxComponent))
            return LightError::BadIntensity;
        *out = component;
        return S_OK;
    });
}

STDMETHODIMP CLightControlValue::get_RgbComponentRed(LONG* red)
{
    return GetComponent("CLightControlValue::get_RgbComponentRed", red_, red);
}

STDMETHODIMP CLightControlValue::get_RgbComponentGreen(LONG* green)
{
    return GetComponent("CLightControlValue::get_RgbComponentGreen", green_, green);
}

STDMETHODIMP CLightControlValue::get_RgbComponentBlue(LONG* blue)
{
    return GetComponent("CLightControlValue::get_RgbComponentBlue", blue_, blue);
}

// Collections

STDMETHODIMP StateValueList::Add(BSTR name, LONG state)
{
    // The cast is valid only while this list is the base of a CLightControlValues object; in an
    // object of another class it would be undefined.
    auto& owner = static_cast<CLightControlValues&>(*this);
    return owner.Guarded("CLightControlValues::Add", [&] { owner.AddState(name, state); });
}

STDMETHODIMP StateValueList::Clear()
{
    auto& owner = static_cast<CLightControlValues&>(*this);
    return owner.Guarded("CLightControlValues::Clear", [&] { owner.ClearAll(); });
}

STDMETHODIMP IntensityValueList::Add(BSTR name, LONG intensity)
{
    auto& owner = static_cast<CLightControlValues&>(*this);
    return owner.Guarded("CLightControlValues::Add", [&] { owner.AddIntensity(name, intensity); });
}

// The qualified call runs the body in StateValueList, which empties both lists and not just the
// one with intensities.
STDMETHODIMP IntensityValueList::Clear() { return static_cast<CLightControlValues&>(*this).StateValueList::Clear(); }

STDMETHODIMP IntensityValueList::SetRgbForLight(BSTR name, LONG red, LONG green, LONG blue)
{
    auto& owner = static_cast<CLightControlValues&>(*this);
    return owner.Guarded("CLightControlValues::SetRgbForLight", [&] { owner.ColourLight(name, red, green, blue); });
}

void CLightControlValues::RequireGeneration(LightGeneration generation) const
{
    if (generation_ != generation)
        RefuseValue(LightError::WrongGeneration);
}

void CLightControlValues::AddState(BSTR name, LONG state)
{
    RequireGeneration(LightGeneration::States);
    // Only kNoState is refused here; other numbers are stored as given.
    if (state == CLightControlValue::kNoState)
        RefuseValue(LightError::BadState);
    const auto value = NewLoggingChild<CLightControlValue>(*this, E_OUTOFMEMORY);
    value->SetName(name);
    value->SetState(state);
    // The item needs the generation of its collection, or its get_State would refuse the caller.
    value->SetInterfaceGeneration(LightGeneration::States);
    StateValueList::items_.emplace_back(value.Get());
}

void CLightControlValues::AddIntensity(BSTR name, LONG intensity)
{
    RequireGeneration(LightGeneration::Intensities);
    // Both ends are valid, so an intensity of 0 is accepted.
    if (!InRange(intensity, 0, CLightControlValue::kMaxIntensity))
        RefuseValue(LightError::BadIntensity);
    const auto value = NewLoggingChild<CLightControlValue>(*this, E_OUTOFMEMORY);
    value->SetName(name);
    value->SetIntensity(intensity);
    value->SetInterfaceGeneration(LightGeneration::Intensities);
    // Appended last, when the item is complete; a failure before this leaves the list unchanged.
    IntensityValueList::items_.emplace_back(value.Get());
}

void CLightControlValues::ClearAll() noexcept
{
    StateValueList::items_.clear();
    IntensityValueList::items_.clear();
}

void CLightControlValues::ColourLight(BSTR name, LONG red, LONG green, LONG blue)
{
    LONG count = 0;
    CheckHr(IntensityValueList::get_Count(&count));
    // The collection counts from 1. The search ends at the first match, so of two entries with the
    // same name only the earlier one gets the colour.
    for (LONG index = 1; index <= count; ++index) {
        CComPtr<ILightControlValue2> item;
        CheckHr(IntensityValueList::get_Item(index, item.Put()));
        CComBSTR itemName;
        CheckHr(item->get_Name(itemName.Put()));
        // Compares the texts exactly, unlike the locale's order in CLightControl's name tables, so
        // the name must be spelled as it was in Add.
        if (itemName.View() == ViewOf(name)) {
            CheckHr(item->SetRgb(red, green, blue));
            return;
        }
    }
    // Reached when no entry matched, which includes an empty list.
    RefuseValue(LightError::UnknownLight, {Narrow(ViewOf(name))});
}

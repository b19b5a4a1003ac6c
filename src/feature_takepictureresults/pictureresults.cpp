#include "feature_takepictureresults/pictureresults.h"

#include "feature_takepictureresults/plainvalue.h"

#include <errors/cameratests.h>

#include <algorithm>

HRESULT CopyPlainValue(LONG* out, LONG value) noexcept
{
    if (!out)
        return ReportAudioVisualError(NoLog(), CameraError::NullPointer);
    *out = value;
    return S_OK;
}

void CPictureResults::Reset() noexcept
{
    values_.fill(0);
    resultGroups_ = 0;
}

void CPictureResults::SetBasicResults(std::span<const LONG, kBasicCount> values) noexcept { Set(1, values, 2); }

void CPictureResults::SetExtraResults(std::span<const LONG, kExtraCount> values) noexcept
{
    Set(1 + kBasicCount, values, 1);
}

void CPictureResults::SetDetailedResults(std::span<const LONG, kDetailCount> values) noexcept
{
    Set(1 + kBasicCount + kExtraCount, values, 4);
}

void CPictureResults::Set(std::size_t first, std::span<const LONG> values, LONG group) noexcept
{
    std::ranges::copy(values, values_.begin() + static_cast<std::ptrdiff_t>(first - 1));
    resultGroups_ |= group;
}

HRESULT CPictureResults::Copy(LONG* out, std::size_t number) const noexcept
{
    return CopyPlainValue(out, values_[number - 1]);
}

STDMETHODIMP CPictureResults::get_ResultGroups(LONG* value) { return CopyPlainValue(value, resultGroups_); }

void CAutoFocusTestResults::SetResults(std::span<const LONG, 7> values) noexcept
{
    std::ranges::copy(values, values_.begin());
}

STDMETHODIMP CAutoFocusTestResults::get_TotalNumberOfPixels(LONG* value)
{
    return CopyOut("CAutoFocusTestResults::get_TotalNumberOfPixels", value, values_[0], CameraError::NullPointer);
}

STDMETHODIMP CAutoFocusTestResults::get_InfinityPositionVignetting(LONG* value)
{
    return CopyOut("CAutoFocusTestResults::get_InfinityPositionVignetting", value, values_[1],
                   CameraError::NullPointer);
}

STDMETHODIMP CAutoFocusTestResults::get_InfinityPositionAverageBrightnessLow(LONG* value)
{
    return CopyOut("CAutoFocusTestResults::get_InfinityPositionAverageBrightnessLow", value, values_[2],
                   CameraError::NullPointer);
}

STDMETHODIMP CAutoFocusTestResults::get_InfinityPositionAverageBrightnessHigh(LONG* value)
{
    return CopyOut("CAutoFocusTestResults::get_InfinityPositionAverageBrightnessHigh", value, values_[3],
                   CameraError::NullPointer);
}

STDMETHODIMP CAutoFocusTestResults::get_MacroPositionVignetting(LONG* value)
{
    return CopyOut("CAutoFocusTestResults::get_MacroPositionVignetting", value, values_[4], CameraError::NullPointer);
}

STDMETHODIMP CAutoFocusTestResults::get_MacroPositionAverageBrightnessLow(LONG* value)
{
    return CopyOut("CAutoFocusTestResults::get_MacroPositionAverageBrightnessLow", value, values_[5],
                   CameraError::NullPointer);
}

STDMETHODIMP CAutoFocusTestResults::get_MacroPositionAverageBrightnessHigh(LONG* value)
{
    return CopyOut("CAutoFocusTestResults::get_MacroPositionAverageBrightnessHigh", value, values_[6],
                   CameraError::NullPointer);
}

void CFlashWhiteBalanceResults::SetResults(LONG value1, LONG value2) noexcept
{
    value1_ = value1;
    value2_ = value2;
}

STDMETHODIMP CFlashWhiteBalanceResults::get_WhiteBalanceValue1(LONG* value) { return CopyPlainValue(value, value1_); }

STDMETHODIMP CFlashWhiteBalanceResults::get_WhiteBalanceValue2(LONG* value) { return CopyPlainValue(value, value2_); }

// The results that CameraTests hands out for a picture, an autofocus test and a flash white-balance test. The feature
// fills them through members that are on no interface; callers only read them.
#pragma once

#include "qe_common/feature.h"

#include <qe_audiovisual.h>

#include <array>
#include <span>

// 28 values, numbered from 1, in three groups. Each group's setter also sets the group's bit in ResultGroups.
class CPictureResults : public CComCoClass<Duals<IPictureResults>, CProductApiFeatureLite<CPictureResults>> {
public:
    static constexpr const char* kTypeName = "class CPictureResults";

    static constexpr std::size_t kBasicCount = 7;   // values 1 to 7, bit 2
    static constexpr std::size_t kExtraCount = 3;   // values 8 to 10, bit 1
    static constexpr std::size_t kDetailCount = 18; // values 11 to 28, bit 4

    void Reset() noexcept;
    void SetBasicResults(std::span<const LONG, kBasicCount> values) noexcept;
    void SetExtraResults(std::span<const LONG, kExtraCount> values) noexcept;
    void SetDetailedResults(std::span<const LONG, kDetailCount> values) noexcept;

    STDMETHODIMP get_Brightness(LONG* value) override { return Copy(value, 1); }
    STDMETHODIMP get_ColourDifference(LONG* value) override { return Copy(value, 2); }
    STDMETHODIMP get_LargeBlemishClusters(LONG* value) override { return Copy(value, 3); }
    STDMETHODIMP get_SizeOfLargestCluster(LONG* value) override { return Copy(value, 4); }
    STDMETHODIMP get_DeadPixels(LONG* value) override { return Copy(value, 5); }
    STDMETHODIMP get_MildDeadPixels(LONG* value) override { return Copy(value, 6); }
    STDMETHODIMP get_CornerDarkening(LONG* value) override { return Copy(value, 7); }
    STDMETHODIMP get_ExtraValue1(LONG* value) override { return Copy(value, 8); }
    STDMETHODIMP get_ExtraValue2(LONG* value) override { return Copy(value, 9); }
    STDMETHODIMP get_ExtraValue3(LONG* value) override { return Copy(value, 10); }
    STDMETHODIMP get_DetailValue1(LONG* value) override { return Copy(value, 11); }
    STDMETHODIMP get_DetailValue2(LONG* value) override { return Copy(value, 12); }
    STDMETHODIMP get_DetailValue3(LONG* value) override { return Copy(value, 13); }
    STDMETHODIMP get_DetailValue4(LONG* value) override { return Copy(value, 14); }
    STDMETHODIMP get_DetailValue5(LONG* value) override { return Copy(value, 15); }
    STDMETHODIMP get_DetailValue6(LONG* value) override { return Copy(value, 16); }
    STDMETHODIMP get_DetailValue7(LONG* value) override { return Copy(value, 17); }
    STDMETHODIMP get_DetailValue8(LONG* value) override { return Copy(value, 18); }
    STDMETHODIMP get_DetailValue9(LONG* value) override { return Copy(value, 19); }
    STDMETHODIMP get_DetailValue10(LONG* value) override { return Copy(value, 20); }
    STDMETHODIMP get_DetailValue11(LONG* value) override { return Copy(value, 21); }
    STDMETHODIMP get_DetailValue12(LONG* value) override { return Copy(value, 22); }
    STDMETHODIMP get_DetailValue13(LONG* value) override { return Copy(value, 23); }
    STDMETHODIMP get_DetailValue14(LONG* value) override { return Copy(value, 24); }
    STDMETHODIMP get_DetailValue15(LONG* value) override { return Copy(value, 25); }
    STDMETHODIMP get_DetailValue16(LONG* value) override { return Copy(value, 26); }
    STDMETHODIMP get_DetailValue17(LONG* value) override { return Copy(value, 27); }
    STDMETHODIMP get_DetailValue18(LONG* value) override { return Copy(value, 28); }
    STDMETHODIMP get_ResultGroups(LONG* value) override;

private:
    HRESULT Copy(LONG* out, std::size_t number) const noexcept;
    void Set(std::size_t first, std::span<const LONG> values, LONG group) noexcept;

    std::array<LONG, kBasicCount + kExtraCount + kDetailCount> values_{};
    LONG resultGroups_ = 0;
};

class CAutoFocusTestResults
    : public CComCoClass<Duals<IAutoFocusTestResults>, CProductApiFeatureLite<CAutoFocusTestResults>> {
public:
    static constexpr const char* kTypeName = "class CAutoFocusTestResults";

    // In the order of the getters.
    void SetResults(std::span<const LONG, 7> values) noexcept;

    STDMETHODIMP get_TotalNumberOfPixels(LONG* value) override;
    STDMETHODIMP get_InfinityPositionVignetting(LONG* value) override;
    STDMETHODIMP get_InfinityPositionAverageBrightnessLow(LONG* value) override;
    STDMETHODIMP get_InfinityPositionAverageBrightnessHigh(LONG* value) override;
    STDMETHODIMP get_MacroPositionVignetting(LONG* value) override;
    STDMETHODIMP get_MacroPositionAverageBrightnessLow(LONG* value) override;
    STDMETHODIMP get_MacroPositionAverageBrightnessHigh(LONG* value) override;

private:
    std::array<LONG, 7> values_{};
};

// Logs nothing and keeps no subsystem access.
class CFlashWhiteBalanceResults : public CComCoClass<Duals<IFlashWhiteBalanceResults>> {
public:
    void SetResults(LONG value1, LONG value2) noexcept;

    STDMETHODIMP get_WhiteBalanceValue1(LONG* value) override;
    STDMETHODIMP get_WhiteBalanceValue2(LONG* value) override;

private:
    LONG value1_ = 0;
    LONG value2_ = 0;
};

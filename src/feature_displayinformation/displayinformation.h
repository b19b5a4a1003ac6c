// DisplayInformation: reads the display's lookup-table information from the display panel server.
#pragma once

#include "com/combstr.h"
#include "qe_common/feature.h"

#include <qe_audiovisual.h>

#include <array>

class CDisplayInformation : public CComCoClass<Duals<IDisplayInformation>, IConnectionPointContainerImpl<>,
                                               CProductApiFeature<CDisplayInformation>> {
public:
    static constexpr const char* kTypeName = "class CDisplayInformation";

    STDMETHODIMP Read(IDisplayInfo** info) override;
};

// IDisplayInfo, and ISupportErrorInfo for it. A query for IDispatch fails, as callers have always seen it; the
// dispatch methods are reached through IDisplayInfo itself.
class DisplayInfoPart : public IDispatchImpl<IDisplayInfo>, public ISupportErrorInfo {
public:
    IUnknown* FindInterface(REFIID iid) noexcept
    {
        if (iid == IID_IUnknown || iid == __uuidof(IDisplayInfo))
            return static_cast<IDisplayInfo*>(this);
        return iid == IID_ISupportErrorInfo ? static_cast<ISupportErrorInfo*>(this) : nullptr;
    }

    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override
    {
        return iid == __uuidof(IDisplayInfo) ? S_OK : S_FALSE;
    }
};

// Eighteen byte values, a flag and a name, set once by their creator.
class CLutInformation : public CComCoClass<DisplayInfoPart, CDiagnosticLogClientLite> {
public:
    static constexpr std::size_t kValueCount = 18;
    using Values = std::array<LONG, kValueCount>; // Value1 first

    STDMETHODIMP get_Value1(LONG* value) override { return Value(1, value); }
    STDMETHODIMP get_Value2(LONG* value) override { return Value(2, value); }
    STDMETHODIMP get_Value3(LONG* value) override { return Value(3, value); }
    STDMETHODIMP get_Value4(LONG* value) override { return Value(4, value); }
    STDMETHODIMP get_Value5(LONG* value) override { return Value(5, value); }
    STDMETHODIMP get_Value6(LONG* value) override { return Value(6, value); }
    STDMETHODIMP get_Value7(LONG* value) override { return Value(7, value); }
    STDMETHODIMP get_Value8(LONG* value) override { return Value(8, value); }
    STDMETHODIMP get_Value9(LONG* value) override { return Value(9, value); }
    STDMETHODIMP get_Value10(LONG* value) override { return Value(10, value); }
    STDMETHODIMP get_Value11(LONG* value) override { return Value(11, value); }
    STDMETHODIMP get_Value12(LONG* value) override { return Value(12, value); }
    STDMETHODIMP get_Value13(LONG* value) override { return Value(13, value); }
    STDMETHODIMP get_Value14(LONG* value) override { return Value(14, value); }
    STDMETHODIMP get_Value15(LONG* value) override { return Value(15, value); }
    STDMETHODIMP get_Value16(LONG* value) override { return Value(16, value); }
    STDMETHODIMP get_Value17(LONG* value) override { return Value(17, value); }
    STDMETHODIMP get_Value18(LONG* value) override { return Value(18, value); }
    STDMETHODIMP get_Flag(VARIANT_BOOL* flag) override;
    STDMETHODIMP get_Name(BSTR* name) override;

    // A flag other than 0 is stored as true. A null name clears the name.
    void SetValues(const Values& values, LONG flag, const wchar_t* name);

private:
    HRESULT Value(std::size_t number, LONG* value) const noexcept;

    Values values_{};
    VARIANT_BOOL flag_ = VARIANT_FALSE;
    CComBSTR name_;
};

// A list of light names: the lights that the phone reports, or those whose calibration a caller asks for.
// Unlike the other light collections it counts from 0 and has no enumerator.
#pragma once

#include "com/combstr.h"
#include "com/dispatch.h"
#include "qe_common/logclient.h"

#include <qe_audiovisual.h>

#include <vector>

class CLightControlNames : public CComCoClass<Duals<ILightControlNames>, CDiagnosticLogClientLite> {
public:
    STDMETHODIMP get_Count(LONG* count) override;
    STDMETHODIMP get_Item(LONG index, BSTR* name) override;
    STDMETHODIMP Add(BSTR name) override;
    STDMETHODIMP Clear() override;

private:
    std::vector<CComBSTR> names_;
};

// CompositeVideoOut: the composite TV-out test picture, on the APE test server or the self-test server, and the HDMI
// test, always on the APE test server.
#pragma once

#include "qe_common/feature.h"

#include <qe_audiovisual.h>

class CCompositeVideoOut : public CComCoClass<Duals<ICompositeVideoOut, IHdmiVideoOut>,
                                              IConnectionPointContainerImpl<ICompositeVideoOutEvents>,
                                              CProductApiFeature<CCompositeVideoOut>> {
public:
    static constexpr const char* kTypeName = "class CCompositeVideoOut";

    STDMETHODIMP Start(LONG mode, LONG pattern, LONG flag) override;
    STDMETHODIMP Stop() override;

    // IHdmiVideoOut
    STDMETHODIMP ExecuteHdmiTest(LONG* result) override;

    enum ServerType : LONG { ApeTest = 1, SelfTest = 8 };

private:
    // Falls back to the APE test server whatever goes wrong.
    void ReadKvoApiConfiguration();

    void StartApeTestTv(LONG mode, LONG pattern, LONG flag);
    void StopApeTestTv();
    void StartSelfTestTv(LONG mode, LONG pattern, LONG flag);
    void StopSelfTestTv();

    LONG serverType_ = ApeTest;
};

// The module: its object map and its two exports. It does not register itself.

#include "com/module.h"
#include "feature_ledtests/ledtests.h"
#include "feature_lightcontrol/lightcontrol.h"
#include "ledcontrol/ledcontrol.h"

namespace {

CComClassFactory objectMap[] = {
    ObjectEntry<LedControl, CLedControl>(),
    ObjectEntry<LightControl, CLightControl>(),
    ObjectEntry<LedTests, CLedTests>(),
};

struct Cqe_audiovisual_implModule : CComModule {
    Cqe_audiovisual_implModule() noexcept : CComModule(LIBID_QeAudioVisualLib, objectMap) {}
};

Cqe_audiovisual_implModule theModule;

} // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return CComModule::GetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() { return CComModule::CanUnloadNow(); }

// The module: its object map and its two exports. It does not register itself.

#include "com/module.h"
#include "feature_audiocontrol/audiocontrol.h"
#include "feature_audioserver/audioserver.h"
#include "feature_dynamiccameraconfiguration/dynamiccameraconfiguration.h"
#include "ledcontrol/ledcontrol.h"

namespace {

CComClassFactory objectMap[] = {
    ObjectEntry<AudioServer, CAudioServer>(),
    ObjectEntry<LedControl, CLedControl>(),
    ObjectEntry<AudioControl, CAudioControl>(),
    ObjectEntry<DynamicCameraConfiguration, CDynamicCameraConfiguration>(),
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

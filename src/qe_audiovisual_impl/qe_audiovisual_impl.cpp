// The module: its object map and its two exports. It does not register itself.

#include "com/module.h"
#include "feature_audiocontrol/audiocontrol.h"
#include "feature_audioserver/audioserver.h"
#include "feature_cameratests/cameratests.h"
#include "feature_compositevideoout/compositevideoout.h"
#include "feature_displayinformation/displayinformation.h"
#include "feature_displaypatterns/displaypatterns.h"
#include "feature_dynamiccameraconfiguration/dynamiccameraconfiguration.h"
#include "feature_ledtests/ledtests.h"
#include "feature_lightcontrol/lightcontrol.h"
#include "feature_readdisplaysettings/readdisplaysettings.h"
#include "ledcontrol/ledcontrol.h"

namespace {

CComClassFactory objectMap[] = {
    ObjectEntry<DisplayPatterns, CDisplayPatterns>(),
    ObjectEntry<CameraTests, CCameraTests>(),
    ObjectEntry<AudioServer, CAudioServer>(),
    ObjectEntry<LedControl, CLedControl>(),
    ObjectEntry<ReadDisplaySettings, CReadDisplaySettings>(),
    ObjectEntry<CompositeVideoOut, CCompositeVideoOut>(),
    ObjectEntry<DisplayInformation, CDisplayInformation>(),
    ObjectEntry<LightControl, CLightControl>(),
    ObjectEntry<AudioControl, CAudioControl>(),
    ObjectEntry<DynamicCameraConfiguration, CDynamicCameraConfiguration>(),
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

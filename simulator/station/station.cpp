// qe_simulator.dll: the stand-in host and the simulated phone, for scripts.

#include "com/combstr.h"
#include "com/dispatch.h"
#include "qe_common/errorreporting.h"
#include "server.h"

#include <initguid.h>

#include <qe_simulator.h>

namespace {

class CStation : public CComCoClass<Duals<IStation>> {
public:
    STDMETHODIMP Create(BSTR className, BSTR interfaceName, IDispatch** feature) override
    {
        return Run([&] {
            CComPtr<IUnknown> object;
            const HRESULT hr = TheBench().server.Create(Sim::GuidOf(ViewOf(className)), &Host(), object);
            return FAILED(hr) ? hr : Query(object.Get(), interfaceName, feature);
        });
    }

    STDMETHODIMP Query(IUnknown* unknown, BSTR interfaceName, IDispatch** other) override
    {
        return Run([&] {
            return unknown
                       ? unknown->QueryInterface(Sim::GuidOf(ViewOf(interfaceName)), reinterpret_cast<void**>(other))
                       : E_POINTER;
        });
    }

    STDMETHODIMP Configure(BSTR path, BSTR value) override
    {
        return Run([&] {
            Host().product.configuration[std::wstring(ViewOf(path))] = ViewOf(value);
            return S_OK;
        });
    }

    STDMETHODIMP Expect(BSTR request, BSTR reply) override
    {
        return Run([&] {
            const std::string asked = Narrow(ViewOf(request));
            const std::string answer = Narrow(ViewOf(reply));
            Host().phone.Expect({answer.empty() ? Sim::Turn(asked) : Sim::Turn(asked, answer)});
            return S_OK;
        });
    }

    STDMETHODIMP Verify(BSTR* problems) override
    {
        return Run([&] {
            *problems = CComBSTR(Widen(Host().phone.Verify())).Detach();
            return S_OK;
        });
    }

    STDMETHODIMP AddDataPackage(BSTR version, BSTR itemName, BSTR recordData) override
    {
        return Run([&] {
            const Bytes package = Sim::DccPackage({{1, Sim::FromHex(Narrow(ViewOf(recordData)))}});
            Host()
                .framework.dataPackages.Add(Host().product.dataPackageFolder, std::wstring(ViewOf(version)))
                .Add(std::wstring(ViewOf(itemName)), package);
            return S_OK;
        });
    }

private:
    struct Bench {
        Sim::Server server;
        Sim::Host host;
        ModuleLock lock;
    };

    // Never destroyed: a script releases its objects in any order, and features need their host to the last.
    static Bench& TheBench()
    {
        static auto* bench = new Bench;
        return *bench;
    }

    static Sim::Host& Host() { return TheBench().host; }

    template <class Body>
    static HRESULT Run(Body&& body) noexcept
    try {
        return body();
    } catch (const std::exception& exception) {
        PublishErrorInfo(exception.what());
        return E_FAIL;
    }
};

CComClassFactory objectMap[] = {ObjectEntry<Station, CStation>()};
CComModule theModule(LIBID_QeSimulatorLib, objectMap);

} // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return CComModule::GetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() { return CComModule::CanUnloadNow(); }

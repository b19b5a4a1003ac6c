// The DLL as a COM server: its factories, and what all of its classes and interfaces have in common.

#include "com/eventsink.h"
#include "support/cases.h"
#include "support/typelibrary.h"

#include <olectl.h>

#include <set>

namespace {

TEST(Module, HandsOutOneFactoryForEachClass)
{
    const auto& server = TheServer();
    CComPtr<IClassFactory> first;
    CComPtr<IClassFactory> second;
    ASSERT_OK(server.GetClassObject(__uuidof(LedControl), IID_PPV_ARGS(first.Put())));
    ASSERT_OK(server.GetClassObject(__uuidof(LedControl), IID_PPV_ARGS(second.Put())));
    EXPECT_EQ(first.Get(), second.Get());

    CComPtr<IDispatch> none;
    EXPECT_HR(server.GetClassObject(IID_IDispatch, IID_PPV_ARGS(second.Put())), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_HR(server.GetClassObject(__uuidof(LedControl), IID_PPV_ARGS(none.Put())), E_NOINTERFACE);
    EXPECT_HR(server.GetClassObject(__uuidof(LedControl), IID_IClassFactory, nullptr), E_POINTER);
    EXPECT_HR(first->CreateInstance(first.Get(), IID_PPV_ARGS(none.Put())), CLASS_E_NOAGGREGATION);
    EXPECT_HR(first->CreateInstance(nullptr, IID_PPV_ARGS(second.Put())), E_NOINTERFACE);
    EXPECT_HR(first->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);

    first.Release();
    EXPECT_OK(server.CanUnloadNow());
}

TEST(Module, StaysLoadedWhileAnObjectOrALockIsHeld)
{
    Station station;
    auto feature = station.Create<LedControl, ILedControl>();
    EXPECT_HR(TheServer().CanUnloadNow(), S_FALSE);
    feature.Release();
    EXPECT_OK(TheServer().CanUnloadNow());

    for (const BOOL lock : {TRUE, FALSE}) {
        CComPtr<IClassFactory> factory;
        ASSERT_OK(TheServer().GetClassObject(__uuidof(LedControl), IID_PPV_ARGS(factory.Put())));
        factory->LockServer(lock);
        factory.Release();
        EXPECT_HR(TheServer().CanUnloadNow(), lock ? S_FALSE : S_OK);
    }
}

TEST(Module, EachFeatureIsOneObjectWithADispatchForEachDual)
{
    for (const auto& [className, clsid] : CoClasses()) {
        SCOPED_TRACE(className);
        Station station;
        CComPtr<IUnknown> feature;
        ASSERT_OK(TheServer().Create(clsid, &station, feature));
        const auto errors = Station::As<ISupportErrorInfo>(feature);
        EXPECT_HR(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
        EXPECT_EQ(Query<IUnknown>(Query<ISetSubsystemAccess>(feature)).Get(), feature.Get());
        EXPECT_EQ(station.log.Lines().at(0), "Constructing object class C" + className);

        for (const auto& [name, iid] : DualInterfaces()) {
            CComPtr<IDispatch> dual;
            const bool has = feature->QueryInterface(iid, reinterpret_cast<void**>(dual.Put())) == S_OK;
            EXPECT_HR(errors->InterfaceSupportsErrorInfo(iid), has ? S_OK : S_FALSE) << name;
            if (!has)
                continue;
            EXPECT_EQ(Query<IUnknown>(dual).Get(), feature.Get()) << name;
            EXPECT_EQ(Query<IDispatch>(feature).Get() == dual.Get(), name == 'I' + className) << name;

            CComPtr<ITypeInfo> type;
            CComBSTR typeName;
            ASSERT_OK(dual->GetTypeInfo(0, LOCALE_NEUTRAL, type.Put()));
            type->GetDocumentation(MEMBERID_NIL, typeName.Put(), nullptr, nullptr, nullptr);
            EXPECT_EQ(Narrow(typeName.View()), name);
        }
    }
}

// The IDL compiler checks none of this.
TEST(TypeLibrary, ScriptsCanCallEveryMethod)
{
    const std::set<VARTYPE> automation{VT_UI1, VT_I2,   VT_UI2,  VT_I4,      VT_UI4,     VT_R4,
                                       VT_R8,  VT_BOOL, VT_BSTR, VT_UNKNOWN, VT_VARIANT, VT_SAFEARRAY};
    for (const auto& [interfaceName, iid] : DualInterfaces()) {
        std::set<std::pair<DISPID, INVOKEKIND>> ids;
        std::set<std::string> names;
        for (const Method& method : MethodsOf(iid)) {
            SCOPED_TRACE(interfaceName + "::" + method.name);
            EXPECT_TRUE(ids.emplace(method.id, method.kind).second);
            EXPECT_TRUE(names.insert(method.name).second); // a shared DISPID shows as a shared name
            EXPECT_EQ(method.id == DISPID_VALUE, lstrcmpiA(method.name.c_str(), "get_Item") == 0);
            EXPECT_EQ(method.id == DISPID_NEWENUM, method.name == "get__NewEnum");
            for (const Parameter& parameter : method.parameters) {
                const bool out = parameter.flags & PARAMFLAG_FOUT;
                EXPECT_TRUE(automation.contains(parameter.type)) << parameter.type;
                EXPECT_EQ(parameter.byReference, out);
                EXPECT_EQ((parameter.flags & PARAMFLAG_FRETVAL) != 0, out && &parameter == &method.parameters.back());
            }
        }
    }
}

TEST(ConnectionPoint, HoldsSinksUntilTheyLeave)
{
    struct Sink final : IDispEventSimpleImpl<ILedControlEvents> {
        STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
        STDMETHODIMP_(ULONG) Release() override { return --references; }
        void OnEvent(DISPID) noexcept override {}
        ULONG references = 0;
    } sink;

    Station station;
    auto container = station.Create<LedControl, IConnectionPointContainer>();
    CComPtr<IConnectionPoint> point;
    CComPtr<IEnumConnectionPoints> points;
    EXPECT_HR(container->FindConnectionPoint(IID_IDispatch, point.Put()), CONNECT_E_NOCONNECTION);
    ASSERT_OK(container->EnumConnectionPoints(points.Put()));
    ASSERT_OK(points->Next(1, point.Put(), nullptr));
    EXPECT_HR(points->Skip(1), S_FALSE);
    EXPECT_EQ(Get(point, &IConnectionPoint::GetConnectionInterface), __uuidof(ILedControlEvents));

    DWORD cookie = 0;
    EXPECT_HR(point->Advise(station.Identity(), &cookie), CONNECT_E_CANNOTCONNECT);
    ASSERT_OK(sink.DispEventAdvise(container.Get()));
    ASSERT_OK(point->Advise(&sink, &cookie));
    sink.DispEventUnadvise();
    EXPECT_EQ(sink.references, 1u);
    EXPECT_HR(point->Unadvise(cookie + 1), CONNECT_E_NOCONNECTION);

    CComPtr<IEnumConnections> connections;
    CONNECTDATA found[2] = {};
    ULONG count = 0;
    ASSERT_OK(point->EnumConnections(connections.Put()));
    EXPECT_HR(connections->Next(2, found, &count), S_FALSE);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(found[0].dwCookie, cookie);
    found[0].pUnk->Release();

    connections.Release();
    points.Release();
    point.Release();
    container.Release();
    EXPECT_EQ(sink.references, 0u);
}

} // namespace

// A null pointer for each pointer argument of each method in the type library, on objects that the good calls make.

#include "goodcall.h"
#include "support/typelibrary.h"

#include <set>

namespace {

// These come to their out pointer only after they have turned to the phone.
const std::set<std::string> kLateCheckers{"GetAutoFocusTestResults"};

// These accept a null out pointer: it only spares them the object.
const std::set<std::string> kOptionalOuts{"GetPictureResults"};

// A good call that has been made, with all that came of it.
struct Scene {
    explicit Scene(const GoodCall& good) : group(good.name.substr(0, good.name.find('_')))
    {
        if (good.prepare)
            good.prepare(station);
        CComPtr<IUnknown> feature;
        TheServer().Create(good.clsid, &station, feature);
        station.phone.Expect(good.dialogue);
        Outs outs;
        EXPECT_OK(good.call(feature.Get(), outs)) << good.name;
        objects = outs.Objects();
        objects.push_back(feature);
    }

    CComPtr<IUnknown> Find(REFIID iid) const
    {
        CComPtr<IUnknown> found;
        for (const auto& object : objects)
            if (object->QueryInterface(iid, reinterpret_cast<void**>(found.Put())) == S_OK)
                break;
        return found;
    }

    std::string group;
    Station station;
    std::vector<CComPtr<IUnknown>> objects;
};

bool IsPointer(const Parameter& parameter)
{
    return parameter.byReference || parameter.type == VT_UNKNOWN || parameter.type == VT_BSTR ||
           parameter.type == VT_SAFEARRAY;
}

class NullPointers : public testing::Test {
protected:
    NullPointers()
    {
        for (const GoodCall& good : GoodCalls())
            scenes.emplace_back(good);
    }

    // Calls through the virtual table, with one argument null, `number` for each number and the rest valid.
    HRESULT Call(IUnknown& object, const Method& method, const Parameter& null, LONG number) const
    {
        const CComBSTR text(L"name");
        const UniqueHandle<SAFEARRAY*, &SafeArrayDestroy> array(SafeArrayCreateVector(VT_I4, 0, 1));
        std::vector<CComPtr<IUnknown>> objects;
        VARIANT out{}; // no method has more than one

        std::deque<VARIANT> values;
        std::vector<VARIANT*> arguments;
        std::vector<VARTYPE> types;
        for (const Parameter& parameter : method.parameters) {
            VARIANT& value = values.emplace_back();
            if (&parameter == &null) {
                value.byref = nullptr;
            } else if (parameter.byReference) {
                out.vt = parameter.type == VT_SAFEARRAY ? VT_ARRAY | VT_I4 : parameter.type;
                value.byref = &out.byref;
            } else if (parameter.type == VT_UNKNOWN) {
                value.punkVal = objects.emplace_back(AnyObject(parameter.iid)).Get();
            } else if (parameter.type == VT_BSTR) {
                value.bstrVal = text.Get();
            } else if (parameter.type == VT_SAFEARRAY) {
                value.parray = array.get();
            } else {
                value.lVal = number;
            }
            arguments.push_back(&value);
            types.push_back(IsPointer(parameter) ? VARTYPE{VT_UNKNOWN} : parameter.type);
        }

        VARIANT result{};
        EXPECT_OK(DispCallFunc(&object, method.vtableOffset, CC_STDCALL, VT_ERROR, static_cast<UINT>(types.size()),
                               types.data(), arguments.data(), &result));
        VariantClear(&out);
        return result.scode;
    }

    void TryEachPointer(Scene& scene, IUnknown& object, const Method& method) const
    {
        if (kOptionalOuts.contains(method.name))
            return;
        for (const Parameter& parameter : method.parameters) {
            if (!IsPointer(parameter))
                continue;
            SCOPED_TRACE(method.name + ", argument " + std::to_string(&parameter - method.parameters.data() + 1));
            scene.station.phone.receiveTimeouts.clear();
            Call(object, method, parameter, 1);
            const HRESULT hr = Call(object, method, parameter, 0);
            const bool turnedToPhone =
                !scene.station.phone.Verify().empty() | !scene.station.phone.receiveTimeouts.empty();

            EXPECT_TRUE(FAILED(hr) || parameter.type == VT_BSTR)
                << "a null text is empty, but nothing else may be null";
            EXPECT_TRUE(FAILED(hr) || !parameter.byReference);
            EXPECT_FALSE(parameter.byReference && turnedToPhone && !kLateCheckers.contains(method.name));
        }
    }

    std::deque<Scene> scenes;

private:
    CComPtr<IUnknown> AnyObject(REFIID iid) const
    {
        for (const Scene& scene : scenes)
            if (auto found = scene.Find(iid))
                return found;
        return nullptr;
    }
};

TEST_F(NullPointers, AreRefusedByEveryMethod)
{
    for (const auto& [name, iid] : DualInterfaces()) {
        const auto methods = MethodsOf(iid);
        std::set<std::string> groups; // each group has its own configuration, and so its own route
        for (Scene& scene : scenes) {
            const auto object = scene.Find(iid);
            if (!object || !groups.insert(scene.group).second)
                continue;
            SCOPED_TRACE(scene.group + ", " + name);
            for (const Method& method : methods)
                TryEachPointer(scene, *object, method);
        }
        EXPECT_THAT(groups, testing::Not(IsEmpty())) << "no good call makes an object with " << name;
    }
    scenes.clear();
    EXPECT_OK(TheServer().CanUnloadNow());
}

} // namespace

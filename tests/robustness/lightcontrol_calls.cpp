#include "goodcall.h"

namespace {

// The Light server has channel 1 "Red", the APE test server channel 2 "Aux".
const Dialogue kTables{
    {"3A 22 | 01 00", "23 | 00 01 15 0C 00*6 00 00 00 01"},
    {"3A 22 | 02 01 15 0C 00*6 00 00 00 01", "23 | 00 01 16 10 01 00 52 65 64 00*9"},
    {"58 66 | 01 00", "67 | 00 01 68 0C 00*6 00 00 00 02"},
    {"58 66 | 02 01 68 0C 00*6 00 00 00 02", "67 | 00 01 69 10 02 00 41 75 78 00*9"},
};

Dialogue WithTables(const Dialogue& rest)
{
    Dialogue dialogue = kTables;
    dialogue.insert(dialogue.end(), rest.begin(), rest.end());
    return dialogue;
}

// Both servers, and the target lights "Display" (on "Kyr") and "Back" (on "Sos").
void Prepare(Sim::Host& host)
{
    host.detection.hasApeTestServer = VARIANT_TRUE;
    const std::wstring light = L"/ProductConfiguration/LightControlConfiguration/Light[Name = '";
    for (const auto& [name, os, value] : {std::tuple{L"Display", L"Kyr", L"1"}, std::tuple{L"Back", L"Sos", L"20"}}) {
        const std::wstring named = light + name;
        host.product.configuration[named + L"']/OperatingSystem"] = os;
        host.product.configuration[named + L"'][OperatingSystem = '" + os + L"']/LightSupport"] = L"Target";
        const std::wstring target = named + L"'][OperatingSystem = '" + os + L"'][LightSupport = 'Target']/LightTarget";
        host.product.configuration[target + L"/Value"] = value;
        host.product.configuration[target + L"/TargetIndex"] = L"1";
    }
}

const AddGoodCalls<LightControl, ILightControl4> lights(
    "LightControl", Prepare,
    {
        {"SetLights",
         [](ILightControl4& it, Outs& out) -> HRESULT {
             ILightControlValues2** values = out.Object<ILightControlValues2>();
             TRY(it.CreateLightControlValues(values));
             for (const auto& [name, intensity] : {std::pair{L"Red", 10000}, std::pair{L"Display", 10000},
                                                   std::pair{L"Aux", 0}, std::pair{L"Back", 10000}})
                 TRY((*values)->Add(CComBSTR(name).Get(), intensity));
             TRY((*values)->SetRgbForLight(CComBSTR(L"Red").Get(), 1, 2, 3));
             TRY(it.SetLights(*values));
             return (*values)->get_Item(1, out.Object<ILightControlValue2>());
         },
         WithTables({
             {"58 46 | 20 01 00 00 00 00", "47 | 00 00"},
             {"3A 05 | 01 01 00 00 00 02 03 04 64 00 05 04 02 00", "06 | 00 00"},
             {"58 64 | 00*6 00 00 00 02 00 01 00 00", "65 | 00 00"},
             {"3A 20 | 00*6 00 00 00 01 01 02 00 02 12 04 27 10 19 08 01 02 03 00 00 00", "21 | 00 00"},
         })},
        {"SetStates",
         [](ILightControl4& it, Outs& out) -> HRESULT {
             const auto first = Query<ILightControl>(&it);
             ILightControlValues** values = out.Object<ILightControlValues>();
             TRY(first->CreateLightControlValues(values));
             TRY((*values)->Add(CComBSTR(L"Red").Get(), 2));
             TRY(first->SetLights(*values));
             return (*values)->get_Item(1, out.Object<ILightControlValue>());
         },
         WithTables({{"3A 20 | 00*6 00 00 00 01 00 01 00 00", "21 | 00 00"}})},
        {"WriteAmbientLightMode",
         GOOD(WriteAmbientLightMode(164)),
         {{"3A F0 | 12 00", "F0 | 13 02 00 00 00 00"}, {"3A 24 | 00 01 00*8 00 00 00 01 10 04 A4 00", "25 | 00 00"}}},
        {"ReadAmbientLightMode",
         GOOD(ReadAmbientLightMode(out.Long())),
         {{"3A F0 | 12 00", "F0 | 13 01 00 00 00 00"}, {"3A 01 | 00 00 00 00 40 00", "02 | 00 01 10 04 A5 00"}}},
        {"GetLightNames", GOOD(GetLightNames(out.Object<ILightControlNames>())), kTables},
        {"WriteRgbValues",
         [](ILightControl4& it, Outs& out) -> HRESULT {
             ILightControlRgbValues** values = out.Object<ILightControlRgbValues>();
             TRY(it.CreateLightControlRgbValues(values));
             TRY((*values)->Add(CComBSTR(L"Red").Get(), 700, 100, 550, 200, 450, 300));
             return it.WriteRgbValues(*values);
         },
         WithTables({{"3A 33 | 01 01 20 10 01 00 02 BC 00 64 02 26 00 C8 01 C2 01 2C", "34 | 00 00"}})},
        {"ReadRgbValues",
         [](ILightControl4& it, Outs& out) -> HRESULT {
             ILightControlNames** names = out.Object<ILightControlNames>();
             TRY(it.CreateLightControlNames(names));
             TRY((*names)->Add(CComBSTR(L"Red").Get()));
             ILightControlRgbValues** values = out.Object<ILightControlRgbValues>();
             TRY(it.ReadRgbValues(*names, values));
             return (*values)->get_Item(1, out.Object<ILightControlRgbValue>());
         },
         WithTables({{"3A 31 | 01 01 15 0C 00*6 00 00 00 01",
                      "32 | 00 01 20 10 01 00 02 BC 00 64 02 26 00 C8 01 C2 01 2C"}})},
    });

} // namespace

#include "goodcall.h"

namespace {

// Display patterns on a host whose configuration names `server`.
auto Configured(const wchar_t* server)
{
    return [=](Sim::Host& host) {
        host.product.configuration[L"/ProductConfiguration/DisplayPatternsConfiguration/ServerType"] = server;
    };
}

const AddGoodCalls<DisplayPatterns, IDisplayPatterns>
    apePatterns("DisplayPatternsApe", Configured(L"ApeTest"),
                {
                    {"ShowPattern", GOOD(ShowPattern(7)), {{"58 00 | 12 01 00 04 07 00", "01 | 00"}}},
                });

const AddGoodCalls<DisplayPatterns, IDisplayPatterns> panelPatterns(
    "DisplayPatternsPanel", Configured(L"Panel"),
    {
        {"ShowPattern", GOOD(ShowPattern(5)), {{"0E 8A | 03 01 00 00 00 01 00 04 05 64", "8B | 00"}}},
        {"Start", GOOD(Start()), {{"0E 8A | 01 01 00 00 00 00", "8B | 00"}}},
        {"Stop",
         [](auto& it, Outs&) -> HRESULT {
             TRY(it.put_TestType(2));
             return it.Stop();
         },
         {{"0E 8A | 02 01 00 00 00 00", "8B | 00"}}},
        {"ShowRectangleQuarters",
         [](auto& it, Outs&) -> HRESULT {
             TRY(it.put_TestType(2));
             return it.ShowRectangleQuarters(0, 0, 4, 2, 40);
         },
         {{"0E 8A | 03 01 00 00 00 04 01 0C 00 00 00 00 00 02 00 01 28 00 01 0C 00 02 00 00 00 02 00 01 28 21"
           "       01 0C 00 00 00 01 00 02 00 01 28 64 01 0C 00 02 00 01 00 02 00 01 28 42",
           "8B | 00"}}},
    });

const AddGoodCalls<DisplayPatterns, IDisplayPatterns>
    testPatterns("DisplayPatternsTest", Configured(L"Test"),
                 {
                     {"ShowPattern", GOOD(ShowPattern(1)), {{"40 00 | 12 01 00 04 01 00", "01 | 00"}}},
                     {"Start", GOOD(Start()), {{"40 00 | 0F 00", "01 | 00"}}},
                     {"ShowRectangleLevels",
                      [](auto& it, Outs&) -> HRESULT {
                          TRY(it.put_TestType(4));
                          return it.ShowRectangleLevels(1, 2, 3, 4, 5, 6);
                      },
                      {{"40 00 | 12 01 1E 0C 00 01 00 02 00 03 00 04 05 06", "01 | 00"}}},
                 });

const AddGoodCalls<DisplayPatterns, IDisplayPatterns> selfTestPatterns(
    "DisplayPatternsSelfTest", Configured(L"SelfTest"),
    {
        {"ShowPattern", GOOD(ShowPattern(7)), {{"35 0A | 00 00 00 00 00 01 04 04 00 07", "0B | 00 00"}}},
    });

const AddGoodCalls<ReadDisplaySettings, IReadDisplaySettings>
    settings("ReadDisplaySettings", {},
             {
                 {"Read",
                  GOOD(ReadDisplaySettings(out.Object<IDisplaySettings>())),
                  {{"58 4E | 4D 00", "4F | 00 01 F2 10 07 00 00 00 01 E0 00 00 03 20 00 00 00 10 FF FF FF FF"}}},
             });

const AddGoodCalls<DisplayInformation, IDisplayInformation> information(
    "DisplayInformation", {},
    {
        {"Read",
         GOOD(Read(out.Object<IDisplayInfo>())),
         {{"0E BA | 00 00",
           "BB | 00 20 00 00 00 03 03 04 AA BB 00 0C 01 02 03 04 05 06 07 08 09 0A 01 0A 11 12 13 14 15 16 17 01"}}},
    });

const AddGoodCalls<CompositeVideoOut, ICompositeVideoOut>
    apeTvOut("CompositeVideoOutApe", Configured(L"ApeTest"),
             {
                 {"Start", GOOD(Start(5, 3, 1)), {{"58 5E | 48 03 58 05 00 00", "5F | 00 00"}}},
                 {"Stop", GOOD(Stop()), {{"58 5E | 49 00 00 00 00 00", "5F | 00 00"}}},
             });

const AddGoodCalls<CompositeVideoOut, ICompositeVideoOut> selfTestTvOut(
    "CompositeVideoOutSelfTest", Configured(L"SelfTest"),
    {
        {"Start", GOOD(Start(7, 3, 0)), {{"35 0A | 01 00 00 00 00 01 05 08 02 01 01 00 00 00", "0B | 01 00"}}},
        {"Stop", GOOD(Stop()), {{"35 0A | 01 01 00 00 00 00", "0B | 01 00"}}},
    });

const AddGoodCalls<CompositeVideoOut, IHdmiVideoOut>
    hdmi("CompositeVideoOutHdmi", {},
         {
             {"ExecuteHdmiTest", GOOD(ExecuteHdmiTest(out.Long())), {{"58 5E | 6C 00 00 00 00 00", "5F | 44"}}},
         });

} // namespace

#include "goodcall.h"

namespace {

const AddGoodCalls<LedControl, ILedControl2>
    led("LedControl", {},
        {
            {"Light", GOOD(SetLedState(2, 0)), {{"3A 05 | 10 01 00 00 00 01 0C 04 02 00", "06 | 00 00"}}},
            {"ApeLight", GOOD(SetLedState(5, 0)), {{"58 46 | 20 01 00 00 00 00", "47 | 00 00"}}},
            {"Trigger", GOOD(SetLedStateWithTrigger(7, 0, 0, 0)), {{"3A 05 | 80 01 01 00 00 00", "06 | 00 00"}}},
            {"ReadLuminance", GOOD(ReadLuminance(out.Long())), {{"3A 08 | 00 00", "09 | 01 2C"}}},
            {"WriteAmbientMode", GOOD(WriteAmbientMode(163)), {{"3A 03 | 00 01 10 04 A3 00", "04 | 00 00"}}},
            {"ReadAmbientMode",
             GOOD(ReadAmbientMode(out.Long())),
             {{"3A 01 | 00 00 00 00 40 00", "02 | 00 01 10 04 A7 00"}}},
            {"StartDisco", GOOD(StartDiscoPattern()), {{"3A 11 | 01 01", "12 | 00 00"}}},
            {"StopDisco", GOOD(StopDiscoPattern()), {{"3A 11 | 01 02", "12 | 00 00"}}},
            {"SetDisco", GOOD(SetDiscoPattern(1, 2)), {{"3A 13 | 02 00 00 00 00 01", "14 | 00 00"}}},
        });

} // namespace

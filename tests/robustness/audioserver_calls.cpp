#include "goodcall.h"

namespace {

const char* const kLayerOk = "15 | 00 00 00 00 00";
const char* const kRead = "12 | 00 00 00 00 00 00 00 07";

const AddGoodCalls<AudioServer, IAudioServer> audioServer(
    "AudioServer", {},
    {
        {"RegisterIn", GOOD(AudioRegisterIn()), {{"0B 00 | 07 00", "01 | 2A"}}},
        {"RegisterOut", GOOD(AudioRegisterOut()), {{"0B 04 | 00 00", "05 | 00"}}},
        {"TestStart", GOOD(AudioTestStart(16, 1, 2)), {{"0B 1C | 10 00 00 01 00 02", "1D | 00"}}},
        {"TestStop", GOOD(AudioTestStop(16)), {{"0B 1F | 10 00", "20 | 00"}}},
        {"Route", GOOD(AudioTestStart(0x10003, 1, 2)), {{"58 05 | 48 02 00 01 00 02", "06 | 00"}}},
        {"SetGain",
         GOOD(SetAnalogInGainAbsValue(7)),
         {{"0B 14 | 00 00 00 00 00 01 03 08 01 00 00 07 00 00", kLayerOk}}},
        {"GetGain", GOOD(GetAnalogInGainAbsValue(out.Long())), {{"0B 11 | 00 01", kRead}}},
        {"GetToneFrequency", GOOD(GetToneFrequency(1, out.Long())), {{"0B 11 | 04 04", kRead}}},
        {"SetToneSwitch",
         GOOD(SetToneSwitch(2, 1)),
         {{"0B 14 | 00 04 00 00 00 03 03 08 06 00 00 01 00 00 03 08 07 00 03 E8 00 00 03 08 08 00 00 09 00 00",
           kLayerOk}}},
        {"GetAddress", GOOD(GetAccessoryModeAddress(out.Long())), {{"0B 5F | 06 01", "60 | 00 00 12 34"}}},
        {"SetAddress", GOOD(SetAccessoryModeAddress(0x12)), {{"0B 5D | 06 01 00 12 00 00", "5E | 00"}}},
        {"Dsp",
         GOOD(DspAudioExtToIhf(5, 6, 2, 3)),
         {{"F3 1B | 00 01 00 02 00 10 01 0A 00 05 00 11 00 06 98 00 00 00", "1C | 00 00"}}},
    });

} // namespace

#include "goodcall.h"

namespace {

const char* const kVersion = "F3 F0 | 12 00";
const char* const kLayerOk = "15 | 00 00";
const char* const kAlgorithm = "F3 0D | 00 01 00 01 00 00 40 00 00 00 00 00 00 00";

HRESULT Tune(IAudioControl13& it)
{
    SAFEARRAYBOUND bound{2, 0};
    const UniqueHandle<SAFEARRAY*, &SafeArrayDestroy> first(SafeArrayCreate(VT_I4, 1, &bound));
    const UniqueHandle<SAFEARRAY*, &SafeArrayDestroy> second(SafeArrayCreate(VT_I2, 1, &bound));
    return it.TuneMicEqFilterData48kHz(first.get(), second.get());
}

HRESULT Measure(IAudioControl13& it, Outs& out)
{
    IMicChannels** channels = out.Object<IMicChannels>();
    TRY(it.CreateMicChannels(channels));
    TRY((*channels)->Add(2));
    TRY((*channels)->Add(1));
    return it.MeasureMicChannelPowerLevels(*channels, 5, out.Object<IMicChannelPowerLevels>());
}

HRESULT Command(IAudioControl13& it, Outs& out)
{
    IAudioControlCommand8** command = out.Object<IAudioControlCommand8>();
    TRY(it.CreateAudioControlCommand(command));
    TRY((*command)->SetBlock2Or3(1, 1, 2, 3, 4, 5, 6, 1, 2, 3, 1.0f, 7, 1));
    TRY((*command)->SetBlock7Gains(1.0f, 2.0f, 3.0f));
    return it.ExecuteAudioControlCommand(*command);
}

HRESULT Tones(IAudioControl13& it, Outs& out)
{
    IMixerOutTones** tones = out.Object<IMixerOutTones>();
    TRY(it.CreateMixerOutTones(tones));
    TRY((*tones)->AddTone(4));
    return it.SelectMixerOutTones(*tones);
}

const char* const kPowerLevels = "00 01 99 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 00";

const AddGoodCalls<AudioControl, IAudioControl13> audio(
    "AudioControl", {},
    {
        {"RegisterIn", GOOD(RegisterInToAudioServer()), {{"0B 00 | 07 00", "01 | 2A"}}},
        {"RegisterOut", GOOD(RegisterOutFromAudioServer()), {{"0B 04 | 00 00", "05 | 00"}}},
        {"TestStart", GOOD(StartAudioTest(5, 1, 2)), {{"0B 1C | 05 00 00 01 00 02", "1D | 00"}}},
        {"TestStop", GOOD(StopAudioTest(5)), {{"0B 1F | 05 00", "20 | 00"}}},
        {"Route", GOOD(StartAudioTest(0x10003, 1, 2)), {{"58 05 | 48 02 00 01 00 02", "06 | 00"}}},
        {"Command",
         Command,
         {{kVersion, "F0 | 13 1B 08"},
          {"F3 1B | 00 02 00 03 00 14 01 02 00 04 00 05 00 06 57 00 3F FF 00 07 00 00 00 07 00 0C 3F FF 7F FF BF FE 00 00",
           "1C | 00 00"}}},
        {"StopCommand",
         GOOD(StopAudioControlCommand()),
         {{kVersion, "F0 | 13 06 00"},
          {"F3 1B | 00 03 00 08 00 08 00 00 00 00 00 04 00 08 00 00 00 00 00 01 00 08 00 00 00 00", "1C | 00 00"}}},
        {"StartTone",
         GOOD(StartToneGeneration(1000.0, 1, 0, 5)),
         {{"F3 00 | 00 E5 00 05 0F A0 00 00 00 00 00 00 00 00 FF 0A FF 00 00 0A"}}},
        {"ToneSettings",
         GOOD(SetAudioToneSettings(1, 1, 1000, 9)),
         {{"0B 14 | 00 04 00 00 00 03 03 08 03 00 00 01 00 00 03 08 04 00 03 E8 00 00 03 08 05 00 00 09 00 00",
           kLayerOk}}},
        {"Tones", Tones, {{"0B 14 | 00 05 00 00 00 01 03 08 05 00 00 04 00 00", kLayerOk}}},
        {"MixerLink",
         GOOD(SetMixerAudioLink(2, 4, 3, 5)),
         {{"0B 14 | 00 05 00 00 00 04 03 08 09 00 00 02 00 00 03 08 01 00 00 03 00 00 03 08 06 00 00 04 00 00 "
           "03 08 00 00 00 05 00 00",
           kLayerOk}}},
        {"Eanc", GOOD(EnableEanc(VARIANT_TRUE)), {{"0B 6B | 01 00", "6C | 01"}}},
        {"EancLevels",
         GOOD(ReadEancMicLevelDatas(out.Object<IEancMicLevelDatas>())),
         {{"0B 6F |", "70 | 00 00 00 05 FF FF FF FE"}}},
        {"Measure", Measure, {{"F3 0D | 00 E8 00 03 00 05", "0E | 00 E9 00 00 00 0A FF FF FF FE"}}},
        {"Tune",
         [](IAudioControl13& it, Outs&) { return Tune(it); },
         {{kAlgorithm, "0E |"},
          {"F3 5F | 00 00 00 01 00 01 00 4E 00 0E 00 00 00 01 00 00 00 00 00 00", "60 | 00 00 00 00"},
          {"F3 5F | 00 00 00 01 00 01 00 4E 00 0E 00 00 00 02 00 00 00 00 00 00", "60 | 00 00 FF FF"}}},
        {"ModemPowerLevels",
         GOOD(RunMicPowerLevelsTest(out.Object<IMicPowerLevelsTestResults>())),
         {{"40 61 | 01 00", std::string("62 | ") + "00 01 2D" + std::string(kPowerLevels).substr(8)}}},
    });

const AddGoodCalls<AudioControl, IAudioControl13>
    onApe("AudioControlOnApe",
          [](Sim::Host& host) {
              host.product.configuration[L"/ProductConfiguration/AudioControlConfiguration/MicPowerLevelTestServer"] =
                  L"APE";
              host.product.configuration[L"/ProductConfiguration/AudioControlConfiguration/QmxServer"] = L"AudioHal";
          },
          {
              {"ApePowerLevels",
               GOOD(RunMicPowerLevelsTest(out.Object<IMicPowerLevelsTestResults>())),
               {{"58 84 | 01 00", std::string("85 | ") + kPowerLevels}}},
              {"HalCommand",
               Command,
               {{kVersion, "F0 | 13 01 00"},
                {"F3 1B | 00 02 00 03 00 10 01 02 00 04 00 05 00 06 00 00 3F FF 00 07 00 0C 3F FF 7F FF BF FE 00 00",
                 "1C | 00 00"}}},
          });

} // namespace

// AudioControl: registration with the audio server, audio tests and routes, audio control commands, the tone
// generator, audio layer settings, noise cancellation and microphone measurements. The methods are split over files
// by capability: audiocontrol.cpp, audiocontrol_layer.cpp, audiocontrol_microphones.cpp.
#pragma once

#include "feature_audiocontrol/audiocontrolcommand.h"
#include "qe_common/feature.h"
#include "qe_productinformation_clientimpl/qe_productdetectionclient.h"

#include <qe_audiovisual.h>

#include <atomic>

class CAudioLayerRequest;

class CAudioControl
    : public CComCoClass<Duals<IAudioControl, IAudioControl2, IAudioControl3, IAudioControl4, IAudioControl5,
                               IAudioControl6, IAudioControl7, IAudioControl8, IAudioControl9, IAudioControl10,
                               IAudioControl11, IAudioControl12, IAudioControl13>,
                         IConnectionPointContainerImpl<IAudioControlEvents>, CProductApiFeature<CAudioControl>,
                         CProductDetectionClientImpl<CAudioControl>> {
public:
    static constexpr const char* kTypeName = "class CAudioControl";

    // Registration and tests
    STDMETHODIMP RegisterInToAudioServer() override;
    STDMETHODIMP RegisterOutFromAudioServer() override;
    STDMETHODIMP StartAudioTest(LONG testId, LONG firstArgument, LONG secondArgument) override;
    STDMETHODIMP StopAudioTest(LONG testId) override;

    // Commands: each version hands out and takes its own command interface.
    STDMETHODIMP CreateAudioControlCommand(IAudioControlCommand** command) override;
    STDMETHODIMP CreateAudioControlCommand(IAudioControlCommand5** command) override;
    STDMETHODIMP CreateAudioControlCommand(IAudioControlCommand6** command) override;
    STDMETHODIMP CreateAudioControlCommand(IAudioControlCommand7** command) override;
    STDMETHODIMP CreateAudioControlCommand(IAudioControlCommand8** command) override;
    STDMETHODIMP ExecuteAudioControlCommand(IAudioControlCommand* command) override;
    STDMETHODIMP ExecuteAudioControlCommand(IAudioControlCommand5* command) override;
    STDMETHODIMP ExecuteAudioControlCommand(IAudioControlCommand6* command) override;
    STDMETHODIMP ExecuteAudioControlCommand(IAudioControlCommand7* command) override;
    STDMETHODIMP ExecuteAudioControlCommand(IAudioControlCommand8* command) override;
    STDMETHODIMP StopAudioControlCommand() override;

    // The tone generator
    STDMETHODIMP StartToneGeneration(double frequency, BYTE flagA, BYTE flagB, LONG toneWord) override;
    STDMETHODIMP StopToneGeneration() override;

    // The audio layer
    STDMETHODIMP SetAudioToneSettings(LONG tone, LONG toneSwitch, LONG frequency, LONG volumeLevel) override;
    STDMETHODIMP SelectMixerOutTransmitter(LONG transmitter) override;
    STDMETHODIMP CreateMixerOutTones(IMixerOutTones** tones) override;
    STDMETHODIMP SelectMixerOutTones(IMixerOutTones* tones) override;
    STDMETHODIMP SetAnalogAbsoluteVolumeOut(LONG volume) override;
    STDMETHODIMP SetMixerAudioLink(LONG downLinkOutSelect, LONG item6Select, LONG upLinkInSelect,
                                   LONG item0Select) override;
    STDMETHODIMP SetAccessoryMode(LONG mode) override;

    // Microphones
    STDMETHODIMP EnableEanc(VARIANT_BOOL enable) override;
    STDMETHODIMP ReadEancMicLevelDatas(IEancMicLevelDatas** levels) override;
    STDMETHODIMP TuneMicEqFilterData48kHz(SAFEARRAY* firstFilter, SAFEARRAY* secondFilter) override;
    STDMETHODIMP CreateMicChannels(IMicChannels** channels) override;
    STDMETHODIMP MeasureMicChannelPowerLevels(IMicChannels* channels, LONG measureParameter,
                                              IMicChannelPowerLevels** levels) override;
    STDMETHODIMP RunMicPowerLevelsTest(IMicPowerLevelsTestResults** results) override;

private:
    void InitializeFeature() override { GetProductDetection(); }
    void ProductDetectionEvent2(const ProductDetectionEvent& event) override;

    void ReadKvoApiConfiguration();
    void ReadKvoApiMicPLConfiguration();
    HRESULT QueryAudioServerVersion();

    // One audio test start or stop, whose failure response is `failureId`.
    void RunAudioTest(std::uint8_t requestId, std::uint8_t failureId, const Bytes& payload);
    HRESULT SendAndWaitSosRoute(std::uint8_t operation, std::uint8_t route, LONG first, LONG second);

    // A new command for the server's version, which is queried first where it may have changed.
    ObjectPtr<CAudioControlCommand> NewCommand();
    void ExecuteCommand(const CAudioControlCommand& command);
    template <class I>
    HRESULT CreateCommandAs(I** command);
    template <class I>
    HRESULT ExecuteCommandAs(I* command);

    void SendToneGenerator(const Bytes& payload);

    // Builds a layer write with `add`, which adds its items, and sends it.
    template <class Add>
    HRESULT LayerWrite(const char* method, std::uint8_t block, Add&& add);
    HRESULT ExecuteAudioLayerRequest(const CAudioLayerRequest& request);

    HRESULT SwitchAlgSwitchForMicEqFilterTuning();
    void SendEqFilter(std::uint8_t filter, SAFEARRAY* coefficients);

    HRESULT RunMicPLTestApeTest(IMicPowerLevelsTestResults** results);
    HRESULT RunMicPLTestOruTest(IMicPowerLevelsTestResults** results);
    struct MicPowerLevelTest;
    HRESULT RunPowerLevelTest(const char* name, const MicPowerLevelTest& test, IMicPowerLevelsTestResults** results);

    std::atomic<bool> mustQueryServerVersion_ = true;
    LONG serverMajor_ = 0;
    LONG serverMinor_ = 0;
    std::uint8_t clientHandle_ = 0;
    std::uint8_t commandResource_ = Resource::AudioCommand;
    bool audioHal_ = false;
    bool micPowerLevelTestOnApe_ = false;
};

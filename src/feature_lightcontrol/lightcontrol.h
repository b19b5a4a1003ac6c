// LightControl: the phone's lights, through the Light server and the APE test server. Lights are named by the caller;
// the product configuration tells target lights from channel lights, and the servers' name tables give the channels.
#pragma once

#include "feature_lightcontrol/lightcontrolnames.h"
#include "feature_lightcontrol/lightcontrolrgbvalues.h"
#include "feature_lightcontrol/lightcontrolvalues.h"
#include "qe_common/feature.h"
#include "qe_common/qe_securitycheck_impl.h"
#include "qe_productinformation_clientimpl/qe_productdetectionclient.h"

#include <atomic>
#include <map>

class CLightControl
    : public CComCoClass<Duals<ILightControl, ILightControl2, ILightControl3, ILightControl4>,
                         IConnectionPointContainerImpl<ILightControlEvents>, CProductApiFeature<CLightControl>,
                         CSecurityCheckClientImpl<CLightControl>, CProductDetectionClientImpl<CLightControl>> {
public:
    static constexpr const char* kTypeName = "class CLightControl";

    // Channels are numbered 1 to 64. The low mask word holds 1 to 32, bit 0 for channel 1; the high one 33 to 64.
    static int LightNumberToMaskWord(LONG number) noexcept { return number >= 1 && number <= 32 ? 1 : 2; }
    static ULONG LightNumberToMask(LONG number) noexcept;
    static bool IsAmbientLightMode(LONG mode) noexcept { return mode >= 163 && mode <= 167; }

    // ILightControl
    STDMETHODIMP SetLights(ILightControlValues* values) override;
    STDMETHODIMP CreateLightControlValues(ILightControlValues** values) override;

    // ILightControl2, and the first methods of ILightControl3 and ILightControl4
    STDMETHODIMP SetLights(ILightControlValues2* values) override;
    STDMETHODIMP CreateLightControlValues(ILightControlValues2** values) override;

    // ILightControl3, and ILightControl4
    STDMETHODIMP WriteAmbientLightMode(LONG mode) override;
    STDMETHODIMP ReadAmbientLightMode(LONG* mode) override;

    // ILightControl4
    STDMETHODIMP CreateLightControlRgbValues(ILightControlRgbValues** values) override;
    STDMETHODIMP WriteRgbValues(ILightControlRgbValues* values) override;
    STDMETHODIMP ReadRgbValues(ILightControlNames* names, ILightControlRgbValues** values) override;
    STDMETHODIMP CreateLightControlNames(ILightControlNames** names) override;
    STDMETHODIMP GetLightNames(ILightControlNames** names) override;

private:
    // Light names, ordered as the system compares texts for the user's locale, case-sensitive.
    struct NameOrder {
        bool operator()(const CComBSTR& left, const CComBSTR& right) const noexcept;
    };
    using ChannelByName = std::map<CComBSTR, ULONG, NameOrder>;

    struct ChannelMasks {
        ULONG low = 0;
        ULONG high = 0;
    };

    // The channel sub-blocks of both servers: the last one that a server reports, and the one that asks for names.
    template <class Block>
    static ChannelMasks MasksOf(const Block& block)
    {
        return {block.GetChannelMaskLow(), block.GetChannelMaskHigh()};
    }
    template <class Block>
    static Block Selecting(ChannelMasks channels)
    {
        Block block;
        block.SetChannelMaskHigh(channels.high);
        block.SetChannelMaskLow(channels.low);
        return block;
    }

    // How a light is reached, from the product configuration.
    struct LightRoute {
        enum class Kind { Channel, TargetOnKyr, TargetOnSos };
        Kind kind = Kind::Channel;
        ULONG targetValue = 0;
        LONG targetIndex = 0;
    };

    // One light of a SetLights call. The first generation gives its state, the second its intensity and colour.
    struct Light {
        CComBSTR name;
        std::optional<LONG> state;
        LONG intensity = 0;
        bool colourGiven = false;
        LONG red = 0;
        LONG green = 0;
        LONG blue = 0;
    };

    // The lights that go out in one request: all of one kind and one state. A group keeps the intensity and colour
    // of the light that made it.
    struct TargetGroup {
        ULONG mask1 = 0; // the target values of the lights with a target index other than 2
        ULONG mask2 = 0; // those with target index 2
        LONG intensity = 0;
    };
    struct ChannelGroup {
        ChannelMasks channels;
        Light first;
    };
    // By state: on (1) goes out before off (2).
    using TargetGroups = std::map<LONG, TargetGroup>;
    using ChannelGroups = std::map<LONG, ChannelGroup>;

    // Server flags and tables
    void InitializeFeature() override;
    void ProductDetectionEvent2(const ProductDetectionEvent& event) override;
    void ReadLightConfiguration();
    void ReadLightServerTables();
    void ReadApeTestTables();
    ChannelMasks ReadLightServerChannels();
    void ReadLightServerNames(ChannelMasks channels);
    ChannelMasks ReadApeTestChannels();
    void ReadApeTestNames(ChannelMasks channels);
    static std::optional<ULONG> Find(const ChannelByName& table, BSTR name);
    ULONG LightServerChannelOf(BSTR name) const;

    // Per-light configuration
    LightRoute QueryLightTargetConfiguration(BSTR name) const;
    LightRoute ReadTarget(const ProductConfiguration& configuration, std::wstring_view name, const std::wstring& os,
                          const std::wstring& support) const;

    // Setting lights
    // Both generations: `Item` is the collection's value interface.
    template <class Item, class Values>
    void SetLightsOf(Values* values);
    static Light ReadLight(ILightControlValue& item);
    static Light ReadLight(ILightControlValue2& item);
    LONG StateOf(const Light& light, bool onOffOnly) const;
    void AddTargetLight(const LightRoute& route, LONG state, LONG intensity, TargetGroups& groups) const;
    void AddChannelLight(ULONG channel, LONG state, const Light& light, ChannelGroups& groups) const;
    void AddChannelLight(const Light& light, ChannelGroups& lightServerGroups, ChannelGroups& apeTestGroups);
    void SendApeTestLightCtrlRequest(ULONG mask1, ULONG mask2, LONG state);
    void SendControlRequest(ULONG target, LONG state, bool withIntensity, LONG intensity);
    void SendControlTriggerRequest(ULONG mask2, LONG state, LONG repeat1, LONG repeat2);
    void SendApeTestLightChannelRequest(ChannelMasks channels, LONG state);
    void SendChannelRequest(ChannelMasks channels, LONG state, bool withIntensity, const Light& first);

    // The ambient-light sensor
    virtual void QueryLightServerVersion();
    void WriteAmbientChannelLightMode(LONG mode);
    void WriteAmbientTargetLightMode(LONG mode);
    LONG ReadAmbientChannelLightMode();
    LONG ReadAmbientTargetLightMode();
    template <class Response>
    LONG SensorModeOf(Kvo::Communication::CMessageInterface& request, Response& response) const;

    static constexpr ULONG kReceiveTimeout = 5000;
    static const StatusTable kStatus; // of both servers

    // RGB calibration records, in messages built by hand
    static Operation CalibrationOperation(std::uint8_t requestId, std::uint8_t replyId) noexcept;

    // The exchange of typed messages: a failure status ends the method, reported with both messages.
    enum class Timeout { Set, Keep };
    template <class Request, class Response>
    void Ask(Request& request, Response& response, Timeout timeout = Timeout::Set)
    {
        Send(request, response, timeout);
        CheckStatus(response.GetStatus(), request, response);
    }
    void Send(Kvo::Communication::CMessageInterface& request, Kvo::Communication::CMessageInterface& response,
              Timeout timeout);
    void CheckStatus(std::uint8_t status, Kvo::Communication::CMessageInterface& request,
                     Kvo::Communication::CMessageInterface& response) const;

    // Set by the product detection, which may run on any thread.
    std::atomic<bool> mustReadConfiguration_ = true;
    std::atomic<bool> mustQueryServerVersion_ = true;
    std::atomic<bool> hasLightServer_ = false;
    std::atomic<bool> hasApeTestServer_ = false;

    bool useChannelApi_ = true; // the Light server is of version 2 or later
    ChannelMasks lightServerChannels_;
    ChannelMasks apeTestChannels_;
    ChannelByName lightServerChannelByName_;
    std::map<LONG, CComBSTR> lightServerNameByChannel_;
    ChannelByName apeTestChannelByName_;
};

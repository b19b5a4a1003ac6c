// The command's sub-block layouts, by server version and "AudioHal", as the audio command server receives them.

#include "support/cases.h"

#include <iomanip>
#include <sstream>

namespace {

struct Server {
    int major;
    int minor;
    const wchar_t* qmxServer = nullptr; // the configured command server
};

constexpr const wchar_t* kAudioHal = L"AudioHal";

using Fill = std::function<HRESULT(IAudioControlCommand8&)>;

struct Layout {
    std::string name;
    Server server;
    Fill fill;
    std::string payload; // of the command request
};

// Each interface of the command, for the forms that only older versions have.
template <class I>
CComPtr<I> As(IAudioControlCommand8& command)
{
    return Station::As<I>(CComPtr<IAudioControlCommand8>(&command));
}

std::string Hex2(int value)
{
    std::ostringstream text;
    text << std::hex << std::uppercase << std::setfill('0') << std::setw(2) << value;
    return text.str();
}

void RunLayouts(const std::vector<Layout>& layouts)
{
    for (const auto& [name, server, fill, payload] : layouts) {
        SCOPED_TRACE(name);
        Station station;
        if (server.qmxServer)
            station.product.configuration[L"/ProductConfiguration/AudioControlConfiguration/QmxServer"] =
                server.qmxServer;
        const auto feature = station.Create<AudioControl, IAudioControl13>();
        station.phone.Expect({{"F3 F0 | 12 00", "F0 | 13 " + Hex2(server.major) + " " + Hex2(server.minor)},
                              {"F3 1B | " + payload, "1C | 00 00"}});
        CComPtr<IAudioControlCommand8> command;
        ASSERT_OK(feature->CreateAudioControlCommand(command.Put()));
        EXPECT_OK(fill(*command));
        EXPECT_OK(feature->ExecuteAudioControlCommand(command.Get()));
    }
}

// a 11, b 22, c 3333, d 4444, e 5555, f 6666, G 1, H 2, I 3, gain 1.0 (3F FF), j 7777, k 1
HRESULT Form1(IAudioControlCommand8& it, LONG selector)
{
    return As<IAudioControlCommand>(it)->SetBlock2Or3(selector, 0x11, 0x22, 0x3333, 0x4444, 0x5555, 1, 2, 3);
}
HRESULT Form4(IAudioControlCommand8& it, LONG selector)
{
    return As<IAudioControlCommand4>(it)->SetBlock2Or3(selector, 0x11, 0x22, 0x3333, 0x4444, 0x5555, 0x6666, 1, 2, 3,
                                                       1.0f);
}
HRESULT Form7(IAudioControlCommand8& it, LONG selector)
{
    return As<IAudioControlCommand7>(it)->SetBlock2Or3(selector, 0x11, 0x22, 0x3333, 0x4444, 0x5555, 0x6666, 1, 2, 3,
                                                       1.0f, 0x7777);
}
HRESULT Form8(IAudioControlCommand8& it, LONG selector)
{
    return it.SetBlock2Or3(selector, 0x11, 0x22, 0x3333, 0x4444, 0x5555, 0x6666, 1, 2, 3, 1.0f, 0x7777, 1);
}

// The calls run in their order, all of them; the result is the first failure.
HRESULT Steps(std::initializer_list<HRESULT> results)
{
    for (const HRESULT hr : results)
        if (FAILED(hr))
            return hr;
    return S_OK;
}

HRESULT Form5Block0(IAudioControlCommand8& it, LONG selector, USHORT a)
{
    return As<IAudioControlCommand5>(it)->SetBlock0Or121(selector, a, 0x0304, 0x0506, 1, 1);
}

#define FILL(...) []([[maybe_unused]] IAudioControlCommand8& it) -> HRESULT { return __VA_ARGS__; }

TEST(AudioControlCommand, LaysOutBlock2Or3ByVersion)
{
    RunLayouts({
        {"nothing below 2.49", {2, 48}, FILL(Form8(it, 0)), "00 00"},
        {"form 1 from 2.49", {2, 49}, FILL(Form1(it, 0)), "00 01 00 02 00 10 11 22 33 33 44 44 55 55 50 00 00 00"},
        {"form 1, id 3, below 6.0",
         {5, 255},
         FILL(Form1(it, 1)),
         "00 01 00 03 00 10 11 22 44 44 55 55 50 00 00 00 00 00"},
        {"form 1, id 3, from 6.0", {6, 0}, FILL(Form1(it, 1)), "00 01 00 03 00 10 11 22 44 44 55 55 56 00 00 00 00 00"},
        {"form 1 stays short from 15.0",
         {27, 8},
         FILL(Form1(it, 0)),
         "00 01 00 02 00 10 11 22 33 33 44 44 55 55 56 00 00 00"},
        {"form 4 below 15.0", {14, 255}, FILL(Form4(it, 0)), "00 01 00 02 00 10 11 22 33 33 44 44 55 55 56 00 00 00"},
        {"form 4 from 15.0",
         {15, 0},
         FILL(Form4(it, 0)),
         "00 01 00 02 00 14 11 22 33 33 44 44 55 55 66 66 56 00 3F FF 00 00"},
        {"form 4, id 3, from 15.0",
         {15, 0},
         FILL(Form4(it, 2)),
         "00 01 00 03 00 10 11 22 44 44 55 55 66 66 56 00 3F FF"},
        {"form 7 below 24.0",
         {23, 255},
         FILL(Form7(it, 0)),
         "00 01 00 02 00 14 11 22 33 33 44 44 55 55 66 66 56 00 3F FF 00 00"},
        {"form 7 from 24.0",
         {24, 0},
         FILL(Form7(it, 0)),
         "00 01 00 02 00 14 11 22 33 33 44 44 55 55 66 66 56 00 3F FF 77 77"},
        {"form 7, id 3, from 24.0",
         {24, 0},
         FILL(Form7(it, -1)),
         "00 01 00 03 00 14 11 22 44 44 55 55 66 66 56 00 3F FF 77 77 00 00"},
        {"form 8 below 27.8",
         {27, 7},
         FILL(Form8(it, 0)),
         "00 01 00 02 00 14 11 22 33 33 44 44 55 55 66 66 56 00 3F FF 77 77"},
        {"form 8 from 27.8",
         {27, 8},
         FILL(Form8(it, 0)),
         "00 01 00 02 00 14 11 22 33 33 44 44 55 55 66 66 57 00 3F FF 77 77"},
        {"AudioHal, form 1",
         {1, 0, kAudioHal},
         FILL(Form1(it, 0)),
         "00 01 00 02 00 14 11 22 33 33 44 44 55 55 55 55 00 00 00 00 00 00"},
        {"AudioHal only in this letter case", {1, 0, L"audioHal"}, FILL(Form1(it, 0)), "00 00"},
        {"AudioHal, form 8, id 3",
         {27, 8, kAudioHal},
         FILL(Form8(it, 1)),
         "00 01 00 03 00 10 11 22 44 44 55 55 66 66 00 00 3F FF"},
        {"rewritten in place",
         {15, 0},
         FILL(Steps(
             {Form4(it, 0), it.SetBlock8Value(5), it.SetBlock2Or3(0, 0x12, 0x34, 1, 2, 3, 4, 0, 0, 0, -1.0f, 0, 0)})),
         "00 02 00 02 00 14 12 34 00 01 00 02 00 03 00 04 00 00 C0 01 00 00 00 08 00 08 00 05 00 00"},
        {"a shorter one replaced at its place",
         {15, 0},
         FILL(Steps({Form1(it, 0), it.SetBlock8Value(5), Form4(it, 0)})),
         "00 02 00 02 00 14 11 22 33 33 44 44 55 55 66 66 56 00 3F FF 00 00 00 08 00 08 00 05 00 00"},
        {"a longer one replaced at its place",
         {15, 0},
         FILL(Steps({Form4(it, 0), it.SetBlock8Value(5), Form1(it, 0)})),
         "00 02 00 02 00 10 11 22 33 33 44 44 55 55 56 00 00 00 00 08 00 08 00 05 00 00"},
    });
}

TEST(AudioControlCommand, LaysOutBlock0Or121ByVersion)
{
    RunLayouts({
        {"short form below 7.0",
         {6, 255},
         FILL(As<IAudioControlCommand>(it)->SetBlock0Or121(0x0102, 0x0304, 1)),
         "00 01 00 00 00 08 01 02 03 04"},
        {"from 7.0", {7, 0}, FILL(Form5Block0(it, 1, 0x0102)), "00 01 00 00 00 0C 01 02 03 04 20 00 00 00"},
        {"short form from 19.0",
         {19, 0},
         FILL(As<IAudioControlCommand>(it)->SetBlock0Or121(0x0102, 0x0304, 1)),
         "00 01 00 00 00 0C 01 02 03 04 03 04 20 00"},
        {"each below 19.0 appended",
         {18, 255},
         FILL(Steps({Form5Block0(it, 1, 0x0102), Form5Block0(it, 1, 0x0708)})),
         "00 02 00 00 00 0C 01 02 03 04 20 00 00 00 00 00 00 0C 07 08 03 04 20 00 00 00"},
        {"from 19.0 rewritten",
         {19, 0},
         FILL(Steps({Form5Block0(it, 1, 0x0102), Form5Block0(it, 1, 0x0708)})),
         "00 01 00 79 00 0C 07 08 03 04 05 06 30 00"},
        {"form 8 below 27.7",
         {27, 6},
         FILL(it.SetBlock0Or121(0, 0x0102, 0x0304, 0x0506, 1, 1, 5)),
         "00 01 00 00 00 0C 01 02 03 04 05 06 30 00"},
        {"form 8 from 27.7",
         {27, 7},
         FILL(it.SetBlock0Or121(0, 0x0102, 0x0304, 0x0506, 1, 1, 5)),
         "00 01 00 00 00 0C 01 02 03 04 05 06 31 40"},
        {"form 8 from 27.7, id 121",
         {27, 7},
         FILL(it.SetBlock0Or121(1, 0x0102, 0x0304, 0x0506, 1, 1, 5)),
         "00 01 00 79 00 0C 01 02 03 04 05 06 30 00"},
        {"AudioHal", {1, 0, kAudioHal}, FILL(Form5Block0(it, 1, 0x0102)), "00 01 00 79 00 0C 01 02 03 04 05 06 00 00"},
    });
}

TEST(AudioControlCommand, LaysOutGainsValuesAndMasks)
{
    RunLayouts({
        {"new", {6, 0}, FILL(S_OK), "00 00"},
        {"value rewritten",
         {6, 0},
         FILL(Steps({it.SetBlock8Value(5), it.SetBlock8Value(7)})),
         "00 01 00 08 00 08 00 07 00 00"},
        {"value 59", {6, 0}, FILL(it.SetBlock59Value(0x1234)), "00 01 00 3B 00 08 12 34 00 00"},
        {"mask ORed, then cleared",
         {6, 0},
         FILL(Steps({it.SetBlock4Mask(1), it.SetBlock4Mask(4), it.SetBlock1Mask(4), it.SetBlock1Mask(0)})),
         "00 02 00 04 00 08 00 05 00 00 00 01 00 08 00 00 00 00"},
        {"masks ORed",
         {6, 0},
         FILL(Steps({it.SetBlock9Masks(1, 2, 3, 4, 5), it.SetBlock9Masks(0x10, 0, 0, 0, 0x100)})),
         "00 01 00 09 00 10 00 11 00 02 00 03 00 04 01 05 00 00"},
        {"Q15 gains",
         {6, 0},
         FILL(it.SetBlock6Gains(0.5f, 4.0f, 1.0f, -1.0f)),
         "00 01 00 06 00 0C 1F FF FF FE 3F FF C0 01"},
        {"gains in words",
         {6, 0},
         FILL(Steps({As<IAudioControlCommand3>(it)->SetBlock6Gains(1, 2, 3, 4),
                     As<IAudioControlCommand3>(it)->SetBlock35Gains(5, 6)})),
         "00 02 00 06 00 0C 00 01 00 02 00 03 00 04 00 23 00 08 00 05 00 06"},
        {"gain beyond 32 bits", {6, 0}, FILL(it.SetBlock35Gains(1e10f, 2.0f)), "00 01 00 23 00 08 00 00 7F FF"},
        {"two gains below 18.0",
         {17, 255},
         FILL(it.SetBlock7Gains(1.0f, -1.0f, 2.0f)),
         "00 01 00 07 00 08 3F FF C0 01"},
        {"three gains from 18.0",
         {18, 0},
         FILL(As<IAudioControlCommand4>(it)->SetBlock7Gains(1.0f, -1.0f)),
         "00 01 00 07 00 0C 3F FF C0 01 00 00 00 00"},
        {"three gains with AudioHal",
         {1, 0, kAudioHal},
         FILL(it.SetBlock7Gains(1.0f, -1.0f, 2.0f)),
         "00 01 00 07 00 0C 3F FF C0 01 7F FF 00 00"},
        {"words, then three gains, replaced at their place",
         {18, 0},
         FILL(Steps({As<IAudioControlCommand3>(it)->SetBlock7Gains(1, 2), it.SetBlock8Value(5),
                     it.SetBlock7Gains(1.0f, -1.0f, 2.0f)})),
         "00 02 00 07 00 0C 3F FF C0 01 7F FF 00 00 00 08 00 08 00 05 00 00"},
        {"three gains, then words: the third kept",
         {18, 0},
         FILL(Steps(
             {it.SetBlock7Gains(1.0f, -1.0f, 2.0f), As<IAudioControlCommand3>(it)->SetBlock7Gains(0x0102, 0x0304)})),
         "00 01 00 07 00 0C 01 02 03 04 7F FF 00 00"},
        {"four gains at 2.49",
         {2, 49},
         FILL(it.SetBlock5Gains(1, 1, 1, 1, 2, 2)),
         "00 01 00 05 00 0C 3F FF 3F FF 3F FF 3F FF"},
        {"six gains from 2.50",
         {2, 50},
         FILL(it.SetBlock5Gains(1, 1, 1, 1, 2, 2)),
         "00 01 00 05 00 10 3F FF 3F FF 3F FF 3F FF 7F FF 7F FF"},
    });
}

TEST(AudioControlCommand, RefusesASubBlockThatDoesNotFit)
{
    // Below 19.0 each of these appends 12 bytes; 255 bytes hold 21 of them.
    std::string payload = "00 15";
    for (int i = 0; i < 21; ++i)
        payload += " 00 00 00 0C 00 01 00 02 20 00 00 00";
    RunLayouts({{"full",
                 {10, 0},
                 [](IAudioControlCommand8& it) {
                     for (int i = 0; i < 21; ++i)
                         EXPECT_OK(it.SetBlock0Or121(1, 1, 2, 3, 1, 0, 0));
                     ExpectOutcome(it.SetBlock0Or121(1, 1, 2, 3, 1, 0, 0), Fails(0x84161614));
                     ExpectOutcome(it.SetBlock8Value(1), Fails(0x84161614));
                     return S_OK;
                 },
                 payload}});
}

} // namespace

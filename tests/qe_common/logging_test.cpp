// What the host's diagnostic log gets.

#include "support/cases.h"

namespace {

// Instance numbers go on counting from test to test.
int InstanceIn(const std::string& line) { return std::stoi(line.substr(line.find("Instance: ") + 10)); }

TEST(Logging, TellsTheWholeLifeOfAFeature)
{
    Station station;
    station.phone.Expect({{"3A 11 | 01 01", "12 | 07 00"}});
    station.Create<LedControl, ILedControl2>()->StartDiscoPattern();

    const std::string text = "Audiovisual test error: LED control: the server answered a failure status (byte 10 of "
                             "the reply). [server: Light server; request: 00,00,10,3a,00,06,00,5a,21,11,01,01; "
                             "reply: 00,10,00,3a,00,06,5a,00,21,12,07,00]";
    EXPECT_EQ(TakeErrorText(), text);

    const std::string instance = "Instance: " + std::to_string(InstanceIn(station.log.Errors().at(0))) + ", ";
    const std::vector<std::pair<LONG, std::string>> expected{
        {3, "Constructing object class CLedControl"},
        {3, "> CLedControl::StartDiscoPattern"},
        {3, "> CConnectionClientImpl<class CLedControl>::InitDefaultStream"},
        {3, "< CConnectionClientImpl<class CLedControl>::InitDefaultStream"},
        {3, "> Kvo::Communication::CStream::Send"},
        {2, instance + "Message sent (2): 00 00 10 3A 00 06 00 5A 21 11 01 01"},
        {3, "< Kvo::Communication::CStream::Send"},
        {3, "> Kvo::Communication::CStream::Wait"},
        {2, instance + "Message received (1): 00 10 00 3A 00 06 5A 00 21 12 07 00"},
        {3, "< Kvo::Communication::CStream::Wait"},
        {1, "0x84161800 " + instance + text},
        {3, "< CLedControl::StartDiscoPattern"},
        {3, "> CConnectionClientImpl<class CLedControl>::ReleaseAllStreams"},
        {3, "< CConnectionClientImpl<class CLedControl>::ReleaseAllStreams"},
        {3, "Destroying object class CLedControl"},
    };
    std::vector<std::pair<LONG, std::string>> actual;
    for (const auto& [level, category, line] : station.log.records) {
        EXPECT_EQ(category, "class CLedControl");
        actual.emplace_back(level, line);
    }
    EXPECT_EQ(actual, expected);
}

TEST(Logging, NumbersTheInstancesOfAClass)
{
    Station station;
    station.Create<LedControl, ILedControl>()->put_Intensity(101);
    station.Create<LedControl, ILedControl>()->put_Intensity(101);
    EXPECT_EQ(InstanceIn(station.log.Errors().at(1)), InstanceIn(station.log.Errors().at(0)) + 1);
}

TEST(Logging, AFeatureWorksWithoutIt)
{
    for (const IID& missing : {__uuidof(IQeDiagnosticLogWrite), __uuidof(IDiagnosticLogRecordWrite)}) {
        Station station;
        station.log.Withdraw(missing);
        station.phone.Expect({{"3A 11 | 01 01", "12 | 00 00"}});
        EXPECT_OK((station.Create<LedControl, ILedControl2>()->StartDiscoPattern()));
        EXPECT_THAT(station.log.records, IsEmpty());
    }
}

} // namespace

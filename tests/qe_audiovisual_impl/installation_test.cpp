// Copies of the DLL, installed in other ways and loaded into other kinds of host.

#include "support/cases.h"

namespace {

class Installation : public testing::Test {
protected:
    // Copies a staged file. Gives its new path.
    std::string Install(const std::string& file, const std::string& target)
    {
        const std::string path = Narrow(folder_.Write(Widen(target), {}));
        EXPECT_TRUE(CopyFileA((ModuleFolder() + file).c_str(), path.c_str(), FALSE)) << file;
        return path;
    }

    std::string InstallServer() { return Install("qe_audiovisual_impl.dll", R"(bin\server.dll)"); }

    static CComPtr<ILedControl> NewLedControl(const Sim::Server& server, Station& station)
    {
        CComPtr<IUnknown> feature;
        server.Create(__uuidof(LedControl), &station, feature);
        return Station::As<ILedControl>(feature);
    }

private:
    TemporaryFolder folder_{L"qe_"};
};

TEST_F(Installation, WithoutCompanionsErrorsKeepTheirCodes)
{
    const Sim::Server server(InstallServer());
    Station station;
    const auto led = NewLedControl(server, station);
    EXPECT_HR(led->SetLedState(11, 0), 0x84161801);
    EXPECT_THAT(TakeErrorText(), testing::AllOf(testing::Not(IsEmpty()), testing::Not(HasSubstr("LED"))));
}

TEST_F(Installation, FindsCompanionsInTheLibraryFolderButTheRoutingLibraryOnlyBesideItself)
{
    for (const std::string file : {"kvocommunicationstreamapi_msg.dll", "hbx.dll"})
        Install(file, R"(qe_libs\)" + file);
    const Sim::Server server(InstallServer());
    Station station;
    ExpectOutcome(NewLedControl(server, station)->SetLedState(0, 0), Fails(0x8400A005));
}

TEST_F(Installation, RoutingLibraryNeedsEveryFunction)
{
    Install("kvocommunicationstreamapi_msg.dll", R"(bin\kvocommunicationstreamapi_msg.dll)");
    Install(R"(transports\4\cmn_rxl.dll)", R"(bin\hbx.dll)");
    const Sim::Server server(InstallServer());
    Station station;
    EXPECT_HR(NewLedControl(server, station)->SetLedState(0, 0), 0x8400A006);
    EXPECT_THAT(TakeErrorText(), HasSubstr("RXLGetRxMessageCount"));
}

TEST_F(Installation, LoadingAndUnloadingLeavesNothingBehind)
{
    const std::string path = InstallServer();
    const char* companions[] = {"hbx.dll", "qe_utility_lib.dll", "qe_audiovisual_lib.dll"};
    for (const std::string file : companions)
        Install(file, R"(bin\)" + file);

    for (int round = 0; round < 100 && !HasFailure(); ++round) {
        {
            const Sim::Server server(path);
            Station station;
            station.phone.Expect({{"3A 05 | 02 01 00 00 00 00", "06 | 03 00"}});
            CComPtr<ITypeInfo> type;
            EXPECT_OK(NewLedControl(server, station)->GetTypeInfo(0, LOCALE_NEUTRAL, type.Put()));
            ExpectOutcome(NewLedControl(server, station)->SetLedState(1, 0), FailsWithFrames(0x84161808));
            EXPECT_OK(server.CanUnloadNow());
        }
        EXPECT_FALSE(GetModuleHandleA("server.dll"));
        for (const char* name : companions)
            EXPECT_FALSE(GetModuleHandleA(name)) << name;
    }
}

#ifndef _WIN64
TEST_F(Installation, ThrowsInAHostThatHasTheSharedRunTimeLoaded)
{
    const Library threads(LoadLibraryA((ModuleFolder() + R"(runtime\libwinpthread-1.dll)").c_str()));
    const Library runTime(LoadLibraryA((ModuleFolder() + R"(runtime\libgcc_s_dw2-1.dll)").c_str()));
    ASSERT_TRUE(runTime);

    const std::string path = InstallServer();
    for (int round = 0; round < 2; ++round) {
        const Sim::Server server(path);
        Station station;
        EXPECT_HR(NewLedControl(server, station)->put_Intensity(101), 0x84161803);
    }
}
#endif

} // namespace

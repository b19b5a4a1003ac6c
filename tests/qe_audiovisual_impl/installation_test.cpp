// Copies of the DLL, installed in other ways and loaded into other kinds of host.

#include "support/cases.h"

namespace {

class Installation : public testing::Test {
protected:
    // Copies a staged file. Gives its new path.
    std::string Install(const std::string& file, const std::string& target)
    {
        const std::wstring path = folder_.Write(Widen(target), {});
        EXPECT_TRUE(CopyFileW(Widen(ModuleFolder() + file).c_str(), path.c_str(), FALSE)) << file;
        return Narrow(path);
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

// Every library that a DLL loads, as it names it.
class LoadRecorder {
public:
    explicit LoadRecorder(HMODULE module) : code_(module, "LoadLibraryA", &Code), data_(module, "LoadLibraryExA", &Data)
    {
        paths.clear();
    }

    static inline std::vector<std::string> paths;

private:
    static HMODULE WINAPI Code(const char* path)
    {
        paths.emplace_back(path);
        return LoadLibraryA(path);
    }

    static HMODULE WINAPI Data(const char* path, HANDLE file, DWORD flags)
    {
        paths.emplace_back(path);
        return LoadLibraryExA(path, file, flags);
    }

    Sim::ImportHook code_, data_;
};

class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) : earlier_(MAX_PATH, '\0')
    {
        earlier_.resize(GetCurrentDirectoryA(MAX_PATH, earlier_.data()));
        SetCurrentDirectoryA(folder.c_str());
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    ~CurrentFolder() { SetCurrentDirectoryA(earlier_.c_str()); }

private:
    std::string earlier_;
};

// Removes a file and its folders up to `top`, which the run-time library's removal does not reach at such depths.
class DeepRemoval {
public:
    DeepRemoval(const std::string& file, const std::string& top) : file_(Widen(file)), top_(Widen(top)) {}
    DeepRemoval(const DeepRemoval&) = delete;
    DeepRemoval& operator=(const DeepRemoval&) = delete;
    ~DeepRemoval()
    {
        DeleteFileW(file_.c_str());
        for (std::wstring folder = file_.substr(0, file_.rfind(L'\\')); folder.size() > top_.size();
             folder.resize(folder.rfind(L'\\')))
            RemoveDirectoryW(folder.c_str());
    }

private:
    std::wstring file_, top_;
};

HRESULT WINAPI NoFolder(HWND, int, HANDLE, DWORD, char* path)
{
    *path = '\0';
    return E_FAIL;
}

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

// So deep that the DLL cannot tell its own folder. Then it must load no library by a bare or a partial name: that would
// be looked for in the current folder and along the search path, where anyone may have put a library of that name.
TEST_F(Installation, BeyondThePathLimitLoadsNoLibraryByAPartialName)
{
    std::string deep = "bin";
    while (deep.size() <= MAX_PATH)
        deep += '\\' + std::string(60, 'd');
    const std::string path = Install("qe_audiovisual_impl.dll", deep + R"(\server.dll)");
    const DeepRemoval removal(path, path.substr(0, path.find(deep) + 3));
    std::string planted = Install("hbx.dll", R"(planted\hbx.dll)");
    Install("qe_utility_lib.dll", R"(planted\qe_utility_lib.dll)");
    planted.resize(planted.rfind('\\'));

    const CurrentFolder here(planted);
    const Sim::Server server(path);
    const LoadRecorder loads(server.Module());
    Station station;
    const auto led = NewLedControl(server, station);
    EXPECT_HR(led->SetLedState(0, 0), 0x8400A005);

    // A refusal in the form of a failed exchange looks for the server's name, also without the common folder.
    EXPECT_HR(led->WriteAmbientMode(162), 0x84161806);
    EXPECT_THAT(loads.paths, Contains(HasSubstr("qe_utility_lib.dll")));
    {
        const Sim::ImportHook withoutCommonFolder(server.Module(), "SHGetFolderPathA", &NoFolder);
        EXPECT_HR(led->WriteAmbientMode(162), 0x84161806);
    }

    for (const std::string& loaded : loads.paths)
        EXPECT_TRUE(loaded.size() > 3 && loaded.substr(1, 2) == R"(:\)" && !loaded.starts_with(planted)) << loaded;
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

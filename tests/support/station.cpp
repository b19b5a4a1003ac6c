#include "support/station.h"

#include <atomic>
#include <filesystem>
#include <fstream>

Sim::Server& TheServer()
{
    static Sim::Server server;
    static const Sim::SleepRecorder recorder(server.Module());
    return server;
}

Station::Station()
{
    Sim::SleepRecorder::sleeps.clear();
    SetErrorInfo(0, nullptr);
}

Station::~Station()
{
    EXPECT_EQ(phone.Verify(), "");
    EXPECT_EQ(Leftovers(), "");
    EXPECT_FALSE(faults.Pending()) << "a call that was to fail was never made";
}

std::optional<ErrorInfo> TakeErrorInfo()
{
    CComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.Put()) != S_OK)
        return std::nullopt;
    CComBSTR description;
    CComBSTR source;
    info->GetDescription(description.Put());
    info->GetSource(source.Put());
    return ErrorInfo{Narrow(description.View()), Narrow(source.View())};
}

std::string TakeErrorText() { return TakeErrorInfo().value_or(ErrorInfo()).description; }

TemporaryFolder::TemporaryFolder(const std::wstring& prefix)
{
    static std::atomic<int> made = 0;
    const auto name = prefix + std::to_wstring(GetCurrentProcessId()) + L'_' + std::to_wstring(++made);
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::wstring TemporaryFolder::Write(const std::wstring& name, const Bytes& content) const
{
    const auto path = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), content.size());
    return path;
}

std::optional<Bytes> TemporaryFolder::Read(const std::wstring& name) const
{
    std::ifstream file(std::filesystem::path(path_) / name, std::ios::binary);
    if (!file)
        return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

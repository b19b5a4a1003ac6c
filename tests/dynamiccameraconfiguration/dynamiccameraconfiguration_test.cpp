#include "support/cases.h"

#include "datapackages.h"
#include "qe_common/byteview.h"

#include <direct.h>

namespace {

using I = IDynamicCameraConfiguration3;
using Row = Case<I>;
using Prepare = std::function<void(Sim::Host&)>;

constexpr const wchar_t* kDataFolder = L"D:\\data";
constexpr const wchar_t* kServerType = L"/ProductConfiguration/DynamicCameraConfiguration/ServerType";
const char* kOruOk = "98 | 00";
const char* kApeOk = "14 | 00 01 F0 00";

// The good package of one record: id 1, the data "abc" and the CRC-32 of all bytes before it.
const Bytes kSmallPackage = FromHex("00 00 00 01 00 00 00 0F 61 62 63 92 DE 83 27");
const char* kSmallUpload = "61 97 | 01 01 29 00 00 18 01 01 00 0F | 00 00 00 01 00 00 00 0F 61 62 63 92 DE 83 27 | 00";

#define WRITE(name) CALL(WriteCameraConfigurationData(1, CComBSTR(name).Get()))
BSTR ignored;

// Writes the configuration of that name to camera `camera`, for names that are not known when the test is written.
std::function<HRESULT(I&)> Write(long camera, const wchar_t* name)
{
    return [=](I& it) { return it.WriteCameraConfigurationData(camera, CComBSTR(name).Get()); };
}

Bytes Pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t at = 0; at < size; ++at)
        bytes[at] = LowByte(at * 7 + at / 251);
    return bytes;
}

// A package of one record, `size` bytes long with its header; the CRC ends it.
Bytes PackageOfSize(std::size_t size) { return Sim::DccPackage({{0x11, Pattern(size - 12)}}); }

// A first record with version texts at its offsets 0x2C and 0x30.
Bytes VersionedPackage(std::string_view major, std::string_view minor)
{
    Bytes data(std::max<std::size_t>(0x40, 0x2C + major.size() + 1) - 8);
    std::copy(major.begin(), major.end(), data.begin() + 0x2C - 8);
    std::copy(minor.begin(), minor.end(), data.begin() + 0x30 - 8);
    return Sim::DccPackage({{1, data}});
}

// Puts the package into the collection, in the product's data-package folder.
Prepare InCollection(const Bytes& package, const wchar_t* item = L"cam1.dcc")
{
    return [=](Sim::Host& host) {
        host.product.dataPackageFolder = kDataFolder;
        host.framework.dataPackages.Add(kDataFolder, L"1.0").Add(item, package);
    };
}

Prepare OnApeRoute(const Prepare& prepare)
{
    return [=](Sim::Host& host) {
        host.product.configuration[kServerType] = L"ApeTest";
        prepare(host);
    };
}

// A turn of an upload: the request's header, then the chunk and its padding.
Sim::Turn Chunk(std::string_view header, ByteView chunk, std::size_t pad, std::string_view reply)
{
    Sim::Turn turn(header, reply);
    turn.request.insert(turn.request.end(), chunk.Span().begin(), chunk.Span().end());
    turn.request.resize(turn.request.size() + pad);
    return turn;
}

void RunWith(const Prepare& prepare, const std::vector<Row>& rows)
{
    Cases<DynamicCameraConfiguration, I>{prepare}.Run(rows);
}

// Gives the text that `call` puts out, or else its failure code.
template <class Call>
std::wstring TextOf(Call&& call)
{
    CComBSTR text;
    const HRESULT hr = call(text.Put());
    return SUCCEEDED(hr) ? std::wstring(text.View()) : Widen(ToHex(hr));
}

TEST(DynamicCameraConfiguration, HasItsInterfaces)
{
    const std::string first = "put_ConfigurationFileFolder get_ConfigurationFileFolder ReadCameraConfigurationId "
                              "WriteCameraConfigurationData";
    ExpectInterface(L"IDynamicCameraConfiguration", L"{51640FE5-7B55-46E4-818F-41A27DFA197B}", first);
    ExpectInterface(L"IDynamicCameraConfiguration2", L"{5C44F851-F066-417A-A4B1-0C7635B46F61}",
                    first + " GetConfigurationVersion");
    ExpectInterface(L"IDynamicCameraConfiguration3", L"{ED2DD0C8-6C4D-4E8D-9182-D2D32CD36B10}",
                    first + " GetConfigurationVersion ReadConfigurationVersionFromProduct");

    Station station;
    const auto feature = station.Create<DynamicCameraConfiguration, IDynamicCameraConfiguration>();
    const auto errors = Station::As<ISupportErrorInfo>(feature);
    for (const IID& iid : {__uuidof(IDynamicCameraConfiguration), __uuidof(IDynamicCameraConfiguration2),
                           __uuidof(IDynamicCameraConfiguration3)})
        EXPECT_OK(errors->InterfaceSupportsErrorInfo(iid));
    EXPECT_HR(errors->InterfaceSupportsErrorInfo(__uuidof(ILedControl)), S_FALSE);
}

TEST(DynamicCameraConfiguration, ChecksThePackageBeforeUsingIt)
{
    const auto changed = [](std::size_t at) {
        Bytes package = kSmallPackage;
        package[at] ^= 0x01;
        return package;
    };
    const Bytes emptyFirst = Sim::DccPackage({{1, {}}, {2, FromHex("41 42")}});
    std::vector<std::pair<std::uint32_t, Bytes>> records;
    for (std::uint32_t id = 1; id <= 120; ++id)
        records.push_back({id, {0x55}});
    const Bytes manyRecords = Sim::DccPackage(records);

    const struct {
        const char* name;
        Bytes package;
        Dialogue dialogue;
        Outcome outcome;
    } cases[] = {
        {"good", kSmallPackage, {{kSmallUpload, kOruOk}}, {}},
        {"first byte changed", changed(0), {}, Fails(0x8416750B)},
        {"a data byte changed", changed(9), {}, Fails(0x8416750B)},
        {"the CRC changed", changed(14), {}, Fails(0x8416750B)},
        {"12 bytes", Sim::Sealed(FromHex("00 00 00 01 00 00 00 0C 00 00 00 00")), {}, Fails(0x8416750B)},
        {"a first record without data ends the package",
         emptyFirst,
         {{"61 97 | 01 01 29 00 00 10 01 01 00 08 | 00 00 00 01 00 00 00 08", kOruOk}},
         {}},
        {"more than 100 records",
         manyRecords,
         {{"61 97 | 01 01 29 00 00 14 01 01 00 09 | 00 00 00 01 00 00 00 09 55 | 00 00 00", kOruOk}},
         {}},
        {"a length below 8",
         Sim::Sealed(FromHex("00 00 00 01 00 00 00 07 61 62 63 00 00 00 00")),
         {},
         Fails(0x84167512)},
        {"a length beyond the end",
         Sim::Sealed(FromHex("00 00 00 01 00 00 00 10 61 62 63 00 00 00 00")),
         {},
         Fails(0x84167512)},
        {"a length of nearly 4 GB",
         Sim::Sealed(FromHex("00 00 00 01 FF FF FF F0 61 62 63 00 00 00 00")),
         {},
         Fails(0x84167512)},
        {"a header cut short",
         Sim::Sealed(FromHex("00 00 00 01 00 00 00 0B 61 62 63 | 00 00 00 02 00 00 | 00 00 00 00")),
         {},
         Fails(0x84167512)},
    };
    for (const auto& [name, package, dialogue, outcome] : cases)
        RunWith(InCollection(package), {{name, WRITE(L"cam1"), dialogue, outcome}});
}

TEST(DynamicCameraConfiguration, ChoosesAmongThePackagesOfItsFolder)
{
    Station station;
    station.product.dataPackageFolder = kDataFolder;
    auto& packages = station.framework.dataPackages;
    packages.Add(L"D:\\other", L"9.9").Add(L"cam1.dcc", VersionedPackage("other", "0"));
    packages.Add(kDataFolder, L"1.10").Add(L"cam1.dcc", VersionedPackage("1", "10"));
    packages.Add(kDataFolder, L"1.9").Add(L"readme.txt", {}).Add(L"Cam1.DCC", VersionedPackage("1", "9"));
    packages.Add(kDataFolder, L"1.9").Add(L"cam1.dcc", VersionedPackage("later", "9"));
    packages.Add(kDataFolder, L"2.0").Add(L"cam2.dcc", VersionedPackage("2", "0"));
    packages.Add(kDataFolder, std::nullopt).Add(L"cam3.dcc", VersionedPackage("3", "0"));
    const auto feature = station.Create<DynamicCameraConfiguration, I>();
    const auto version = [&](const wchar_t* name) {
        return TextOf([&](BSTR* out) { return feature->GetConfigurationVersion(CComBSTR(name).Get(), out); });
    };

    EXPECT_EQ(version(L"cam1"), L"1.9"); // by bytes 1.9 is greater; of equal versions the first counts
    EXPECT_EQ(version(L"CAM2"), L"2.0");
    EXPECT_EQ(version(L"cam3"), L"3.0"); // without a version
    EXPECT_THAT(packages.folders, ElementsAre(kDataFolder, kDataFolder, kDataFolder));
    EXPECT_THAT(station.log.Lines(), Contains("DCC File folder is: D:\\data"));
}

TEST(DynamicCameraConfiguration, ReadsTheVersionOfAPackage)
{
    const std::string longText(200, 'x');
    const struct {
        const char* name;
        Bytes package;
        Outcome outcome;
        const wchar_t* version;
    } cases[] = {
        {"two texts", VersionedPackage("1", "07"), {}, L"1.07"},
        {"the first text runs into the second", VersionedPackage("1234", "5"), {}, L"12345.5"},
        {"255 characters", VersionedPackage(std::string(129, '7'), ""), {}, nullptr},
        {"256 characters", VersionedPackage(std::string(130, '7'), ""), Fails(0x8416750B), nullptr},
        {"a record too short", Sim::DccPackage({{1, Bytes(0x2C - 12, '1')}}), Fails(0x8416750B), nullptr},
        {"no terminator", Sim::DccPackage({{1, Bytes(0x40 - 8, '1')}, {2, {}}}), Fails(0x8416750B), nullptr},
    };
    for (const auto& [name, package, outcome, expected] : cases) {
        SCOPED_TRACE(name);
        Station station;
        InCollection(package)(station);
        const auto feature = station.Create<DynamicCameraConfiguration, I>();
        CComBSTR version;
        ExpectOutcome(feature->GetConfigurationVersion(CComBSTR(L"cam1").Get(), version.Put()), outcome);
        if (expected) {
            EXPECT_EQ(version.View(), expected);
        }
        EXPECT_THAT(station.phone.Verify(), IsEmpty());
    }
}

// A name that the ANSI code page does not hold finds only its own item, not one that the code page makes look alike.
TEST(DynamicCameraConfiguration, FindsTheItemOfItsOwnNameOnly)
{
    const Dialogue uploaded{{kSmallUpload, kOruOk}};
    const struct {
        const char* name;
        const wchar_t* item;
        const wchar_t* asked;
        bool found;
    } cases[] = {
        {"another character beyond the code page", L"cam\u65E5.dcc", L"cam\u4E2D", false},
        {"a best-fit look-alike asked for", L"kamera.dcc", L"k\u0101mera", false},
        {"a best-fit look-alike in the collection", L"k\u0101mera.dcc", L"kamera", false},
        {"its own name beyond the code page", L"cam\u65E5.dcc", L"cam\u65E5", true},
        {"Cyrillic in another case", L"\u041A\u0430\u043C\u0435\u0440\u0430.DCC",
         L"\u043A\u0410\u041C\u0415\u0420\u0410", true},
        {"Greek in another case", L"\u039A\u03AC\u03BC\u03B5\u03C1\u03B1.dcc", L"\u03BA\u0386\u039C\u0395\u03A1\u0391",
         true},
        {"another case in the code page", L"Camera.DCC", L"camera", true},
        {"an accented letter in another case", L"Cam\u00C9ra.dcc", L"cam\u00E9RA", true},
    };
    for (const auto& [name, item, asked, found] : cases)
        RunWith(InCollection(kSmallPackage, item),
                {{name, Write(1, asked), found ? uploaded : Dialogue{}, found ? Outcome{} : Fails(0x84167501)}});

    // Of two such names in one package, each finds its own item.
    Station station;
    station.product.dataPackageFolder = kDataFolder;
    station.framework.dataPackages.Add(kDataFolder, L"1")
        .Add(L"cam\u65E5.dcc", VersionedPackage("1", "0"))
        .Add(L"cam\u4E2D.dcc", VersionedPackage("2", "0"));
    const auto feature = station.Create<DynamicCameraConfiguration, I>();
    for (const auto& [asked, version] : {std::pair{L"cam\u4E2D", L"2.0"}, std::pair{L"CAM\u65E5", L"1.0"}}) {
        CComBSTR text;
        EXPECT_OK(feature->GetConfigurationVersion(CComBSTR(asked).Get(), text.Put()));
        EXPECT_EQ(text.View(), version);
    }
}

TEST(DynamicCameraConfiguration, FindsPackageFilesInsideTheirFolder)
{
    const TemporaryFolder root;
    root.Write(L"dcc\\cam1.dcc", VersionedPackage("1", "0"));
    root.Write(L"dcccam1.dcc", VersionedPackage("beside", "0"));
    root.Write(L"DCCProductData\\cam1.dcc", VersionedPackage("2", "0"));
    root.Write(L"dcc\\sub\\cam2.dcc", VersionedPackage("3", "0"));
    root.Write(L"dcc\\damaged.dcc", Bytes(20, 1));

    Station station;
    station.product.dataPackageFolder = root.Path();
    station.framework.dataPackages.Add(root.Path(), L"1").Add(L"cam3.dcc", VersionedPackage("4", "0"));
    const auto feature = station.Create<DynamicCameraConfiguration, I>();
    const auto version = [&](const wchar_t* name) {
        return TextOf([&](BSTR* out) { return feature->GetConfigurationVersion(CComBSTR(name).Get(), out); });
    };

    EXPECT_EQ(version(L"cam1"), L"2.0"); // in the product's folder
    EXPECT_EQ(version(L"cam3"), L"4.0"); // the collection comes first
    ASSERT_OK(feature->put_ConfigurationFileFolder(CComBSTR(root.Path() + L"\\dcc").Get()));
    EXPECT_EQ(version(L"cam1"), L"1.0");
    EXPECT_EQ(version(L"sub\\cam2"), L"3.0");
    EXPECT_EQ(version(L"damaged"), L"0x8416750B");
    EXPECT_THAT(TakeErrorText(), HasSubstr("damaged"));
    EXPECT_EQ(version(L"missing"), L"0x84167501");
    EXPECT_THAT(TakeErrorText(), HasSubstr("missing"));
    EXPECT_THAT(station.log.Lines(),
                Contains("Package was not found. Searching from " + Narrow(root.Path()) + "\\dcc\\DccProductData\\"));

    // Names that would leave the folder find nothing.
    ASSERT_OK(feature->put_ConfigurationFileFolder(CComBSTR(root.Path() + L"\\dcc\\sub\\").Get()));
    const std::vector<std::wstring> outside{L"..\\cam1",
                                            L"../cam1",
                                            L"x\\..\\..\\cam1",
                                            L"..",
                                            L"C:cam1",
                                            root.Path() + L"\\dcc\\cam1",
                                            std::wstring(L"cam2\0x", 6)};
    for (const std::wstring& name : outside) {
        SCOPED_TRACE(Narrow(name));
        CComBSTR text;
        ExpectOutcome(feature->GetConfigurationVersion(CComBSTR(name).Get(), text.Put()), Fails(0x84167501));
    }
    EXPECT_EQ(version(L"cam2"), L"3.0");
}

// Every file that the DLL opens.
class OpenRecorder {
public:
    explicit OpenRecorder(HMODULE module) : hook_(module, "_wfopen", &Open) { paths.clear(); }

    static inline std::vector<std::wstring> paths;

private:
    static FILE* __cdecl Open(const wchar_t* path, const wchar_t* mode)
    {
        paths.emplace_back(path);
        return _wfopen(path, mode);
    }

    Sim::ImportHook hook_;
};

// Windows opens a device for such a name, whatever its extension, and a serial port can block the host.
TEST(DynamicCameraConfiguration, OpensNoDeviceForAPackageName)
{
    const TemporaryFolder root;
    const std::vector<std::wstring> files{L"CONFIG", L"COM10", L"NULL", L"xCON", L"LPT"};
    for (const std::wstring& name : files)
        root.Write(name + L".dcc", VersionedPackage("5", "0"));

    Station station;
    const auto feature = station.Create<DynamicCameraConfiguration, I>();
    ASSERT_OK(feature->put_ConfigurationFileFolder(CComBSTR(root.Path() + L"\\").Get()));
    const OpenRecorder opens(TheServer().Module());
    for (const std::wstring& name : files) {
        CComBSTR version;
        EXPECT_OK(feature->GetConfigurationVersion(CComBSTR(name).Get(), version.Put())) << Narrow(name);
        EXPECT_EQ(version.View(), L"5.0");
    }
    EXPECT_EQ(opens.paths.size(), files.size());

    for (const std::wstring name : {L"CON", L"prn", L"Aux", L"nul", L"COM1", L"com9", L"LPT1", L"lPt9", L"NUL.txt",
                                    L"COM1 ", L"COM1.", L"aux . ", L"prn  .a.b", L"sub\\CON", L"sub/lpt3.x"}) {
        CComBSTR version;
        EXPECT_HR(feature->GetConfigurationVersion(CComBSTR(name).Get(), version.Put()), 0x84167501) << Narrow(name);
        EXPECT_THAT(TakeErrorText(), HasSubstr(Narrow(name)));
    }
    EXPECT_EQ(opens.paths.size(), files.size());
}

TEST(DynamicCameraConfiguration, FallsBackToTheFileWhenTheCollectionFails)
{
    const TemporaryFolder root;
    root.Write(L"DCCProductData\\cam1.dcc", VersionedPackage("1", "0"));
    for (const char* call : {"GetDataPackageCollection", "GetPackages", "GetItemCount", "GetName"}) {
        SCOPED_TRACE(call);
        Station station;
        station.product.dataPackageFolder = root.Path();
        station.framework.dataPackages.Add(root.Path(), L"1").Add(L"cam1.dcc", VersionedPackage("2", "0"));
        station.faults.FailOnce(call);
        const auto feature = station.Create<DynamicCameraConfiguration, I>();
        const auto expected = std::string_view(call) == "GetDataPackageCollection" ? L"0x8004FA11" : L"1.0";
        EXPECT_EQ(TextOf([&](BSTR* out) { return feature->GetConfigurationVersion(CComBSTR(L"cam1").Get(), out); }),
                  expected);
    }
    for (const char* call : {"GetContent", "Seek", "Read"}) {
        SCOPED_TRACE(call);
        Station station;
        InCollection(VersionedPackage("2", "0"))(station);
        station.faults.FailOnce(call);
        const auto feature = station.Create<DynamicCameraConfiguration, I>();
        const auto expected = std::string_view(call) == "GetContent" ? L"0x8004FA11" : L"0x8416750B";
        EXPECT_EQ(TextOf([&](BSTR* out) { return feature->GetConfigurationVersion(CComBSTR(L"cam1").Get(), out); }),
                  expected);
    }
}

// Counts the DLL's changes of the current directory, which every thread of the host would see.
class DirectoryChanges {
public:
    DirectoryChanges()
    {
        Watch("_wchdir", &WideChdir);
        Watch("_chdir", &NarrowChdir);
        Watch("SetCurrentDirectoryW", &SetWide);
        Watch("SetCurrentDirectoryA", &SetNarrow);
        count = 0;
    }

    static inline int count = 0;

private:
    template <class Function>
    void Watch(const char* name, Function* replacement)
    {
        try {
            hooks_.push_back(std::make_unique<Sim::ImportHook>(TheServer().Module(), name, replacement));
        } catch (const std::runtime_error&) {
            // The DLL does not import it.
        }
    }

    static int __cdecl WideChdir(const wchar_t* path) { return ++count, _wchdir(path); }
    static int __cdecl NarrowChdir(const char* path) { return ++count, _chdir(path); }
    static BOOL WINAPI SetWide(const wchar_t* path) { return ++count, SetCurrentDirectoryW(path); }
    static BOOL WINAPI SetNarrow(const char* path) { return ++count, SetCurrentDirectoryA(path); }

    std::vector<std::unique_ptr<Sim::ImportHook>> hooks_;
};

TEST(DynamicCameraConfiguration, KeepsItsFolder)
{
    const TemporaryFolder root;
    const DirectoryChanges changes;
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring before(size, L'\0');
    GetCurrentDirectoryW(size, before.data());

    Station station;
    station.product.dataPackageFolder = kDataFolder;
    const auto feature = station.Create<DynamicCameraConfiguration, I>();
    const auto folder = [&] { return TextOf([&](BSTR* out) { return feature->get_ConfigurationFileFolder(out); }); };

    EXPECT_EQ(folder(), L"D:\\data\\DCCProductData\\");
    station.product.dataPackageFolder = L"D:\\data\\";
    EXPECT_EQ(folder(), L"D:\\data\\DCCProductData\\");

    ASSERT_OK(feature->put_ConfigurationFileFolder(CComBSTR(root.Path()).Get()));
    EXPECT_EQ(folder(), root.Path()); // exactly as set
    EXPECT_HR(feature->put_ConfigurationFileFolder(CComBSTR(root.Path() + L"\\missing").Get()), 0x84167503);
    EXPECT_THAT(TakeErrorText(), HasSubstr("missing\" does not exist"));
    ExpectOutcome(feature->put_ConfigurationFileFolder(CComBSTR(L"").Get()), Fails(0x84167503));
    root.Write(L"file", {});
    ExpectOutcome(feature->put_ConfigurationFileFolder(CComBSTR(root.Path() + L"\\file").Get()), Fails(0x84167503));
    EXPECT_EQ(folder(), root.Path());

    std::wstring after(size, L'\0');
    GetCurrentDirectoryW(size, after.data());
    EXPECT_EQ(after, before);
    EXPECT_EQ(DirectoryChanges::count, 0);

    EXPECT_OK(feature->put_ConfigurationFileFolder(nullptr));
    EXPECT_EQ(folder(), L"D:\\data\\DCCProductData\\");
    ExpectOutcome(feature->get_ConfigurationFileFolder(nullptr), Fails(0x84167510));
    ExpectOutcome(feature->ReadCameraConfigurationId(0, nullptr), Fails(0x84167510));
    ExpectOutcome(feature->GetConfigurationVersion(nullptr, nullptr), Fails(0x84167510));
    ExpectOutcome(feature->ReadConfigurationVersionFromProduct(0, nullptr), Fails(0x84167510));
}

// Camera server replies: 10 status | 16 FF when 19 is a second status | 19 field length | 20 field
const Row kOruName{"camera server name",
                   CALL(ReadCameraConfigurationId(0x102, &ignored)),
                   {{"61 0B | 02 01 2B 00 00 00", "0C | 00 01 2B 00 00 0C 00 00 00 05 63 61 6D 31 00"}}};
const Row kOruVersion{"camera server version",
                      CALL(ReadConfigurationVersionFromProduct(3, &ignored)),
                      {{"61 0B | 03 01 2A 00 00 00", "0C | 00 01 2A 00 00 0C 00 00 00 07 31 30 32 30 30 33 00"}}};
// APE test replies: 10 status | 11 sub-block count | 12 first sub-block id | 15 field length | 16 field
const Row kApeName{"APE name",
                   CALL(ReadCameraConfigurationId(2, &ignored)),
                   {{"58 13 | 27 01 FA 04 02 00", "14 | 00 01 7C 00 00 05 63 61 6D 31 00"}}};
const Row kApeVersion{"APE version",
                      CALL(ReadConfigurationVersionFromProduct(1, &ignored)),
                      {{"58 13 | 29 01 FA 04 01 00", "14 | 00 01 7D 00 00 07 31 30 32 30 30 33 00"}}};
const Row kOruUpload{"camera server upload", WRITE(L"cam1"), {{kSmallUpload, kOruOk}}};
const Row kApeUpload{
    "APE upload",
    WRITE(L"cam1"),
    {{"58 13 | 28 02 FA 04 01 00 04 00 1C 8F 00 00 00 0F 00 00 00 00 | 00 00 00 01 00 00 00 0F 61 62 63 92 DE 83 27 | 00",
      kApeOk}}};

const Prepare kOru = InCollection(kSmallPackage);
const Prepare kApe = OnApeRoute(kOru);

TEST(DynamicCameraConfiguration, ReadsNameAndVersionFromThePhone)
{
    const auto read = [](const Prepare& prepare, const Row& row, const wchar_t* expected) {
        SCOPED_TRACE(row.name);
        Station station;
        prepare(station);
        station.phone.Expect(row.dialogue);
        const auto feature = station.Create<DynamicCameraConfiguration, I>();
        ASSERT_OK(row.call(*feature));
        EXPECT_EQ(ViewOf(ignored), expected);
        SysFreeString(ignored);
    };
    read(kOru, kOruName, L"cam1");
    read(kOru, kOruVersion, L"102.003");
    read(kApe, kApeName, L"cam1");
    read(kApe, kApeVersion, L"102.003");

    const char* oruName = "61 0B | 00 01 2B 00 00 00";
    const char* oruVersion = "61 0B | 00 01 2A 00 00 00";
    const auto name = CALL(ReadCameraConfigurationId(0, &ignored));
    const auto version = CALL(ReadConfigurationVersionFromProduct(0, &ignored));
    RunWith(
        kOru,
        {
            {"empty name", name, {{oruName, "0C | 00 01 2B 00 00 0C 00 00 00 01 00"}}},
            {"a second status", name, {{oruName, "0C | 00 01 2B 00 00 0C FF 00 00 1D"}}, FailsWithFrames(0x84167508)},
            {"a good second status", name, {{oruName, "0C | 00 01 2B 00 00 0C FF 00 00 00"}}},
            {"another id, byte 15 not 1",
             name,
             {{oruName, "0D | 00 01 2B 00 00 0C 00 00 00 05 63 61 6D 31 00"}},
             FailsWithFrames(0x84167504)},
            {"a name past the end",
             name,
             {{oruName, "0C | 00 01 2B 00 00 0C 00 00 00 09 63 61 6D 31 00"}},
             FailsWithFrames(0x8416750F)},
            {"no field length", name, {{oruName, "0C | 00 01 2B 00 00 0C 00 00"}}, FailsWithFrames(0x8416750F)},
            {"a version past the end",
             version,
             {{oruVersion, "0C | 00 01 2A 00 00 0C 00 00 00 08 31 30 32 30 30 33 00"}},
             FailsWithFrames(0x8416750F)},
            {"a version of 6 bytes",
             version,
             {{oruVersion, "0C | 00 01 2A 00 00 0C 00 00 00 06 31 30 32 30 30 00"}},
             FailsWithFrames(0x8416750F)},
            {"a longer version field",
             version,
             {{oruVersion, "0C | 00 01 2A 00 00 0C 00 00 00 09 41 41 31 30 32 30 30 33 00"}}},
        });
    RunWith(kApe, {
                      {"no sub-blocks",
                       name,
                       {{"58 13 | 27 01 FA 04 00 00", "14 | 00 00 7C 00 00 05 63 61 6D 31 00"}},
                       FailsWithFrames(0x8416750C)},
                      {"another sub-block",
                       version,
                       {{"58 13 | 29 01 FA 04 00 00", "14 | 00 01 7C 00 00 07 31 30 32 30 30 33 00"}},
                       FailsWithFrames(0x8416750F)},
                      {"a name past the end",
                       name,
                       {{"58 13 | 27 01 FA 04 00 00", "14 | 00 01 7C 00 00 06 63 61 6D 31 00"}},
                       FailsWithFrames(0x8416750F)},
                  });
}

TEST(DynamicCameraConfiguration, ChoosesItsRouteEveryTime)
{
    const auto configured = [](const wchar_t* value) {
        return [=](Sim::Host& host) {
            kOru(host);
            host.product.configuration[kServerType] = value;
        };
    };
    RunWith(configured(L"apetest"), {kOruName, kOruUpload});
    RunWith(configured(L"ApeTest"), {kApeName, kApeUpload});
    RunWith(kOru, {kOruVersion});

    Station station;
    kApe(station);
    const auto feature = station.Create<DynamicCameraConfiguration, I>();
    station.phone.Expect(kApeName.dialogue);
    EXPECT_OK(feature->ReadCameraConfigurationId(2, &ignored));
    SysFreeString(ignored);
    station.product.configuration.erase(kServerType);
    station.phone.Expect(kOruName.dialogue);
    EXPECT_OK(feature->ReadCameraConfigurationId(0x102, &ignored));
    SysFreeString(ignored);
    EXPECT_THAT(station.product.queries, ElementsAre(kServerType, kServerType));

    // The package and the folder property read no configuration.
    station.product.configuration[kServerType] = L"ApeTest";
    CComBSTR text;
    ASSERT_OK(feature->get_ConfigurationFileFolder(text.Put()));
    ExpectOutcome(feature->GetConfigurationVersion(CComBSTR(L"cam1").Get(), text.Put()), Fails(0x8416750B));
    EXPECT_THAT(station.product.queries, ElementsAre(kServerType, kServerType));
}

// The route comes through the first framework view, the data-package folder and collection through the second.
TEST(DynamicCameraConfiguration, AsksTheFrameworkViewsItNames)
{
    const struct {
        const char* failing;
        std::function<HRESULT(I&)> call;
        Dialogue dialogue;
        Outcome outcome;
    } cases[] = {
        {"IFrameworkView", kOruName.call, kOruName.dialogue, {}},
        {"IFrameworkView2", CALL(get_ConfigurationFileFolder(&ignored)), {}, FailsSilently(E_NOINTERFACE)},
        {"IFrameworkView2", CALL(GetConfigurationVersion(nullptr, &ignored)), {}, FailsSilently(E_NOINTERFACE)},
    };
    for (const auto& [failing, call, dialogue, outcome] : cases) {
        SCOPED_TRACE(failing);
        Station station;
        kApe(station);
        station.faults.FailOnce(failing);
        station.phone.Expect(dialogue);
        const auto feature = station.Create<DynamicCameraConfiguration, I>();
        ExpectOutcome(call(*feature), outcome);
        EXPECT_FALSE(station.faults.Pending());
    }
}

TEST(DynamicCameraConfiguration, MapsStatusesAndBadReplies)
{
    const std::map<int, unsigned long> oru{{1, 0x84167509},  {2, 0x8416750A},  {7, 0x84167506},
                                           {9, 0x8416750D},  {12, 0x84167505}, {24, 0x84167507},
                                           {30, 0x8416750E}, {31, 0x8416750C}, {32, 0x8416750F}};
    const std::map<int, unsigned long> ape{
        {4, 0x84167514}, {22, 0x84167505}, {25, 0x84167515}, {67, 0x84167507}, {83, 0x84167513}};
    const Cases<DynamicCameraConfiguration, I> oruCases{kOru};
    const Cases<DynamicCameraConfiguration, I> apeCases{kApe};
    for (const Row& row : {kOruName, kOruVersion, kOruUpload})
        oruCases.RunStatuses(row, 10, oru, 0x84167508);
    for (const Row& row : {kApeName, kApeVersion, kApeUpload})
        apeCases.RunStatuses(row, 10, ape, 0x84167508);
    // The common "not authenticated" reply is just another message here.
    oruCases.RunBadReplies({kOruName, kOruVersion, kOruUpload}, FailsWithFrames(0x84167504),
                           FailsWithFrames(0x84167504));
    apeCases.RunBadReplies({kApeName, kApeVersion, kApeUpload}, FailsWithFrames(0x84167504),
                           FailsWithFrames(0x84167504));
}

TEST(DynamicCameraConfiguration, UploadsTheFirstRecordInChunks)
{
    const TemporaryFolder root;
    const Bytes oruPackage = Sim::DccPackage({{0x21, Pattern(130'000 - 8)}, {0x22, Pattern(30)}});
    const Bytes apePackage = Sim::DccPackage({{0x31, Pattern(4'001 - 8)}, {0x32, Pattern(30)}});
    const Bytes exactPackage = PackageOfSize(2'000);
    const ByteView oru(oruPackage);
    const ByteView ape(apePackage);

    const Dialogue oruTurns{
        Chunk("61 97 | 05 01 29 00 FF F8 01 02 FF F0", oru.Slice(0, 65'520), 0, kOruOk),
        Chunk("61 97 | 05 01 29 00 FB E8 02 02 FB E0", oru.Slice(65'520, 64'480), 0, kOruOk),
    };
    const Dialogue apeTurns{
        Chunk("58 13 | 28 02 FA 04 05 00 04 07 DC 8E 00 00 07 D0 00 00 00 00", ape.Slice(0, 2'000), 0, kApeOk),
        Chunk("58 13 | 28 02 FA 04 05 00 04 07 DC 8E 00 00 07 D0 00 00 07 D0", ape.Slice(2'000, 2'000), 0, kApeOk),
        Chunk("58 13 | 28 02 FA 04 05 00 04 00 10 8F 00 00 00 01 00 00 0F A0", ape.Slice(4'000, 1), 3, kApeOk),
    };
    const Dialogue exactTurns{
        Chunk("58 13 | 28 02 FA 04 05 00 04 07 DC 8F 00 00 07 D0 00 00 00 00", exactPackage, 0, kApeOk)};

    root.Write(L"DCCProductData\\big.dcc", oruPackage);
    root.Write(L"DCCProductData\\odd.dcc", apePackage);
    root.Write(L"DCCProductData\\exact.dcc", exactPackage);
    const Prepare fromFiles = [&](Sim::Host& host) { host.product.dataPackageFolder = root.Path(); };
    const Prepare fromCollection = [&](Sim::Host& host) {
        host.product.dataPackageFolder = kDataFolder;
        host.framework.dataPackages.Add(kDataFolder, L"1")
            .Add(L"big.dcc", oruPackage)
            .Add(L"odd.dcc", apePackage)
            .Add(L"exact.dcc", exactPackage);
    };
    for (const Prepare& source : {fromFiles, fromCollection}) {
        RunWith(source, {{"130000 bytes to the camera server", Write(5, L"big"), oruTurns}});
        RunWith(OnApeRoute(source), {
                                        {"4001 bytes to the APE test server", Write(5, L"odd"), apeTurns},
                                        {"2000 bytes in one chunk", Write(5, L"exact"), exactTurns},
                                    });
    }

    // A failure ends the upload.
    Dialogue oruFailure{oruTurns[0]};
    oruFailure[0].replies[0] = FromHex("98 | 0C");
    Dialogue apeFailure{apeTurns[0], apeTurns[1]};
    apeFailure[1].replies[0] = FromHex("14 | 00 00");
    RunWith(fromCollection,
            {{"the camera server refuses the first chunk", Write(5, L"big"), oruFailure, FailsWithFrames(0x84167505)}});
    RunWith(OnApeRoute(fromCollection), {{"the APE test server answers without sub-blocks", Write(5, L"odd"),
                                          apeFailure, FailsWithFrames(0x8416750C)}});
}

TEST(DynamicCameraConfiguration, SendsNothingOfABadPackage)
{
    // 255 chunks can be numbered, and the first goes out; one byte more, and nothing does.
    for (const std::size_t size : {255 * 65'520, 255 * 65'520 + 1}) {
        SCOPED_TRACE(size);
        Station station;
        station.product.dataPackageFolder = kDataFolder;
        Bytes& package = station.framework.dataPackages.Add(kDataFolder, L"1").Add(L"cam1.dcc", {}).items[0].content;
        package.resize(size);
        package[5] = HighByte16(size >> 8);
        package[6] = HighByte16(size);
        package[7] = LowByte(size);
        package = Sim::Sealed(std::move(package));
        const bool fits = size % 65'520 == 0;
        if (fits)
            station.phone.Expect(
                {Chunk("61 97 | 01 01 29 00 FF F8 01 FF FF F0", ByteView(package).Slice(0, 65'520), 0, "98 | 0C")});
        const auto feature = station.Create<DynamicCameraConfiguration, I>();
        ExpectOutcome(feature->WriteCameraConfigurationData(1, CComBSTR(L"cam1").Get()),
                      fits ? FailsWithFrames(0x84167505) : Fails(0x8416750B));
    }
    RunWith(OnApeRoute(InCollection(kSmallPackage)), {{"no such package", WRITE(L"cam2"), {}, Fails(0x84167501)}});

    // A package is measured in 32 bits: one of 4 GB or more is refused, not read as the bytes that its size's low 32
    // bits count. The file is sparse and takes no room.
    constexpr LONGLONG k4GB = 0x1'0000'0000;
    {
        Station station;
        InCollection(kSmallPackage)(station);
        station.framework.dataPackages.packages[0].items[0].zeros = k4GB;
        const auto feature = station.Create<DynamicCameraConfiguration, I>();
        ExpectOutcome(feature->WriteCameraConfigurationData(1, CComBSTR(L"cam1").Get()), Fails(0x8416750B));
    }
    {
        const TemporaryFolder root;
        const std::wstring path = root.Write(L"DCCProductData\\cam1.dcc", kSmallPackage);
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER size{};
        size.QuadPart = k4GB + static_cast<LONGLONG>(kSmallPackage.size());
        EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
        CloseHandle(file);
        Station station;
        station.product.dataPackageFolder = root.Path();
        const auto feature = station.Create<DynamicCameraConfiguration, I>();
        ExpectOutcome(feature->WriteCameraConfigurationData(1, CComBSTR(L"cam1").Get()), Fails(0x8416750B));
    }

    Station station;
    Bytes damaged = kSmallPackage;
    damaged[3] = 2;
    InCollection(damaged)(station);
    const auto feature = station.Create<DynamicCameraConfiguration, I>();
    EXPECT_HR(feature->WriteCameraConfigurationData(0, CComBSTR(L"cam1").Get()), 0x8416750B);
    EXPECT_THAT(TakeErrorText(), HasSubstr("package cam1 is not valid"));
}

TEST(DynamicCameraConfiguration, TracesItsSteps)
{
    const auto traces = [](const Prepare& prepare, const Row& row) {
        Station station;
        prepare(station);
        station.phone.Expect(row.dialogue);
        const auto feature = station.Create<DynamicCameraConfiguration, I>();
        EXPECT_OK(row.call(*feature));
        return station.log.Traces();
    };
    const std::string prefix = "CDynamicCameraConfiguration::";
    EXPECT_THAT(traces(kOru, kOruUpload),
                ElementsAre(prefix + "WriteCameraConfigurationData", prefix + "ReadKvoApiConfiguration",
                            prefix + "LoadConfigurationFile", prefix + "GetDataPackageFolder",
                            prefix + "UploadOruConfigurationData"));
    EXPECT_THAT(traces(kApe, kApeUpload),
                ElementsAre(prefix + "WriteCameraConfigurationData", prefix + "ReadKvoApiConfiguration",
                            prefix + "LoadConfigurationFile", prefix + "GetDataPackageFolder",
                            prefix + "UploadApeConfigurationData"));
    EXPECT_THAT(traces(kOru, kOruName),
                ElementsAre(prefix + "ReadCameraConfigurationId", prefix + "ReadKvoApiConfiguration",
                            prefix + "QueryOruCameraNameString"));
    EXPECT_THAT(traces(kApe, kApeVersion),
                ElementsAre(prefix + "ReadConfigurationVersionFromProduct", prefix + "ReadKvoApiConfiguration",
                            prefix + "QueryApeDCCVersion"));
    EXPECT_THAT(traces(kOru, kOruVersion), Contains(prefix + "QueryOruDCCVersion"));
    EXPECT_THAT(traces(kApe, kApeName), Contains(prefix + "QueryApeCameraNameString"));
}

} // namespace

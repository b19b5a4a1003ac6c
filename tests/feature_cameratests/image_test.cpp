#include "camera.h"

namespace {

// "c:\cmrtst42.tmp" in big-endian units.
const std::string kProductFileName =
    "00 63 00 3A 00 5C 00 63 00 6D 00 72 00 74 00 73 00 74 00 34 00 32 00 2E 00 74 00 6D 00 70";

Bytes Pattern(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

// A chunk reply: [00 01][04 .. .. more .. ..][length][offset][data].
std::string ChunkReply(std::uint32_t offset, const Bytes& data, bool more, std::size_t announced = SIZE_MAX)
{
    const std::size_t length = announced == SIZE_MAX ? data.size() : announced;
    Bytes body{0x00,
               0x01,
               0x04,
               0x0C,
               0x00,
               std::uint8_t(more ? 0x8E : 0x8F),
               0x00,
               0x00,
               std::uint8_t(length >> 8),
               std::uint8_t(length),
               std::uint8_t(offset >> 24),
               std::uint8_t(offset >> 16),
               std::uint8_t(offset >> 8),
               std::uint8_t(offset)};
    body.insert(body.end(), data.begin(), data.end());
    return "14 | " + ToHex(body);
}

const char* kTransfer = "58 13 | 34 02 F9 08 01 0F 02 04 00 00 FA 04 01 00";

std::string Acknowledge(std::string_view length) { return "58 13 | 34 01 F0 08 20 00 00 00 " + std::string(length); }

HRESULT SaveSos(const CComPtr<ICameraTests13>& feature, const std::wstring& path)
{
    return feature->SaveImageToPC(1, 16, 2, 4, CComBSTR(path).Get());
}

TEST(CameraImage, ArrivesChunkByChunkOnTheTestServer)
{
    const TemporaryFolder folder;
    const auto path = folder.Path() + L"\\bild \u00fc\u20ac.raw";
    const Bytes first = Pattern(2000, 1);
    const Bytes second = Pattern(500, 9);

    Station station;
    Sos(station);
    const auto feature = station.Create<CameraTests, ICameraTests13>();
    station.phone.Expect({{kTransfer, ChunkReply(0, first, true)},
                          {Acknowledge("07 D0"), ChunkReply(2000, second, false)},
                          {Acknowledge("01 F4")}});
    ASSERT_OK(SaveSos(feature, path));
    Bytes expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(folder.Read(path.substr(folder.Path().size() + 1)), expected);
    EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(20000, 5000)); // only the first chunk waits longer

    // Out of order, the second time with a time-out of its own and the mode of the last activation.
    station.log.records.clear();
    EXPECT_OK(feature->put_Timeout(0, 60000));
    EXPECT_OK(feature->put_Timeout(1, 1234));
    LONG timeout = 0;
    EXPECT_OK(feature->get_Timeout(0, &timeout));
    EXPECT_EQ(timeout, 60000);
    EXPECT_OK(feature->get_Timeout(1, nullptr)); // no such time-out, so nothing to write
    ExpectOutcome(feature->get_Timeout(0, nullptr), Fails(0x84161206));
    EXPECT_EQ(station.log.Traces(), std::vector<std::string>(5, "CCameraTests::SaveImageToPC"));
    CComPtr<ICameraActivationSettings> activation;
    ASSERT_OK(feature->CreateCameraActivationSettings(activation.Put()));
    EXPECT_OK(activation->put_ActivationMode(2));
    station.phone.Expect(
        {{"58 13 | 57 03 4E 08 58 59 00 00 00 00 FA 04 01 00 F7 04 00 02", "14 | 00 00"},
         {"58 13 | 34 03 F9 08 03 01 06 10 00 00 FA 04 03 00 F7 04 00 02", ChunkReply(3, {7, 8}, true)},
         {Acknowledge("00 02"), ChunkReply(0, {4, 5, 6}, false)},
         {Acknowledge("00 03")}});
    station.phone.receiveTimeouts.clear();
    EXPECT_OK(feature->Start(activation.Get()));
    ASSERT_OK(feature->SaveImageToPC(3, 1, 6, 16, CComBSTR(path).Get()));
    EXPECT_EQ(folder.Read(path.substr(folder.Path().size() + 1)), (Bytes{4, 5, 6, 7, 8}));
    EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(5000, 60000, 5000));
}

TEST(CameraImage, SavesOnlyWhatThePhoneSent)
{
    const TemporaryFolder folder;
    const Bytes old{'o', 'l', 'd'};
    const Bytes some = Pattern(16, 3);
    struct Row {
        std::string name;
        Dialogue dialogue;
        unsigned long hr;
    };
    const std::vector<Row> rows{
        {"a reply shorter than the chunk header", {{kTransfer, "14 | 00 01 04 0C 00 8F 00 00 00"}}, 0x84161208},
        {"a chunk that announces more than it carries", {{kTransfer, ChunkReply(0, some, false, 17)}}, 0x84161208},
        {"a second reply shorter than the chunk header",
         {{kTransfer, ChunkReply(0, some, true)}, {Acknowledge("00 10"), "14 | 00 01 04 0C 00 8F 00 00 00"}},
         0x84161208},
        {"a gap",
         {{kTransfer, ChunkReply(0, some, true)},
          {Acknowledge("00 10"), ChunkReply(17, some, false)},
          {Acknowledge("00 10")}},
         0x84161208},
        {"a chunk beyond 10,000,000 bytes", {{kTransfer, ChunkReply(9'999'990, some, false)}}, 0x84161208},
        {"an offset that wraps around", {{kTransfer, ChunkReply(0xFFFFFFF8, some, false)}}, 0x84161208},
        {"two sub-blocks", {{kTransfer, "14 | 00 02 04 0C 00 8F 00 00 00 00 00 00 00 00"}}, 0x8416122C},
        {"another sub-block", {{kTransfer, "14 | 00 01 05 0C 00 8F 00 00 00 00 00 00 00 00"}}, 0x84161232},
        {"status 25", {{kTransfer, "14 | 19 00"}}, 0x84161234},
        {"a failed second chunk",
         {{kTransfer, ChunkReply(0, some, true)}, {Acknowledge("00 10"), "14 | 43 00"}},
         0x8416121E},
    };
    for (const auto& [name, dialogue, hr] : rows) {
        SCOPED_TRACE(name);
        const auto path = folder.Write(L"old.raw", old);
        Station station;
        Sos(station);
        const auto feature = station.Create<CameraTests, ICameraTests13>();
        station.phone.Expect(dialogue);
        ExpectOutcome(SaveSos(feature, path), FailsWithFrames(hr));
        EXPECT_EQ(folder.Read(L"old.raw"), old);
        EXPECT_EQ(station.phone.receiveTimeouts.at(0), 20000u);
        station.phone.Expect({{"58 46 | 10 01 00 00 00 00", "47 | 00 00"}}); // the raised time-out is gone
        EXPECT_OK(feature->FlashLight(1));
        EXPECT_EQ(station.phone.receiveTimeouts.back(), 5000u);
    }

    Station station;
    Sos(station);
    const auto feature = station.Create<CameraTests, ICameraTests13>();
    station.phone.Expect({{kTransfer, ChunkReply(0, some, false)}, {Acknowledge("00 10")}});
    const auto folderAsFile = folder.Path();
    ExpectOutcome(SaveSos(feature, folderAsFile), Fails(0x80070005)); // the system's own code and text
    ExpectOutcome(feature->SaveImageToPC(1, 16, 2, 4, nullptr), Fails(0x84161206));
}

// The camera server saves on the phone; the host copies the file and removes it there.
struct CameraServerSave : Station {
    CameraServerSave(LONG major, LONG minor)
    {
        Kyr(*this);
        servers.Set(0x61, major, minor);
        phone.onRequest = [this](std::span<const BYTE> request) {
            if (request[3] == 0x61 && request[9] == 0x06)
                productFiles.files[L"c:\\cmrtst42.tmp"] = {1, 2, 3};
        };
    }
};

TEST(CameraImage, IsSavedByTheCameraServer)
{
    const TemporaryFolder folder;
    const auto path = folder.Path() + L"\\\u00e4.jpg";
    {
        CameraServerSave station(5, 0);
        const auto feature = station.Create<CameraTests, ICameraTests11>();
        station.phone.Expect(
            {{"61 06 | 01 04 0E 08 00 01 02 80 01 E0 0F 04 00 00 09 04 00 00 0C 00 00 24 00 1E " + kProductFileName,
              "08 | 00", "07 | 00"}});
        ASSERT_OK(Station::As<ICameraTests13>(feature)->SaveImageToPC(1, 16, 2, 99, CComBSTR(path).Get()));
        EXPECT_EQ(folder.Read(L"\u00e4.jpg"), (Bytes{1, 2, 3}));
        EXPECT_THAT(station.productFiles.calls,
                    ElementsAre("Prepare 1", "Remove c:\\cmrtst42.tmp",
                                testing::StartsWith("Copy c:\\cmrtst42.tmp to "), "Remove c:\\cmrtst42.tmp"));
        EXPECT_TRUE(station.productFiles.files.empty());
        EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(5000, 5000));
    }
    {
        CameraServerSave station(4, 3);
        const auto feature = station.Create<CameraTests, ICameraTests11>();
        EXPECT_OK(feature->put_Timeout(0, 30000));
        station.phone.Expect(
            {{"61 06 | 02 04 0E 08 00 01 01 40 00 F0 0F 04 00 01 00 04 4B 00 0C 24 00 00 00 1E " + kProductFileName,
              "07 | 00"}});
        ASSERT_OK(feature->SaveImageToPC(2, 3, 10, CComBSTR(path).Get()));
        EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(30000));
    }
    {
        CameraServerSave station(11, 0); // the explicit form carries four more bytes from version 10 on
        const auto feature = station.Create<CameraTests, ICameraTests11>();
        station.phone.Expect(
            {{"61 06 | 01 00 00 00 00 04 0E 08 00 01 00 10 00 0C 0F 04 00 00 09 04 06 00 0C 00 00 24 00 1E " +
                  kProductFileName,
              "07 | 00"}});
        ASSERT_OK(feature->SaveImageToPC(1, 22, 0, CComBSTR(path).Get()));
    }
    {
        CameraServerSave station(3, 2); // the old form
        const auto feature = station.Create<CameraTests, ICameraTests2>();
        const auto settings = Settings1(*feature, 1);
        settings->put_ImageFormat(17);
        settings->put_Resolution(8);
        station.phone.Expect(
            {{"61 06 | 01 02 00 00 00 02 09 04 01 00 0C 24 00 00 00 1E " + kProductFileName, "07 | 00"}});
        ASSERT_OK(feature->SaveImageToPC(settings.Get(), CComBSTR(path).Get()));
    }
}

TEST(CameraImage, RefusesOnTheCameraServer)
{
    const TemporaryFolder folder;
    const CComBSTR path(folder.Path() + L"\\x.jpg");
    {
        CameraServerSave station(3, 1);
        const auto feature = station.Create<CameraTests, ICameraTests11>();
        ExpectOutcome(feature->SaveImageToPC(1, 16, 2, path.Get()), Fails(0x84161201));
        EXPECT_THAT(station.productFiles.calls, IsEmpty());
    }
    const auto save = [&](LONG major, LONG format, LONG resolution, Dialogue dialogue, Outcome outcome) {
        CameraServerSave station(major, 5);
        const auto feature = station.Create<CameraTests, ICameraTests11>();
        station.phone.Expect(dialogue);
        ExpectOutcome(feature->SaveImageToPC(1, format, resolution, path.Get()), outcome);
        EXPECT_FALSE(folder.Read(L"x.jpg"));
    };
    save(3, 16, 19, {}, Fails(0x84161201));
    save(5, 15, 2, {}, Fails(0x84161211));
    save(5, 16, 12, {}, Fails(0x84161211));
    save(5, 16, 22, {}, Fails(0x84161201));
    save(3, 16, 3, {}, Fails(0x84161211));
    const std::string request =
        "61 06 | 01 04 0E 08 00 01 02 80 01 E0 0F 04 00 00 09 04 00 00 0C 00 00 24 00 1E " + kProductFileName;
    save(5, 16, 2, {{request, "07 | 1D"}}, FailsWithFrames(0x84161212));
    save(5, 16, 2, {{request, "08 | 00", "09 | 00"}}, FailsWithFrames(0x84161208));
    save(5, 16, 2, {{request, "08 | 00"}}, FailsSilently(Sim::kTimedOut));

    CameraServerSave station(5, 0);
    station.faults.FailOnce("GetServerVersion", E_ACCESSDENIED);
    const auto feature = station.Create<CameraTests, ICameraTests11>();
    ExpectOutcome(feature->SaveImageToPC(1, 16, 2, path.Get()), FailsSilently(E_ACCESSDENIED));
    station.detection.Withdraw(__uuidof(IProductServerInformation));
    ExpectOutcome(feature->SaveImageToPC(1, 16, 2, path.Get()), Fails(0x84161206));
    const auto settingsForm = station.Create<CameraTests, ICameraTests2>(); // this form does not report it
    ExpectOutcome(settingsForm->SaveImageToPC(Settings1(*settingsForm).Get(), path.Get()), FailsSilently(0x84161206));

    Station unset; // no route
    const auto fourth = unset.Create<CameraTests, ICameraTests4>();
    ExpectOutcome(fourth->SaveImageToPC(1, 16, 2, path.Get()), Fails(0x84161211));
    const auto first = Station::As<ICameraTests2>(fourth);
    ExpectOutcome(first->SaveImageToPC(Settings1(*first).Get(), path.Get()), Fails(0x84161211));

    Station sos;
    Sos(sos);
    const auto second = sos.Create<CameraTests, ICameraTests2>();
    ExpectOutcome(second->SaveImageToPC(Settings1(*second).Get(), path.Get()), Fails(0x84161201));
    const auto third = sos.Create<CameraTests, ICameraTests3>();
    ExpectOutcome(third->SaveImageToPC(Settings2(*third).Get(), path.Get()), FailsSilently(0x84161201));
}

TEST(CameraImage, TakesTheLargestSizeOfEachCamera)
{
    const TemporaryFolder folder;
    const CComBSTR path(folder.Path() + L"\\x.jpg");
    CameraServerSave station(5, 0);
    const auto feature = station.Create<CameraTests, ICameraTests11>();
    const auto sizes = [](std::string_view pairs, std::string_view count) {
        return "0C | 00 00 00 00 00 02 01 04 00 00 0E 10 00 " + std::string(count) + " " + std::string(pairs);
    };
    const auto save = [&](std::string_view camera, std::string_view size) {
        return Sim::Turn("61 06 | " + std::string(camera) + " 04 0E 08 00 01 " + std::string(size) +
                             " 0F 04 00 00 09 04 00 00 0C 00 00 24 00 1E " + kProductFileName,
                         "07 | 00");
    };
    station.phone.Expect({{"61 0B | 01 01 0E 00", sizes("02 80 01 E0 06 40 04 B0 04 B0 06 40", "03")},
                          save("01", "06 40 04 B0"),
                          save("01", "06 40 04 B0"),
                          {"61 0B | 02 01 0E 00", sizes("00 10 00 0C", "01")},
                          save("02", "00 10 00 0C")});
    EXPECT_OK(feature->SaveImageToPC(1, 16, 19, path.Get()));
    EXPECT_OK(feature->SaveImageToPC(1, 16, 19, path.Get())); // the list is kept
    EXPECT_OK(feature->SaveImageToPC(2, 16, 19, path.Get())); // another camera has a list of its own

    // A list that the phone refuses is reported by its exchange, then once more as the size's failure; a phone that
    // stays silent is not reported at all.
    const auto refused = [&](Sim::Turn turn, Outcome outcome, std::size_t reports) {
        station.log.records.clear();
        station.phone.Expect({std::move(turn)});
        ExpectOutcome(feature->SaveImageToPC(1, 16, 19, path.Get()), outcome);
        const auto errors = station.log.Errors();
        EXPECT_EQ(errors.size(), reports);
        EXPECT_EQ(
            std::ranges::count_if(errors, [&](const std::string& line) { return line.starts_with(ToHex(outcome.hr)); }),
            reports);
    };
    refused({"61 0B | 01 01 0E 00", "0C | 03"}, Fails(0x8416121F), 2);
    refused({"61 0B | 01 01 0E 00", "0D | 00"}, Fails(0x84161208), 2);
    refused({"61 0B | 01 01 0E 00", "F0 | 17 00 00 00 00 00"}, Fails(0x8403002E), 1); // the first is not logged
    refused({"61 0B | 01 01 0E 00"}, FailsSilently(Sim::kTimedOut), 0);
}

} // namespace

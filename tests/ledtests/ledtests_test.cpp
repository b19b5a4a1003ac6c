#include "com/dispatch.h"
#include "support/cases.h"

namespace {

// A successful answer to test 1: column 1 of the LEDs 0-8 is 1..9, column 0 is 10..17 and -2, the supply 4000, the
// charge pumps 5000, 5001 and -1.
const char* kResults = "39 | 01 00 AA AA AA AA 23 AA"
                       " 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09"
                       " 00 0A 00 0B 00 0C 00 0D 00 0E 00 0F 00 10 00 11 FF FE"
                       " 0F A0 13 88 13 89 FF FF AA AA";
const char* kPlainTest = "3A 39 | 01 00 00 00 00 00";

struct Bench {
    Station station;
    CComPtr<ILedTests> feature = station.Create<LedTests, ILedTests>();
    CComPtr<ILedTestValues> values = NewValues();

    CComPtr<ILedTestValues> NewValues() const
    {
        CComPtr<ILedTestValues> made;
        EXPECT_OK(feature->CreateLedTestValues(made.Put()));
        return made;
    }

    CComPtr<ILedTestResultValues> Results() const { return Station::As<ILedTestResultValues>(values); }

    HRESULT Test(const std::string& request, const std::string& reply, BYTE testId = 1)
    {
        station.phone.Expect({{request, reply}});
        return feature->LedTest(testId, values.Get());
    }

    // LED voltages by column, then the supply and the charge pumps.
    std::vector<LONG> AllResults() const
    {
        std::vector<LONG> all;
        LONG value = 0;
        for (LONG column : {1, 0}) {
            for (LONG led = 0; led < 9; ++led) {
                EXPECT_OK(Results()->get_LedVoltage(led, column, &value));
                all.push_back(value);
            }
        }
        all.push_back(Get(Results(), &ILedTestResultValues::get_SupplyVoltage));
        for (LONG pump = 0; pump < 3; ++pump) {
            EXPECT_OK(Results()->get_ChargePumpOutputVoltage(pump, &value));
            all.push_back(value);
        }
        return all;
    }
};

const std::vector<LONG> kDecoded{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -2, 4000, 5000, 5001, -1};

TEST(LedTests, HasItsInterfaces)
{
    ExpectInterface(L"ILedTests", L"{B5F4AC1E-BE9B-4114-9C51-659F67FD511F}", "CreateLedTestValues LedTest");
    ExpectInterface(L"ILedTestValues", L"{414EE565-58D2-4DCF-9892-415F25545329}", "put_LedCurrentType put_LedCurrent");
    ExpectInterface(L"ILedTestResultValues", L"{83545A00-510E-4041-8CC7-FF3806D562C0}",
                    "get_LedVoltage get_SupplyVoltage get_ChargePumpOutputVoltage");

    // Only ILedTests, and of the values only ILedTestValues, answer with error information; there is no event source.
    Bench bench;
    const auto feature = Station::As<ISupportErrorInfo>(bench.feature);
    EXPECT_OK(feature->InterfaceSupportsErrorInfo(__uuidof(ILedTests)));
    EXPECT_HR(feature->InterfaceSupportsErrorInfo(__uuidof(ILedTestValues)), S_FALSE);
    const auto values = Station::As<ISupportErrorInfo>(bench.values);
    EXPECT_OK(values->InterfaceSupportsErrorInfo(__uuidof(ILedTestValues)));
    EXPECT_HR(values->InterfaceSupportsErrorInfo(__uuidof(ILedTestResultValues)), S_FALSE);
    CComPtr<IConnectionPointContainer> container;
    EXPECT_HR(bench.feature->QueryInterface(IID_PPV_ARGS(container.Put())), E_NOINTERFACE);
}

TEST(LedTests, SendsTheCurrentsAndDecodesTheVoltages)
{
    Bench bench;
    EXPECT_EQ(bench.AllResults(), std::vector<LONG>(22, 0));
    ASSERT_OK(bench.values->put_LedCurrent(0, 0x11));
    ASSERT_OK(bench.values->put_LedCurrent(8, 255));

    // Type 0 carries no currents, whatever was set.
    EXPECT_OK(bench.Test(kPlainTest, kResults));
    EXPECT_EQ(bench.AllResults(), kDecoded);

    // 0x8000 is the lowest voltage: the values are signed.
    ASSERT_OK(bench.values->put_LedCurrentType(2));
    const std::string zeros = " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    EXPECT_OK(bench.Test("3A 39 | 07 02 00 00 00 01 22 0C 11 00 00 00 00 00 00 00 FF 00",
                         "39 | 07 00 00 00 00 00 23 00" + zeros + zeros + " 80 00 00 00 00 00 00 00 00 00", 7));
    auto expected = std::vector<LONG>(22, 0);
    expected[18] = -32768;
    EXPECT_EQ(bench.AllResults(), expected);
}

TEST(LedTests, RefusesValuesOutOfRange)
{
    Bench bench;
    const auto& in = bench.values;
    const auto out = bench.Results();
    LONG voltage = 0;
    const struct {
        const char* name;
        std::function<HRESULT()> call;
        Outcome outcome;
    } rows[] = {
        {"type 3", [&] { return in->put_LedCurrentType(3); }, Fails(0x84167600)},
        {"type -1", [&] { return in->put_LedCurrentType(-1); }, Fails(0x84167600)},
        {"LED 9", [&] { return in->put_LedCurrent(9, 0); }, Fails(0x84167600)},
        {"LED -1", [&] { return in->put_LedCurrent(-1, 0); }, Fails(0x84167600)},
        {"current 256", [&] { return in->put_LedCurrent(0, 256); }, Fails(0x84167600)},
        {"null voltage first", [&] { return out->get_LedVoltage(9, 0, nullptr); }, Fails(0x84167601)},
        {"LED voltage 9", [&] { return out->get_LedVoltage(9, 0, &voltage); }, Fails(0x84167600)},
        {"column 2", [&] { return out->get_LedVoltage(0, 2, &voltage); }, Fails(0x84167600)},
        {"null supply", [&] { return out->get_SupplyVoltage(nullptr); }, Fails(0x84167601)},
        {"pump 3 first", [&] { return out->get_ChargePumpOutputVoltage(3, nullptr); }, Fails(0x84167600)},
        {"null pump", [&] { return out->get_ChargePumpOutputVoltage(2, nullptr); }, Fails(0x84167601)},
    };
    ASSERT_OK(in->put_LedCurrentType(1));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectOutcome(row.call(), row.outcome);
    }

    // Refused values change nothing.
    EXPECT_OK(bench.Test("3A 39 | 01 01 00 00 00 01 22 0C 00 00 00 00 00 00 00 00 00 00", kResults));
}

HRESULT TestWithNewValues(ILedTests& feature)
{
    CComPtr<ILedTestValues> values;
    EXPECT_OK(feature.CreateLedTestValues(values.Put()));
    return feature.LedTest(1, values.Get());
}

// Another implementation of the values, which the test cannot work on.
struct ForeignValues : CComCoClass<Duals<ILedTestValues>> {
    STDMETHODIMP put_LedCurrentType(LONG) override { return S_OK; }
    STDMETHODIMP put_LedCurrent(LONG, LONG) override { return S_OK; }
};

TEST(LedTests, ReportsFailedTests)
{
    const Cases<LedTests, ILedTests> tests;
    const Case<ILedTests> good{"good", &TestWithNewValues, {{kPlainTest, kResults}}};
    tests.Run({good});
    tests.RunStatuses(good, 11, {{1, 0x84167603}, {15, 0x84167604}, {16, 0x84167605}, {17, 0x84167606}}, 0x84167607,
                      Fails);

    const std::string results = kResults;
    const auto answer = [&](std::string reply) { return Dialogue{{kPlainTest, reply}}; };
    tests.Run({
        {"any message id", &TestWithNewValues, answer("3A" + results.substr(2))},
        {"another test", &TestWithNewValues, answer("39 | 02" + results.substr(7)), Fails(0x84167602)},
        {"one byte more", &TestWithNewValues, answer(results + " 00"), Fails(0x84167608)},
        {"one byte less", &TestWithNewValues, answer(results.substr(0, results.size() - 3)), Fails(0x84167608)},
        {"another sub-block", &TestWithNewValues, answer("39 | 01 00 AA AA AA AA 24" + results.substr(25)),
         Fails(0x84167608)},
        {"no payload", &TestWithNewValues, answer("39 |"), Fails(0x8400A004)},
        {"no values", CALL(LedTest(1, nullptr)), {}, Fails(0x84167601)},
        {"foreign values",
         [](ILedTests& it) { return it.LedTest(1, CComObject<ForeignValues>::CreateInstance().Get()); },
         {},
         Fails(E_INVALIDARG)},
    });
}

TEST(LedTests, RefuseANullPlaceForNewValuesWithoutAReport)
{
    Bench bench;
    bench.station.log.records.clear();
    ExpectOutcome(bench.feature->CreateLedTestValues(nullptr), FailsSilently(E_POINTER));
    EXPECT_THAT(bench.station.log.Errors(), IsEmpty());
    EXPECT_THAT(bench.station.log.Traces(), ElementsAre("CLedTests::CreateLedTestValues"));
}

TEST(LedTests, KeepsTheLastResultsAfterAFailure)
{
    Bench bench;
    ASSERT_OK(bench.Test(kPlainTest, kResults));
    const std::string status5 = "39 | 01 05" + std::string(kResults).substr(10);
    EXPECT_HR(bench.Test(kPlainTest, status5), 0x84167607);
    EXPECT_THAT(TakeErrorText(), HasSubstr("status 5."));
    EXPECT_HR(bench.Test(kPlainTest, std::string(kResults) + " 00"), 0x84167608);
    EXPECT_EQ(bench.AllResults(), kDecoded);
}

} // namespace

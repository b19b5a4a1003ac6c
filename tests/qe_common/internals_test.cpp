// What no call of the DLL can provoke, tested on the code itself.

#include "qe_common/communicationstream/kvocommunicationstream.h"
#include "qe_common/communicationstream/qmxmessageex.h"
#include "qe_common/errorreporting.h"
#include "qe_common/exceptions.h"
#include "qe_common/framereporting.h"
#include "support/cases.h"

#include <bit>

using namespace Kvo::Communication;

namespace {

TEST(Errors, EachKindOfExceptionHasItsCodeAndText)
{
    const struct {
        std::function<void()> body;
        unsigned long code;
        const char* text;
    } cases[] = {
        {[] { CheckHr(E_FAIL); }, 0x80004005, nullptr},
        {[] { ThrowIfNoInterface(nullptr, &IID_IDispatch); }, 0x80004002, nullptr},
        {[] { ThrowIfFalse(false, 0x840E0005); }, 0x840E0005, "Test framework error: The object was used"},
        {[] { ThrowIfFalse(false, E_INVALIDARG); }, 0x80070057, "System error: "},
        {[] { ThrowIfFalse(false, E_POINTER); }, 0x80004003, "COM error: "},
        {[] { throw Kvo::CException("here"); }, 0x840E0002, "a failed check"},
        {[] { throw std::bad_alloc(); }, 0x8007000E, "System error: "},
        {[] { throw std::out_of_range("100% %2"); }, 0x840E0503, "out of range: 100% %2."},
        {[] { counting_ptr<Bytes>()->clear(); }, 0x840E0504, "use of NULL counting_ptr"},
        {[] { throw std::runtime_error("other"); }, 0x840E0001, "standard exception"},
        {[] { throw 1; }, 0x840E0003, "unknown type"},
    };
    for (const auto& [body, code, text] : cases) {
        EXPECT_HR(CatchAll(NoLog(), body), code);
        if (text)
            EXPECT_THAT(TakeErrorText(), HasSubstr(text));
        else
            EXPECT_FALSE(TakeErrorInfo());
    }
}

TEST(Errors, InsertsThatAreMissingOrOfAnotherKindDoNoHarm)
{
    ReportAudioVisualError(NoLog(), 0x84161805);
    EXPECT_THAT(TakeErrorText(), testing::EndsWith("[server: ; request: ; reply: ]"));
    ReportAudioVisualError(NoLog(), 0x84161805, {-7, "a"});
    EXPECT_THAT(TakeErrorText(), testing::EndsWith("[server: -7; request: a; reply: ]"));
}

TEST(Errors, ACodeWithoutATextDoesNotShowItsHeadingAlone)
{
    EXPECT_HR(ReportAudioVisualError(NoLog(), 0x8416FFFF), 0x8416FFFF);
    EXPECT_THAT(TakeErrorText(), testing::AllOf(testing::Not(IsEmpty()), testing::Not(HasSubstr("Audiovisual"))));
}

TEST(Errors, HexDumpsEndAfterAHundredBytes)
{
    EXPECT_EQ(HexDump(FromHex("00 0A FF")), "00,0a,ff");
    EXPECT_THAT(HexDump(FromHex("11*99 22")), testing::EndsWith("11,22"));
    EXPECT_THAT(HexDump(FromHex("11*99 22 33")), testing::EndsWith("11,22|Truncated|"));
}

TEST(Message, ChecksItsArgumentsAndKeepsItsTail)
{
    CQmxMessage message(NoLog());
    ByteView payload;
    ExpectOutcome(message.SetHeaderByte(10, 1), Fails(0x8400A003));
    ExpectOutcome(message.SetPayload(nullptr, 1), Fails(0x8400A002));
    ExpectOutcome(message.GetPayload(nullptr), Fails(0x8400A002));
    EXPECT_EQ(ToHex(*message.Content()), "00 00 10 00 00 00 00 00");

    EXPECT_HR(message.SetHeaderByte(9, 0x08), 0x04000000);
    ExpectOutcome(message.GetPayload(&payload), Fails(0x8400A004));
    message.ByteAt(12) = 0xCC;
    message.SetData(FromHex("01*11"));
    EXPECT_HR(message.GetPayload(&payload), 0x04000000);
    EXPECT_EQ(ToHex(payload.Span()), "01 00 CC");

    message.Clear();
    EXPECT_EQ(ToHex(*message.GetData()), "00 00 10 00 00 02 00 00");
}

TEST(BareStream, NeverSendsAFrameWithAWrappedLength)
{
    Station station;
    CStream stream(station.link.Identity(), L"test", 1024, NoLog());
    QmxMessageEx request(0x12, 0x61, NoLog());
    request.AppendZeros(0xFFFF - 4);
    ULONG info = 0;
    station.phone.Expect({{"61 12 | 00*65531"}});
    EXPECT_HR(stream.Send(request, &info), 0x04000000);

    request.AppendZero();
    ExpectOutcome(stream.Send(request, &info), Fails(0x8400A00E));
}

TEST(BareStream, HasTwoTimeouts)
{
    Station station;
    CStream stream(station.link.Identity(), L"test", 1024, NoLog());
    ULONG milliseconds = 0;
    EXPECT_HR(stream.SetTimeout(1, 7), 0x04000000);
    ExpectOutcome(stream.SetTimeout(2, 1), Fails(0x8400A001));
    ExpectOutcome(stream.GetTimeout(2, &milliseconds), Fails(0x8400A001));
    ExpectOutcome(stream.GetTimeout(0, nullptr), Fails(0x8400A002));

    QmxMessageEx request(0x12, 0x61, NoLog());
    CQmxMessage response(NoLog());
    station.phone.Expect({{"61 12", "13"}});
    EXPECT_HR(stream.SendAndWait(request, response), 0x04000000);
    EXPECT_THAT(station.phone.sendTimeouts, ElementsAre(7));
    EXPECT_THAT(station.phone.receiveTimeouts, ElementsAre(5000));
}

// GCC stores a pointer to a virtual method as 1 plus its offset in the table.
template <class Method>
std::size_t SlotOf(Method method)
{
    return std::bit_cast<std::array<std::size_t, 2>>(method)[0] / sizeof(void*);
}

// The stand-in host is built from the same IDL as the DLL, so no call would show a wrong slot.
TEST(HostInterfaces, HaveEachMethodInItsSlot)
{
    const std::pair<std::size_t, std::size_t> slots[] = {
        {SlotOf(&ISubsystemAccess::GetSubsystem), 3},
        {SlotOf(&ISetSubsystemAccess::SetSubsystemAccess), 3},
        {SlotOf(&IFrameworkSubsystem::GetLogWriter), 8},
        {SlotOf(&IDiagnosticLogRecordWrite::WriteText), 7},
        {SlotOf(&IDiagnosticLogRecordWrite::WriteError), 8},
        {SlotOf(&IDiagnosticLogRecordWrite::WriteTrace), 9},
        {SlotOf(&IDiagnosticLogRecordWrite::WriteData), 11},
        {SlotOf(&IFrameworkView::GetProductEntry), 9},
        {SlotOf(&IProductEntry::GetProductData), 7},
        {SlotOf(&IProductData::GetDataPackageFolder), 8},
        {SlotOf(&IProductData::GetConfiguration), 10},
        {SlotOf(&IProductConfiguration::GetText), 7},
        {SlotOf(&IProductConfiguration::GetNumber), 8},
        {SlotOf(&IConnectionSubsystem::GetConnectionObject), 7},
        {SlotOf(&IProductConnection::GetConnection), 7},
        {SlotOf(&IStreamConnection::GetRegistrationObject), 9},
        {SlotOf(&IProductInformationSubsystem::GetProductDetection), 12},
        {SlotOf(&IProductDetection::Advise), 3},
        {SlotOf(&IProductDetection::Unadvise), 4},
        {SlotOf(&IProductDetection::GetProductInformation), 7},
        {SlotOf(&IProductDetectionEvents2::Event2), 4},
        {SlotOf(&IProductInformation::HasLightServer), 11},
        {SlotOf(&IProductInformation::HasApeTestServer), 12},
        {SlotOf(&ISecuritySubsystem::GetSecurityCheck), 10},
        {SlotOf(&ISecurityCheck::CheckPermission), 7},
    };
    for (const auto& row : slots)
        EXPECT_EQ(row.first, row.second) << "row " << &row - slots;
}

} // namespace

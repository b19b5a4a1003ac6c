#include "feature_displaypatterns/displaypatterns.h"

#include <errors/displaypatterns.h>

#include <array>
#include <string_view>

namespace {

namespace Err = DisplayPatternsError;

constexpr StatusTable kSosStatus{Err::Failed, {{2, Err::Status1}}};
constexpr StatusTable kPanelStatus{
    Err::Failed, {{1, Err::Status1}, {2, Err::Status2}, {3, Err::Status3}, {4, Err::Status4}, {5, Err::Status5}}};
constexpr StatusTable kTestStatus{Err::Failed,
                                  {{2, Err::Status1},
                                   {3, Err::TestStatus3},
                                   {4, Err::Status2},
                                   {20, Err::Status3},
                                   {21, Err::TestStatus21},
                                   {26, Err::Status5}}};
constexpr StatusTable kSelfTestStatus{Err::Failed,
                                      {{1, Err::SelfTestStatus1},
                                       {2, Err::Status2},
                                       {3, Err::Status3},
                                       {4, Err::Status4},
                                       {5, Err::Status5},
                                       {6, Err::SelfTestStatus6},
                                       {7, Err::SelfTestStatus7}}};

constexpr Operation Ask(std::uint8_t resource, std::uint8_t requestId, const StatusTable& status,
                        std::size_t statusAt = Frame::PayloadAt)
{
    return {.resource = resource,
            .requestId = requestId,
            .replyId = static_cast<std::uint8_t>(requestId + 1),
            .wrongReply = Err::Failed,
            .status = &status,
            .statusAt = statusAt};
}

constexpr Operation kSos = Ask(Resource::ApeTest, 0x00, kSosStatus);
constexpr Operation kPanel = Ask(Resource::DisplayPanel, 0x8A, kPanelStatus);
constexpr Operation kTest = Ask(Resource::ModemTest, 0x00, kTestStatus);
constexpr Operation kSelfTest = Ask(Resource::SelfTest, 0x0A, kSelfTestStatus, Frame::PayloadAt + 1);

// Panel server actions
constexpr std::uint8_t kPanelStart = 1;
constexpr std::uint8_t kPanelStop = 2;
constexpr std::uint8_t kPanelShow = 3;

// Test server (and APE test server) test ids
constexpr std::uint8_t kTestStart = 15;
constexpr std::uint8_t kTestStop = 16;
constexpr std::uint8_t kTestShow = 18;

// Self-test server actions
constexpr std::uint8_t kSelfTestShow = 0;
constexpr std::uint8_t kSelfTestStop = 1;

namespace SubBlock {
constexpr std::uint8_t Pattern = 0x00;
constexpr std::uint8_t SelfTestPattern = 0x04;
constexpr std::uint8_t RectangleLength = 12;
} // namespace SubBlock

constexpr std::uint8_t kPanelPatternTail = 0x64;
constexpr LONG kMaxLevel = 100;
constexpr LONG kMaxSelfTestDisplay = 10;

struct KnownServer {
    std::wstring_view name;
    LONG testType;
};

constexpr KnownServer kServerTypes[] = {{L"ApeTest", CDisplayPatterns::ApeTest},
                                        {L"Panel", CDisplayPatterns::Panel},
                                        {L"Test", CDisplayPatterns::Test},
                                        {L"SelfTest", CDisplayPatterns::SelfTest}};

constexpr bool IsTestType(LONG value)
{
    return value == CDisplayPatterns::ApeTest || value == CDisplayPatterns::Panel || value == CDisplayPatterns::Test ||
           value == CDisplayPatterns::SelfTest;
}

// Negative levels count as above the limit.
constexpr bool IsLevel(LONG level) { return static_cast<ULONG>(level) <= kMaxLevel; }

// The sub-block ids of each kind, on the panel server and on the test server.
struct RectangleIds {
    std::uint8_t panel;
    std::uint8_t test;
};

constexpr RectangleIds IdsOf(CDisplayPatterns::RectangleKind kind)
{
    return kind == CDisplayPatterns::RectangleKind::Level ? RectangleIds{0x02, 0x09} : RectangleIds{0x01, 0x1E};
}

// The second level of each quarter: top left, top right, bottom left, bottom right.
constexpr std::array<std::uint8_t, 4> kQuarterLevels{0x00, 0x21, 0x64, 0x42};

// Positions and sizes go as their low 16 bits; the sums wrap as those bits would.
void AddRectangle(QmxMessageEx& request, std::uint8_t id, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                  std::uint32_t height, std::uint8_t level1, std::uint8_t level2)
{
    request.AddSubBlockHeader(id, SubBlock::RectangleLength);
    request.AppendU16(x);
    request.AppendU16(y);
    request.AppendU16(width);
    request.AppendU16(height);
    request.Append({level1, level2});
}

} // namespace

void CDisplayPatterns::ReadKvoApiConfiguration()
{
    Attempt([&] {
        const std::wstring value =
            Configuration<IFrameworkView>().Text(L"/ProductConfiguration/DisplayPatternsConfiguration/ServerType");
        for (const auto& [name, testType] : kServerTypes)
            if (value == name)
                testType_ = testType;
    });
}

STDMETHODIMP CDisplayPatterns::ShowPattern(LONG pattern)
{
    return Guarded([&] {
        ReadKvoApiConfiguration();
        const std::uint8_t low = LowByte(pattern);
        switch (testType_) {
        case ApeTest: return SendAndWaitSosMessage(low);
        case Panel: return SendAndWaitPanelMessage(kPanelShow, LowByte(displayNumber_), low);
        case Test: return SendAndWaitTestMessage(kTestShow, low);
        case SelfTest: return SendAndWaitSelfTestMessage(kSelfTestShow, LowByte(displayNumber_ - 1), low);
        default: Fail(Err::BadTestType);
        }
    });
}

STDMETHODIMP CDisplayPatterns::Start()
{
    return Guarded("CDisplayPatterns::Start", [&] {
        ReadKvoApiConfiguration();
        switch (testType_) {
        case ApeTest:
        case SelfTest: return;
        case Panel: return SendAndWaitPanelMessage(kPanelStart, LowByte(displayNumber_), 0);
        case Test: return SendAndWaitTestMessage(kTestStart, 0);
        default: Fail(Err::BadTestType);
        }
    });
}

STDMETHODIMP CDisplayPatterns::Stop()
{
    return Guarded("CDisplayPatterns::Stop", [&] {
        switch (testType_) {
        case ApeTest: return;
        case Panel: return SendAndWaitPanelMessage(kPanelStop, LowByte(displayNumber_), 0);
        case Test: return SendAndWaitTestMessage(kTestStop, 0);
        case SelfTest: return SendAndWaitSelfTestMessage(kSelfTestStop, LowByte(displayNumber_), 0);
        default: Fail(Err::BadTestType);
        }
    });
}

// The test server's layout, sent to the APE test server.
void CDisplayPatterns::SendAndWaitSosMessage(std::uint8_t pattern)
{
    const MethodTrace trace("CDisplayPatterns::SendAndWaitSosMessage", Log());
    auto request = NewRequest(kSos, {kTestShow});
    request.BeginSubBlocks();
    request.AddSubBlock(SubBlock::Pattern, {pattern, 0x00});
    Exchange(request);
}

void CDisplayPatterns::SendAndWaitPanelMessage(std::uint8_t action, std::uint8_t display, std::uint8_t pattern)
{
    const MethodTrace trace("CDisplayPatterns::SendAndWaitPanelMessage", Log());
    auto request = NewRequest(kPanel, {action, display, 0x00, 0x00, 0x00});
    request.BeginSubBlocks();
    if (action == kPanelShow)
        request.AddSubBlock(SubBlock::Pattern, {pattern, kPanelPatternTail});
    Exchange(request);
}

void CDisplayPatterns::SendAndWaitTestMessage(std::uint8_t testId, std::uint8_t pattern)
{
    auto request = NewRequest(kTest, {testId});
    request.BeginSubBlocks();
    if (testId == kTestShow)
        request.AddSubBlock(SubBlock::Pattern, {pattern, 0x00});
    Exchange(request);
}

void CDisplayPatterns::SendAndWaitSelfTestMessage(std::uint8_t action, std::uint8_t display, std::uint8_t pattern)
{
    const MethodTrace trace("CDisplayPatterns::SendAndWaitSelfTestMessage", Log());
    auto request = NewRequest(kSelfTest, {0x00, action, 0x00, 0x00, 0x00});
    request.BeginSubBlocks();
    if (action == kSelfTestShow)
        request.AddSubBlock(SubBlock::SelfTestPattern, {display, pattern});
    Exchange(request);
}

STDMETHODIMP CDisplayPatterns::ShowRectangleLevel(LONG x, LONG y, LONG width, LONG height, LONG level)
{
    return Guarded([&] { SendRectangles(RectangleKind::Level, {x, y, width, height}, level, 0); });
}

STDMETHODIMP CDisplayPatterns::ShowRectangleLevels(LONG x, LONG y, LONG width, LONG height, LONG level1, LONG level2)
{
    return Guarded([&] { SendRectangles(RectangleKind::Levels, {x, y, width, height}, level1, level2); });
}

STDMETHODIMP CDisplayPatterns::ShowRectangleQuarters(LONG x, LONG y, LONG width, LONG height, LONG level)
{
    return Guarded([&] { SendRectangles(RectangleKind::Quarters, {x, y, width, height}, level, 0); });
}

// Only the panel server and the test server draw rectangles. They share the sub-block, but not its ids.
void CDisplayPatterns::SendRectangles(RectangleKind kind, const Rectangle& area, LONG level1, LONG level2)
{
    if (testType_ != Panel && testType_ != Test)
        Fail(Err::BadTestType);
    if (!IsLevel(level1))
        Fail(Err::BadLevel);
    if (kind == RectangleKind::Levels && !IsLevel(level2))
        Fail(Err::BadSecondLevel);

    const bool panel = testType_ == Panel;
    auto request = panel ? NewRequest(kPanel, {kPanelShow, LowByte(displayNumber_), 0x00, 0x00, 0x00})
                         : NewRequest(kTest, {kTestShow});
    request.BeginSubBlocks();
    const std::uint8_t id = panel ? IdsOf(kind).panel : IdsOf(kind).test;
    const auto [x, y, width, height] = area;
    if (kind == RectangleKind::Quarters) {
        const auto halfWidth = static_cast<std::uint32_t>(width / 2);
        const auto halfHeight = static_cast<std::uint32_t>(height / 2);
        for (std::uint32_t i = 0; i < kQuarterLevels.size(); ++i)
            AddRectangle(request, id, static_cast<std::uint32_t>(x) + i % 2 * halfWidth,
                         static_cast<std::uint32_t>(y) + i / 2 * halfHeight, halfWidth, halfHeight, LowByte(level1),
                         kQuarterLevels[i]);
    } else {
        AddRectangle(request, id, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                     static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), LowByte(level1),
                     LowByte(level2));
    }
    Exchange(request);
}

STDMETHODIMP CDisplayPatterns::put_TestType(LONG testType)
{
    return Guarded([&] {
        if (!IsTestType(testType))
            Fail(Err::BadTestType);
        testType_ = testType;
    });
}

STDMETHODIMP CDisplayPatterns::get_TestType(LONG* testType)
{
    return Guarded("CDisplayPatterns::get_TestType", [&] {
        ThrowIfFalse(testType, Err::NullPointer);
        *testType = testType_;
    });
}

STDMETHODIMP CDisplayPatterns::put_DisplayNumber(LONG displayNumber)
{
    return Guarded("CDisplayPatterns::put_DisplayNumber", [&] {
        if (displayNumber < 0 || (testType_ == SelfTest && displayNumber > kMaxSelfTestDisplay))
            Fail(Err::BadDisplayNumber);
        displayNumber_ = displayNumber;
    });
}

STDMETHODIMP CDisplayPatterns::get_DisplayNumber(LONG* displayNumber)
{
    return CopyOut("CDisplayPatterns::get_DisplayNumber", displayNumber, displayNumber_, Err::NullPointer);
}

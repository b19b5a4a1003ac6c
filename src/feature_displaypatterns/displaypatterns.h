// DisplayPatterns: test patterns and rectangles on one of the phone's displays, through one of four servers.
#pragma once

#include "qe_common/feature.h"

#include <qe_audiovisual.h>

class CDisplayPatterns
    : public CComCoClass<Duals<IDisplayPatterns, IDisplayPatterns2>,
                         IConnectionPointContainerImpl<IDisplayPatternsEvents>, CProductApiFeature<CDisplayPatterns>> {
public:
    static constexpr const char* kTypeName = "class CDisplayPatterns";

    STDMETHODIMP ShowPattern(LONG pattern) override;
    STDMETHODIMP get_TestType(LONG* testType) override;
    STDMETHODIMP put_TestType(LONG testType) override;
    STDMETHODIMP get_DisplayNumber(LONG* displayNumber) override;
    STDMETHODIMP put_DisplayNumber(LONG displayNumber) override;
    STDMETHODIMP Start() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP ShowRectangleLevel(LONG x, LONG y, LONG width, LONG height, LONG level) override;
    STDMETHODIMP ShowRectangleLevels(LONG x, LONG y, LONG width, LONG height, LONG level1, LONG level2) override;
    STDMETHODIMP ShowRectangleQuarters(LONG x, LONG y, LONG width, LONG height, LONG level) override;

    // The servers, as the test type names them.
    enum TestType : LONG { ApeTest = 1, Panel = 2, Test = 4, SelfTest = 8 };

    struct Rectangle {
        LONG x, y, width, height;
    };
    enum class RectangleKind { Quarters = 1, Level = 2, Levels = 4 };

private:
    // A failing query leaves the test type as it was.
    void ReadKvoApiConfiguration();

    void SendAndWaitSosMessage(std::uint8_t pattern);
    void SendAndWaitPanelMessage(std::uint8_t action, std::uint8_t display, std::uint8_t pattern);
    void SendAndWaitTestMessage(std::uint8_t testId, std::uint8_t pattern);
    void SendAndWaitSelfTestMessage(std::uint8_t action, std::uint8_t display, std::uint8_t pattern);
    void SendRectangles(RectangleKind kind, const Rectangle& area, LONG level1, LONG level2);

    LONG testType_ = ApeTest;
    LONG displayNumber_ = 1;
};

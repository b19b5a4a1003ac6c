#include "support/cases.h"

#include "support/typelibrary.h"

#include <regex>

void ExpectOutcome(HRESULT hr, const Outcome& expected)
{
    const auto info = TakeErrorInfo();
    const std::string text = info ? info->description : "";
    EXPECT_EQ(ToHex(hr), ToHex(expected.hr)) << text;
    if (SUCCEEDED(hr) || hr != expected.hr)
        return;
    if (expected.report == Outcome::Report::Nothing) {
        EXPECT_FALSE(info) << text;
        return;
    }

    // A text from our own tables has a heading; those of the typed messages have a source instead.
    EXPECT_TRUE(text.find(" error: ") != std::string::npos || (info && !info->source.empty())) << "text: " << text;
    static const std::regex frames(R"(\[server: [^;]+; request: 00,00,10,)");
    EXPECT_EQ(std::regex_search(text, frames), expected.report == Outcome::Report::TextAndFrames) << "text: " << text;
}

void ExpectInterface(const wchar_t* name, const wchar_t* iid, const std::string& methods)
{
    SCOPED_TRACE(Narrow(name));
    wchar_t actualIid[39];
    StringFromGUID2(Sim::GuidOf(name), actualIid, std::size(actualIid));
    ASSERT_STREQ(actualIid, iid);

    std::string actual;
    for (const auto& method : MethodsOf(Sim::GuidOf(name)))
        actual += (actual.empty() ? "" : " ") + method.name;
    EXPECT_STRCASEEQ(actual.c_str(), methods.c_str()); // a type library keeps one spelling of each name
}

// What the codec's tests share: catching its exception, bytes written as text, and objects made in one expression.
#pragma once

#include "helpers/decoder.h"
#include "hex.h"

#include <gmock/gmock.h>

#include <functional>

namespace CodecTest {

using Kvo::ServerApi::CException;
using Sim::FromHex;
using testing::HasSubstr;

// The code of the exception that `body` raised, with its description, or 0 when it raised none.
struct Raised {
    long code = 0;
    std::string text;
    std::string location;
};

inline Raised Catch(const std::function<void()>& body)
{
    try {
        body();
    } catch (const CException& exception) {
        return {exception.GetCode(), exception.what(), exception.GetLocation()};
    }
    return {};
}

// `body` raises the error `expectedCode`, whose description holds `expectedText`.
#define EXPECT_RAISES(body, expectedCode, expectedText)                                                                \
    do {                                                                                                               \
        const auto raised_ = CodecTest::Catch([&] { body; });                                                          \
        EXPECT_EQ(Sim::ToHex(raised_.code), Sim::ToHex(static_cast<long>(expectedCode))) << #body;                     \
        EXPECT_THAT(raised_.text, testing::HasSubstr(expectedText)) << #body;                                          \
    } while (false)

inline Bytes Encoded(Kvo::Communication::CMessageInterface& message) { return *message.GetData(); }

template <class T>
T Made(const std::function<void(T&)>& setup)
{
    T object;
    setup(object);
    return object;
}

// What a T set up by `setup` encodes to, when it is called.
template <class T>
std::function<Bytes()> Encoding(std::function<void(T&)> setup = [](T&) {})
{
    return [setup] {
        T object = Made(setup);
        return Encoded(object);
    };
}

} // namespace CodecTest

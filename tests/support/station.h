// Tests use a feature as its host does: through the built DLL, with a simulated phone at the other end.
#pragma once

#include "com/combstr.h"
#include "importhook.h"
#include "server.h"

#include <gmock/gmock.h>
#include <qe_audiovisual.h>

#include <optional>

using Sim::Dialogue;
using Sim::FromHex;
using Sim::ToHex;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Tests give their codes as numbers, so that a wrong entry in an error table shows.
#define EXPECT_HR(call, expected) EXPECT_EQ(ToHex(call), ToHex(static_cast<HRESULT>(expected))) << #call
#define EXPECT_OK(call) EXPECT_HR(call, S_OK)
#define ASSERT_OK(call) ASSERT_EQ(ToHex(call), ToHex(S_OK)) << #call

// The DLL, loaded once for the program. It does not really sleep: see Sim::SleepRecorder::sleeps.
Sim::Server& TheServer();

// A host for one test. At its end the phone must have got just what it expected, and the host all its references back,
// so declare it before the objects that it makes.
class Station : public Sim::Host {
public:
    Station();
    ~Station();

    template <class CoClass, class I>
    CComPtr<I> Create()
    {
        CComPtr<IUnknown> feature;
        TheServer().Create(__uuidof(CoClass), this, feature);
        return As<I>(feature);
    }

    // A query that must succeed.
    template <class I, class Object>
    static CComPtr<I> As(const CComPtr<Object>& object)
    {
        if (auto result = Query<I>(object))
            return result;
        throw std::runtime_error("the object is missing, or lacks the interface");
    }
};

struct ErrorInfo {
    std::string description;
    std::string source;
};

// Takes the thread's COM error information, if it has any.
std::optional<ErrorInfo> TakeErrorInfo();

// Its description; empty when there is none.
std::string TakeErrorText();

// The value of a getter that must succeed.
template <class Object, class I, class Value>
Value Get(const CComPtr<Object>& object, HRESULT (STDMETHODCALLTYPE I::*getter)(Value*))
{
    Value value{};
    EXPECT_OK((Station::As<I>(object).Get()->*getter)(&value));
    return value;
}

// A folder, by default with a non-ASCII name, that is removed again, with all that is in it.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::wstring& prefix = L"qe_\u00e4\u20ac_");
    ~TemporaryFolder();

    // Without a closing backslash.
    const std::wstring& Path() const { return path_; }

    // Makes the folders on the way as well. Gives the whole path.
    std::wstring Write(const std::wstring& name, const Bytes& content) const;

    // Nothing when there is no such file.
    std::optional<Bytes> Read(const std::wstring& name) const;

private:
    std::wstring path_;
};

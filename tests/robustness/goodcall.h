// One good call of each operation that talks to the phone, on each route. The tests here replay and spoil them.
#pragma once

#include "support/station.h"

#include <deque>
#include <functional>

// Ends a good call at the first step that fails.
#define TRY(call)                                                                                                      \
    if (const HRESULT failure = (call); FAILED(failure))                                                               \
    return failure

// The out values of a call. They are marked beforehand, so that one left unset shows.
class Outs {
public:
    Outs() = default;
    Outs(const Outs&) = delete;
    ~Outs();

    LONG* Long() { return &longs_.emplace_back(kUnsetLong); }
    BSTR* Text() { return &texts_.emplace_back(Unset<OLECHAR>()); }

    // The object is released with these Outs. After a success, read it through the pointer given.
    template <class I>
    I** Object()
    {
        return reinterpret_cast<I**>(&objects_.emplace_back(Unset<IUnknown>()));
    }

    bool AllSet() const;
    std::vector<CComPtr<IUnknown>> Objects() const;

private:
    static constexpr LONG kUnsetLong = 0x5EE15EE1;

    template <class T>
    static T* Unset()
    {
        return reinterpret_cast<T*>(kUnsetLong);
    }

    std::deque<LONG> longs_;
    std::deque<BSTR> texts_;
    std::deque<IUnknown*> objects_;
};

struct GoodCall {
    std::string name;
    CLSID clsid;
    std::function<void(Sim::Host&)> prepare;
    std::function<HRESULT(IUnknown* feature, Outs&)> call;
    Dialogue dialogue;
};

std::vector<GoodCall>& GoodCalls();

// A static object of this type adds rows for the class `CoClass`, called through its interface I. A row must work on a
// new feature and, with the same dialogue, again after a product detection; and on several threads at once.
template <class CoClass, class I>
struct AddGoodCalls {
    struct Row {
        const char* name;
        std::function<HRESULT(I&, Outs&)> call;
        Dialogue dialogue;
    };

    // Names are made of letters, digits and underscores. `prepare` runs before the feature is made.
    AddGoodCalls(const char* group, std::function<void(Sim::Host&)> prepare, std::vector<Row> rows)
    {
        for (const auto& [name, call, dialogue] : rows)
            GoodCalls().push_back({std::string(group) + '_' + name, __uuidof(CoClass), prepare,
                                   [call](IUnknown* feature, Outs& out) { return call(*Query<I>(feature), out); },
                                   dialogue});
    }
};

// GOOD(ReadLuminance(out.Long())) is a row's call of that one method.
#define GOOD(...) [](auto& it, [[maybe_unused]] Outs& out) -> HRESULT { return it.__VA_ARGS__; }

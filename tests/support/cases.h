// A test case is a row: a call, the dialogue with the phone, and how it ends.
#pragma once

#include "support/station.h"

#include <functional>

// CALL(SetLedState(2, 0)) calls that method of the interface under test.
#define CALL(...) [](auto& it) -> HRESULT { return it.__VA_ARGS__; }

struct Outcome {
    enum class Report { Nothing, Text, TextAndFrames };

    HRESULT hr = S_OK;
    Report report = Report::Nothing;
};

// With a text of its own, but no dumps of the frames.
constexpr Outcome Fails(unsigned long hr) { return {static_cast<HRESULT>(hr), Outcome::Report::Text}; }

// With a text that shows the server's name, the request and the reply.
constexpr Outcome FailsWithFrames(unsigned long hr)
{
    return {static_cast<HRESULT>(hr), Outcome::Report::TextAndFrames};
}

// Without COM error information.
constexpr Outcome FailsSilently(unsigned long hr) { return {static_cast<HRESULT>(hr), Outcome::Report::Nothing}; }

// Compares a call's result, and after a failure the thread's error information, with what is expected.
void ExpectOutcome(HRESULT hr, const Outcome& expected);

template <class I>
struct Case {
    std::string name;
    std::function<HRESULT(I&)> call;
    Dialogue dialogue = {};
    Outcome outcome = {};
};

// Runs cases, each on a new host and a new feature of the class `CoClass`, through its interface I.
template <class CoClass, class I>
struct Cases {
    std::function<void(Sim::Host&)> prepare = {}; // runs before the feature is made

    void Run(const std::vector<Case<I>>& cases) const
    {
        for (const auto& [name, call, dialogue, outcome] : cases) {
            SCOPED_TRACE(name);
            Station station;
            if (prepare)
                prepare(station);
            station.phone.Expect(dialogue);
            const auto feature = station.Create<CoClass, I>();
            ExpectOutcome(call(*feature), outcome);
        }
    }

    // Runs `good` with each listed status, and with the neighbouring ones that are not listed, at the frame offset
    // `statusAt` of its last reply. Status 0 is left out unless it is listed.
    void RunStatuses(const Case<I>& good, std::size_t statusAt, const std::map<int, unsigned long>& listed,
                     unsigned long otherwise, Outcome (*failure)(unsigned long) = FailsWithFrames) const
    {
        auto statuses = listed;
        for (const auto& [status, code] : listed)
            statuses.insert({{std::max(status - 1, 1), otherwise}, {std::min(status + 1, 255), otherwise}});
        statuses.insert({{1, otherwise}, {255, otherwise}});

        for (const auto& [status, code] : statuses) {
            Case<I> row = good;
            row.name += ", status " + std::to_string(status);
            row.dialogue.back().replies.back().at(statusAt - 9) = static_cast<std::uint8_t>(status);
            row.outcome = code == S_OK ? Outcome() : failure(code);
            Run({row});
        }
    }

    // Runs each of `good` with its last reply replaced: by another message, by "not authenticated", and by silence.
    void RunBadReplies(const std::vector<Case<I>>& good, Outcome wrongReply,
                       Outcome notAuthenticated = Fails(0x8403002E)) const
    {
        for (const Case<I>& row : good) {
            const auto with = [&](const char* what, std::vector<Bytes> replies, Outcome outcome) {
                Case<I> spoiled{row.name + ", " + what, row.call, row.dialogue, outcome};
                spoiled.dialogue.back().replies = std::move(replies);
                return spoiled;
            };
            Run({with("wrong reply", {FromHex("EE | 00 00")}, wrongReply),
                 with("not authenticated", {FromHex("F0 | 17 00 00 00 00 00")}, notAuthenticated),
                 with("silence", {}, FailsSilently(Sim::kTimedOut))});
        }
    }
};

// Checks a dual interface's IID and the order of its own methods, as the type library has them. `methods` holds their
// C++ names, separated by spaces.
void ExpectInterface(const wchar_t* name, const wchar_t* iid, const std::string& methods);

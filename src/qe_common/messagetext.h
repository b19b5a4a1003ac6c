// Texts from message tables, with their inserts filled in.
#pragma once

#include <windows.h>

#include <concepts>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// A text or a 32-bit number. The message decides how a number is shown: %2 in decimal, or with a format as in %2!02X!.
class Insert {
public:
    Insert(std::string text) noexcept : text_(std::move(text)) {}
    Insert(std::string_view text) : text_(text) {}
    Insert(const char* text) : text_(text) {}

    template <std::integral Number>
    Insert(Number number) : text_(std::to_string(number)), number_(static_cast<DWORD>(number))
    {}

    const std::string& Text() const noexcept { return text_; }
    std::optional<DWORD> Number() const noexcept { return number_; }

private:
    std::string text_;
    std::optional<DWORD> number_;
};

using Inserts = std::initializer_list<Insert>;

// The message `id` from the table of `library` (which may be null) or else the system's, without its line end.
// An insert that the message names but the caller did not give shows as empty text.
std::optional<std::string> FormatMessageText(HMODULE library, DWORD id, Inserts inserts = {});

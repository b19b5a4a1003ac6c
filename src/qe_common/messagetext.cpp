#include "qe_common/messagetext.h"

#include "qe_common/libraries.h"

#include <array>

namespace {

constexpr std::size_t kMaxInserts = 99; // all that a message can name

std::optional<std::string> Format(HMODULE library, DWORD id, DWORD how, DWORD_PTR* arguments)
{
    const DWORD flags =
        how | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | (library ? FORMAT_MESSAGE_FROM_HMODULE : 0);
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(flags, library, id, LANG_USER_DEFAULT, reinterpret_cast<char*>(&buffer), 0,
                                        reinterpret_cast<va_list*>(arguments));
    if (length == 0)
        return std::nullopt;
    const UniqueHandle<HLOCAL, &LocalFree> owner(buffer);
    std::string text(buffer, length);
    text.resize(text.find_last_not_of("\r\n") + 1);
    return text;
}

// FormatMessage follows such an argument as a pointer, whatever it is given.
bool ShownAsText(std::string_view message, std::size_t insertNumber)
{
    const std::string marker = '%' + std::to_string(insertNumber);
    for (auto at = message.find(marker); at != std::string_view::npos; at = message.find(marker, at + 1)) {
        const auto rest = message.substr(at + marker.size());
        if (!rest.starts_with('!') || rest.substr(0, rest.find('!', 1)).find_first_of("sS") != std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> FormatMessageText(HMODULE library, DWORD id, Inserts inserts)
{
    const auto message = Format(library, id, FORMAT_MESSAGE_IGNORE_INSERTS, nullptr);
    if (!message)
        return std::nullopt;

    std::array<DWORD_PTR, kMaxInserts> arguments;
    arguments.fill(reinterpret_cast<DWORD_PTR>(L"")); // empty as 8-bit and as 16-bit text
    std::size_t index = 0;
    for (const Insert& insert : inserts) {
        const auto number = insert.Number();
        arguments.at(index) =
            number && !ShownAsText(*message, index + 1) ? *number : reinterpret_cast<DWORD_PTR>(insert.Text().c_str());
        ++index;
    }
    return Format(library, id, FORMAT_MESSAGE_ARGUMENT_ARRAY, arguments.data());
}

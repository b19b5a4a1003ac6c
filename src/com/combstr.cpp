#include "com/combstr.h"

std::string Narrow(std::wstring_view text)
{
    const auto convert = [&](char* out, int room) {
        return WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out, room, nullptr, nullptr);
    };
    const int length = convert(nullptr, 0);
    std::string result(length, '\0');
    convert(result.data(), length);
    return result;
}

std::wstring Widen(std::string_view text)
{
    const auto convert = [&](wchar_t* out, int room) {
        return MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out, room);
    };
    const int length = convert(nullptr, 0);
    std::wstring result(length, L'\0');
    convert(result.data(), length);
    return result;
}

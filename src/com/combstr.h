// Owning BSTR, and conversions between 16-bit and 8-bit text.
#pragma once

#include <ole2.h>

#include <new>
#include <string>
#include <string_view>
#include <utility>

// A null BSTR is an empty text.
inline std::wstring_view ViewOf(BSTR text) noexcept { return {text ? text : L"", SysStringLen(text)}; }

// Both use the system's 8-bit code page.
std::string Narrow(std::wstring_view text);
std::wstring Widen(std::string_view text);

class CComBSTR {
public:
    CComBSTR() noexcept = default;

    explicit CComBSTR(std::wstring_view text) : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
        if (!text_)
            throw std::bad_alloc();
    }

    // A null BSTR stays null.
    static CComBSTR CopyOf(BSTR text) { return text ? CComBSTR(ViewOf(text)) : CComBSTR(); }

    CComBSTR(const CComBSTR& other) : CComBSTR(CopyOf(other.text_)) {}
    CComBSTR(CComBSTR&& other) noexcept : text_(other.Detach()) {}

    CComBSTR& operator=(CComBSTR other) noexcept
    {
        std::swap(text_, other.text_);
        return *this;
    }

    ~CComBSTR() { SysFreeString(text_); }

    BSTR Get() const noexcept { return text_; }
    std::wstring_view View() const noexcept { return ViewOf(text_); }

    // Empties the text and gives its address, for an out argument.
    BSTR* Put() noexcept
    {
        SysFreeString(Detach());
        return &text_;
    }

    [[nodiscard]] BSTR Detach() noexcept { return std::exchange(text_, nullptr); }

    // A new BSTR, which the receiver frees.
    [[nodiscard]] BSTR Copy() const { return CopyOf(text_).Detach(); }

private:
    BSTR text_ = nullptr;
};

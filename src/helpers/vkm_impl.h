// What all typed requests, responses and sub-blocks share: their version, their base class and their errors.
#pragma once

#include "qe_common/communicationstream/message.h"
#include "qe_common/libraries.h"
#include "qe_common/messagetext.h"
#include "qe_common/serverapiexception.h"

#include <errors/serverapi.h>

#include <compare>

namespace Kvo::ServerApi {

// qe_server_msg.dll: beside this DLL, on the search path, or where the registry says. Empty when there is none.
Library FindMessageDll();

// `location` is a string literal.
[[noreturn]] void ThrowServerApiError(const char* location, HRESULT code, Inserts inserts = {});

void CheckIndex(std::size_t index, std::size_t count, std::string_view method);
void CheckFieldSet(bool isSet, std::string_view method);

// The version of a server's interface. 3.10 is later than 3.4.
class CQmxVersion {
public:
    constexpr CQmxVersion(std::uint16_t major, std::uint16_t minor) noexcept : major_(major), minor_(minor) {}

    constexpr std::uint16_t GetMajor() const noexcept { return major_; }
    constexpr std::uint16_t GetMinor() const noexcept { return minor_; }
    constexpr auto operator<=>(const CQmxVersion&) const = default;

private:
    std::uint16_t major_;
    std::uint16_t minor_;
};

class CBaseImpl : public Communication::CMessageInterface {
public:
    explicit CBaseImpl(CQmxVersion version) noexcept : version_(version) {}

    // A copy of the stored bytes. Classes that encode override it.
    Communication::SharedBytes GetData() override { return Communication::SharedBytes(stored_); }

    // Raises an error. Classes that decode override it.
    void SetData(std::span<const std::uint8_t> data) override;

    int GetType() const override { return Communication::kQmxMessageType; }

    void SetQmxVersion(CQmxVersion version) noexcept { version_ = version; }
    const CQmxVersion& GetQmxVersion() const noexcept { return version_; }

protected:
    // Appends to the stored bytes.
    void StoreData(std::span<const std::uint8_t> data) { stored_.insert(stored_.end(), data.begin(), data.end()); }

private:
    Bytes stored_;
    CQmxVersion version_;
};

} // namespace Kvo::ServerApi

// A camera configuration package (.dcc), read from a file or a host stream and checked whole before its records are
// handed out. All numbers are big-endian:
//
//   record: 0 id (4) | 4 length (4), counting these 8 bytes | 8 data (length - 8)
//
// Records follow one another without gaps, and the last 4 bytes of the package, which lie inside the last record, are
// the CRC-32 of all bytes before them.
#pragma once

#include "qe_common/byteview.h"

#include <objidl.h>

#include <optional>
#include <string_view>
#include <vector>

// The extension of package files and of package items in the host's collection.
inline constexpr std::wstring_view kDccExtension = L".dcc";

class CDccFilePackage {
public:
    struct Entry {
        std::uint32_t id;
        std::size_t offset; // of the record header in the package
        std::size_t size;   // of the data
    };

    // Reading never throws: every failure is kept as the status, and the first one ends the reading.
    explicit CDccFilePackage(const wchar_t* path) noexcept;
    explicit CDccFilePackage(IStream& stream) noexcept;

    // S_OK, or why the package is unusable.
    HRESULT GetStatus() const noexcept { return status_; }

    // True when the last 4 bytes are the CRC-32 of all bytes before them: polynomial 0x04C11DB7, most significant bit
    // first, starting from 0 and without a final XOR.
    static bool CheckCrc(ByteView bytes) noexcept;

    // The first record with that id, header and data, as it stands in the package.
    std::optional<ByteView> GetEntry(std::uint32_t id) const noexcept;
    std::optional<ByteView> GetFirstEntry() const noexcept;

private:
    // The package's whole content, read before anything of it is looked at.
    void Parse(Bytes content) noexcept;
    HRESULT ParseRecords() noexcept;

    Bytes content_;
    std::vector<Entry> entries_;
    HRESULT status_ = S_OK;
};

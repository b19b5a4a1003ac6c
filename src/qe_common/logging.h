// The diagnostic log as the DLL's code sees it. Everything ends up in the host's log writer.
#pragma once

#include "com/comptr.h"

#include <qe_host.h>

#include <cstdint>
#include <memory>
#include <span>

enum class LogLevel : long { Error = 1, Frames = 2, Trace = 3 };

// Owns nothing: a record lasts for one Write.
struct LogRecord {
    enum class Kind { Text, Error, Trace, Data };
    enum class Direction : long { Received = 1, Sent = 2 };

    Kind kind = Kind::Text;
    const char* text = "";
    HRESULT code = S_OK;                       // Error
    bool entering = false;                     // Trace
    std::span<const std::uint8_t> data = {};   // Data
    Direction direction = Direction::Received; // Data
};

class IDLogInterface {
public:
    virtual void Write(LogLevel level, const LogRecord& record) noexcept = 0;

protected:
    ~IDLogInterface() = default;
};

// For reports that are not logged.
IDLogInterface& NoLog() noexcept;

// Writes to the host's log writer; does nothing until one is attached.
class CDiagnosticLogWrapperT final : public IDLogInterface {
public:
    // `category` is a string literal.
    void Attach(CComPtr<IQeDiagnosticLogWrite> writer, const char* category, int instance) noexcept;
    void Write(LogLevel level, const LogRecord& record) noexcept override;

private:
    void WriteRecord(LogLevel level, const LogRecord& record);

    CComPtr<IQeDiagnosticLogWrite> writer_;
    const char* category_ = "";
    int instance_ = -1;
};

// How a child object refers to its creator's log. A caller may keep the child longer than the creator.
using LogLink = std::weak_ptr<IDLogInterface>;

// Forwards to another object's log for as long as that object lives.
class CIDLogInterfaceWrapper final : public IDLogInterface {
public:
    void SetLogInterface(LogLink target) noexcept { target_ = std::move(target); }
    const LogLink& Target() const noexcept { return target_; }
    void Write(LogLevel level, const LogRecord& record) noexcept override;

private:
    LogLink target_;
};

// Logs entering and leaving a scope.
class MethodTrace {
public:
    MethodTrace(const char* name, IDLogInterface& logger) noexcept : name_(name), logger_(logger) { Write(true); }
    MethodTrace(const MethodTrace&) = delete;
    MethodTrace& operator=(const MethodTrace&) = delete;
    ~MethodTrace() { Write(false); }

private:
    void Write(bool entering) const noexcept;

    const char* name_;
    IDLogInterface& logger_;
};

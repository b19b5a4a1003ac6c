// The two ways in which an object has a log: its own, or its creator's.
#pragma once

#include "qe_common/errorhandler.h"
#include "qe_common/logging.h"

// An object's own connection to the host's log, with the records of its construction and destruction.
class CDiagnosticLogClient : public CErrorHandler {
public:
    IDLogInterface& Log() const noexcept final { return *log_; }
    LogLink GetLogLink() const noexcept { return log_; }

protected:
    // `typeName` is a string literal such as "class CLedControl".
    CDiagnosticLogClient(const char* typeName, int instanceNumber);
    ~CDiagnosticLogClient();

    // Where the host offers no log, the object works without one.
    void Initialize(ISubsystemAccess* subsystemAccess) noexcept;

private:
    void WriteObjectLife(const char* event) noexcept;

    const char* typeName_;
    int instanceNumber_;
    std::shared_ptr<CDiagnosticLogWrapperT> log_;
};

// The part for values and collections: they log through their creator while it lives, and not at all if never wired.
class CDiagnosticLogClientLite : public CErrorHandler {
public:
    IDLogInterface& Log() const noexcept final { return log_; }
    LogLink GetLogLink() const noexcept { return log_.Target(); }
    void SetLogInterface(LogLink target) noexcept { log_.SetLogInterface(std::move(target)); }

protected:
    ~CDiagnosticLogClientLite() = default;

private:
    mutable CIDLogInterfaceWrapper log_;
};

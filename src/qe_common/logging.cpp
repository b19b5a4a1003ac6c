#include "qe_common/logging.h"

#include <string>

namespace {

// The host expects this value with every record.
constexpr long kLogSource = 32;

struct SilentLog final : IDLogInterface {
    void Write(LogLevel, const LogRecord&) noexcept override {}
};

constinit SilentLog silentLog;

} // namespace

IDLogInterface& NoLog() noexcept { return silentLog; }

void CDiagnosticLogWrapperT::Attach(CComPtr<IQeDiagnosticLogWrite> writer, const char* category, int instance) noexcept
{
    writer_ = std::move(writer);
    category_ = category;
    instance_ = instance;
}

void CDiagnosticLogWrapperT::Write(LogLevel level, const LogRecord& record) noexcept
{
    try {
        WriteRecord(level, record);
    } catch (...) {
        // A lost log record must not fail the work that it describes.
    }
}

void CDiagnosticLogWrapperT::WriteRecord(LogLevel level, const LogRecord& record)
{
    const auto host = Query<IDiagnosticLogRecordWrite>(writer_);
    if (!host)
        return;

    const auto number = static_cast<long>(level);
    const auto prefixed = [&] { return "Instance: " + std::to_string(instance_) + ", " + record.text; };
    switch (record.kind) {
    case LogRecord::Kind::Text: host->WriteText(number, kLogSource, category_, record.text); break;
    case LogRecord::Kind::Error:
        host->WriteError(number, kLogSource, category_, record.code, prefixed().c_str());
        break;
    case LogRecord::Kind::Trace: host->WriteTrace(number, kLogSource, category_, !record.entering, record.text); break;
    case LogRecord::Kind::Data:
        host->WriteData(number, kLogSource, category_, static_cast<long>(record.direction), record.data.data(),
                        static_cast<ULONG>(record.data.size()), prefixed().c_str());
        break;
    }
}

void CIDLogInterfaceWrapper::Write(LogLevel level, const LogRecord& record) noexcept
{
    if (const auto target = target_.lock())
        target->Write(level, record);
}

void MethodTrace::Write(bool entering) const noexcept
{
    logger_.Write(LogLevel::Trace, {.kind = LogRecord::Kind::Trace, .text = name_, .entering = entering});
}

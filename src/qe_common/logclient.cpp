#include "qe_common/logclient.h"

#include "qe_common/hostservices.h"

CDiagnosticLogClient::CDiagnosticLogClient(const char* typeName, int instanceNumber)
    : typeName_(typeName), instanceNumber_(instanceNumber), log_(std::make_shared<CDiagnosticLogWrapperT>())
{}

CDiagnosticLogClient::~CDiagnosticLogClient() { WriteObjectLife("Destroying object "); }

void CDiagnosticLogClient::Initialize(ISubsystemAccess* subsystemAccess) noexcept
try {
    if (!subsystemAccess)
        return;
    const auto writer = Fetch(GetSubsystem<IFrameworkSubsystem>(*subsystemAccess), &IFrameworkSubsystem::GetLogWriter);
    log_->Attach(Require<IQeDiagnosticLogWrite>(writer), typeName_, instanceNumber_);
    WriteObjectLife("Constructing object ");
} catch (...) {
    // There is nowhere to say that there is no log.
}

void CDiagnosticLogClient::WriteObjectLife(const char* event) noexcept
try {
    log_->Write(LogLevel::Trace, {.text = (std::string(event) + typeName_).c_str()});
} catch (const std::bad_alloc&) {
    // Only the record is lost.
}

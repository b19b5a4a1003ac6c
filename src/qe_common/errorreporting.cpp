#include "qe_common/errorreporting.h"

#include "com/combstr.h"
#include "com/lock.h"
#include "qe_common/exceptions.h"
#include "qe_common/libraries.h"

#include <errors/common.h>
#include <errors/framework.h>

namespace {

constexpr const char* kNoText = "Unable to get error message";
constexpr DWORD kFamilyMask = 0xFFFF0000;
constexpr DWORD kFeatureFamily = 0x84160000;

// A companion DLL that is located once for the life of the process.
class CachedPath {
public:
    explicit CachedPath(const char* fileName) noexcept : fileName_(fileName) {}

    std::string Get()
    {
        const std::scoped_lock lock(lock_);
        if (path_.empty())
            path_ = LocateLibrary(fileName_);
        return path_;
    }

private:
    const char* fileName_;
    SlimLock lock_;
    std::string path_;
};

CachedPath featureMessages("qe_audiovisual_lib.dll");
CachedPath frameworkMessages("qe_framework_libps.dll");

std::string Describe(HRESULT hr, const std::string& dllPath, Inserts inserts)
{
    const Library library = dllPath.empty() ? Library() : LoadDataLibrary(dllPath);
    const HMODULE source = library ? library.get() : ThisModule();
    const auto heading = FormatMessageText(source, hr & kFamilyMask);
    if (const auto text = FormatMessageText(source, hr, inserts))
        return heading ? *heading + ": " + *text : *text;
    return FormatMessageText(nullptr, GetLastError()).value_or(kNoText);
}

HRESULT ReportError(HRESULT hr, std::string (*locateDll)(), Inserts inserts, IDLogInterface& logger) noexcept
{
    std::string description;
    try {
        description = Describe(hr, locateDll(), inserts);
    } catch (const std::exception&) {
        // Without memory for its text, the code is still reported.
    }
    const char* text = description.empty() ? kNoText : description.c_str();
    logger.Write(LogLevel::Error, {.kind = LogRecord::Kind::Error, .text = text, .code = hr});
    PublishErrorInfo(text);
    return hr;
}

bool IsFrameworkCode(HRESULT hr) noexcept { return HRESULT_FACILITY(hr) == HRESULT_FACILITY(FrameworkError::Family); }

HRESULT ReportWithText(IDLogInterface& logger, HRESULT hr, const std::exception& exception) noexcept
try {
    return ReportFrameworkError(logger, hr, {exception.what()});
} catch (const std::bad_alloc&) {
    return ReportFrameworkError(logger, hr);
}

} // namespace

HRESULT ReportAudioVisualError(IDLogInterface& logger, HRESULT hr, Inserts inserts) noexcept
{
    const auto locate = [] { return featureMessages.Get(); };
    return ReportError(hr, locate, inserts, logger);
}

bool IsAudioVisualCode(HRESULT hr) noexcept
{
    return (hr & kFamilyMask) == kFeatureFamily || hr == CommonError::ServiceNotAuthenticated;
}

HRESULT ReportFrameworkError(IDLogInterface& logger, HRESULT hr, Inserts inserts) noexcept
{
    const auto locate = [] { return frameworkMessages.Get(); };
    return ReportError(hr, locate, inserts, logger);
}

HRESULT ReportStreamError(IDLogInterface& logger, HRESULT hr, Inserts inserts) noexcept
{
    const auto locate = [] { return LocateLibrary("kvocommunicationstreamapi_msg.dll"); };
    return ReportError(hr, locate, inserts, logger);
}

HRESULT TranslateException(IDLogInterface& logger, const std::exception& exception) noexcept
{
    if (const auto* reported = dynamic_cast<const Kvo::CHrException*>(&exception))
        return reported->GetHr();
    if (const auto* unreported = dynamic_cast<const Kvo::CHrUnhandledException*>(&exception)) {
        const HRESULT hr = unreported->GetHr();
        return IsFrameworkCode(hr) ? ReportFrameworkError(logger, hr) : ReportAudioVisualError(logger, hr);
    }
    if (dynamic_cast<const Kvo::CException*>(&exception))
        return ReportFrameworkError(logger, FrameworkError::KvoException);
    if (dynamic_cast<const std::bad_alloc*>(&exception))
        return ReportAudioVisualError(logger, E_OUTOFMEMORY);
    if (dynamic_cast<const std::out_of_range*>(&exception))
        return ReportWithText(logger, FrameworkError::OutOfRange, exception);
    if (dynamic_cast<const std::logic_error*>(&exception))
        return ReportWithText(logger, FrameworkError::LogicError, exception);
    return ReportFrameworkError(logger, FrameworkError::StandardException);
}

HRESULT ReportUnexpectedException(IDLogInterface& logger) noexcept
{
    return ReportFrameworkError(logger, FrameworkError::UnknownException);
}

HRESULT TranslateCurrentException(IDLogInterface& logger) noexcept
{
    try {
        throw;
    } catch (const std::exception& exception) {
        return TranslateException(logger, exception);
    } catch (...) {
        return ReportUnexpectedException(logger);
    }
}

bool PublishErrorInfo(const char* description, const char* source) noexcept
{
    CComPtr<IErrorInfo> info;
    try {
        CComPtr<ICreateErrorInfo> draft;
        if (SUCCEEDED(CreateErrorInfo(draft.Put())) && SUCCEEDED(draft->SetDescription(Widen(description).data())) &&
            (!source || SUCCEEDED(draft->SetSource(Widen(source).data()))))
            info = Query<IErrorInfo>(draft);
    } catch (const std::bad_alloc&) {
        // No information is better than an earlier error's.
    }
    return SUCCEEDED(SetErrorInfo(0, info.Get())) && info;
}

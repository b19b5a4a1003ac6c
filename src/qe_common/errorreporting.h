// Reporting an error: its text from a companion DLL, a record in the log, and COM error information.
// Every function here returns the code that it reported, and none lets an exception out.
#pragma once

#include "qe_common/logging.h"
#include "qe_common/messagetext.h"

#include <exception>
#include <type_traits>

// Feature codes and system codes.
HRESULT ReportAudioVisualError(IDLogInterface& logger, HRESULT hr, Inserts inserts = {}) noexcept;
// Whether the feature messages hold the text of `hr`: the feature codes and the common 0x8403002E.
bool IsAudioVisualCode(HRESULT hr) noexcept;
HRESULT ReportFrameworkError(IDLogInterface& logger, HRESULT hr, Inserts inserts = {}) noexcept;
HRESULT ReportStreamError(IDLogInterface& logger, HRESULT hr, Inserts inserts = {}) noexcept;

HRESULT TranslateException(IDLogInterface& logger, const std::exception& exception) noexcept;
HRESULT ReportUnexpectedException(IDLogInterface& logger) noexcept;

// The catch cascade, for use inside `catch (...)`.
HRESULT TranslateCurrentException(IDLogInterface& logger) noexcept;

// Runs `body`, which returns an HRESULT or nothing, and turns any exception into an HRESULT.
template <class Body>
HRESULT CatchAll(IDLogInterface& logger, Body&& body) noexcept
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            body();
            return S_OK;
        } else {
            return body();
        }
    } catch (...) {
        return TranslateCurrentException(logger);
    }
}

// Sets the calling thread's COM error information. On failure the thread is left with none, and false is returned.
bool PublishErrorInfo(const char* description, const char* source = nullptr) noexcept;

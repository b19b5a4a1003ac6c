// How the light values, calibration records and their collections refuse a call.
#pragma once

#include "qe_common/errorreporting.h"
#include "qe_common/exceptions.h"
#include "qe_common/logging.h"

#include <source_location>

// The caller gets the text as error information, and the log gets no record. A null pointer is reported and logged at
// the method boundary, as everywhere.
[[noreturn]] inline void RefuseValue(HRESULT hr, Inserts inserts = {},
                                     std::source_location where = std::source_location::current())
{
    ThrowHr(ReportAudioVisualError(NoLog(), hr, inserts), where);
}

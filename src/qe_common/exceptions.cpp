#include "qe_common/exceptions.h"

#include <algorithm>

std::string PositionText(std::source_location where)
{
    std::string file = where.file_name();
    file.erase(std::min(file.rfind('.'), file.size()));
    std::ranges::replace(file, '/', '\\');
    return file + '(' + std::to_string(where.line()) + ") : Warning: ";
}

void ThrowHr(HRESULT hr, std::source_location where) { throw Kvo::CHrException(PositionText(where), hr); }

void ThrowUnreported(HRESULT hr, std::source_location where)
{
    throw Kvo::CHrUnhandledException(PositionText(where), hr);
}

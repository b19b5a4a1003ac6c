// The getters of the camera's value objects: no trace scope, but a null pointer is still reported.
#pragma once

#include <windows.h>

HRESULT CopyPlainValue(LONG* out, LONG value) noexcept;

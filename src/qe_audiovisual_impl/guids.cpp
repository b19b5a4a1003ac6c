// Defines the named GUID constants that the generated header declares.

#include <ole2.h>

#include <initguid.h>

#include <qe_audiovisual.h>

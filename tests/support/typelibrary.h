// The DLL's dual interfaces, as its registered type library describes them.
#pragma once

#include <ole2.h>

#include <string>
#include <vector>

struct Parameter {
    VARTYPE type;       // VT_UNKNOWN for every interface pointer
    bool byReference;   // a pointer to `type`
    USHORT flags;       // PARAMFLAG_...
    IID iid = IID_NULL; // of an interface pointer
};

struct Method {
    std::string name; // as in C++: "get_Intensity"
    DISPID id;
    INVOKEKIND kind;
    SHORT vtableOffset;
    std::vector<Parameter> parameters;
};

struct NamedGuid {
    std::string name;
    GUID guid;
};

std::vector<NamedGuid> DualInterfaces();
std::vector<NamedGuid> CoClasses();

// Its own methods, in slot order.
std::vector<Method> MethodsOf(REFIID dual);

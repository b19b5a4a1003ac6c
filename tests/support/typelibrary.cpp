#include "support/typelibrary.h"

#include "com/combstr.h"
#include "server.h"

namespace {

TYPEATTR AttributesOf(ITypeInfo& type)
{
    TYPEATTR* attributes = nullptr;
    type.GetTypeAttr(&attributes);
    const TYPEATTR copy = *attributes;
    type.ReleaseTypeAttr(attributes);
    return copy;
}

std::string NameOf(ITypeInfo& type, MEMBERID member)
{
    CComBSTR name;
    type.GetDocumentation(member, name.Put(), nullptr, nullptr, nullptr);
    return Narrow(name.View());
}

template <class Predicate>
std::vector<NamedGuid> TypesWhere(Predicate wanted)
{
    std::vector<NamedGuid> found;
    const auto library = Sim::RegisteredTypeLibrary();
    for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
        CComPtr<ITypeInfo> type;
        library->GetTypeInfo(index, type.Put());
        if (const TYPEATTR attributes = AttributesOf(*type); wanted(attributes))
            found.push_back({NameOf(*type, MEMBERID_NIL), attributes.guid});
    }
    return found;
}

Parameter Describe(ITypeInfo& owner, const ELEMDESC& element)
{
    int pointers = 0;
    const TYPEDESC* type = &element.tdesc;
    for (; type->vt == VT_PTR; type = type->lptdesc)
        ++pointers;
    const USHORT flags = element.paramdesc.wParamFlags;
    if (type->vt == VT_UNKNOWN || type->vt == VT_DISPATCH)
        return {VT_UNKNOWN, pointers > 0, flags, type->vt == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch};
    if (type->vt != VT_USERDEFINED)
        return {type->vt, pointers > 0, flags};

    CComPtr<ITypeInfo> referenced;
    owner.GetRefTypeInfo(type->hreftype, referenced.Put());
    return {VT_UNKNOWN, pointers > 1, flags, AttributesOf(*referenced).guid};
}

} // namespace

std::vector<NamedGuid> DualInterfaces()
{
    return TypesWhere([](const TYPEATTR& type) { return type.wTypeFlags & TYPEFLAG_FDUAL; });
}

std::vector<NamedGuid> CoClasses()
{
    return TypesWhere([](const TYPEATTR& type) { return type.typekind == TKIND_COCLASS; });
}

std::vector<Method> MethodsOf(REFIID dual)
{
    CComPtr<ITypeInfo> dispatchView;
    CComPtr<ITypeInfo> type;
    HREFTYPE vtableView = 0;
    if (FAILED(Sim::RegisteredTypeLibrary()->GetTypeInfoOfGuid(dual, dispatchView.Put())) ||
        FAILED(dispatchView->GetRefTypeOfImplType(-1, &vtableView)) ||
        FAILED(dispatchView->GetRefTypeInfo(vtableView, type.Put())))
        throw std::runtime_error("no such dual interface");

    std::vector<Method> methods;
    for (UINT index = 0; index < AttributesOf(*type).cFuncs; ++index) {
        FUNCDESC* function = nullptr;
        type->GetFuncDesc(index, &function);
        const char* prefix = function->invkind == INVOKE_PROPERTYGET ? "get_"
                             : function->invkind == INVOKE_FUNC      ? ""
                                                                     : "put_";
        Method method{prefix + NameOf(*type, function->memid), function->memid, function->invkind, function->oVft, {}};
        for (const ELEMDESC& parameter : std::span(function->lprgelemdescParam, function->cParams))
            method.parameters.push_back(Describe(*type, parameter));
        type->ReleaseFuncDesc(function);
        methods.push_back(method);
    }
    return methods;
}

#include "com/dispatch.h"

namespace Dispatch {

HRESULT GetTypeInfo(REFIID dual, UINT index, ITypeInfo** info) noexcept
{
    if (!info)
        return E_POINTER;
    CComPtr<ITypeInfo> found;
    const HRESULT hr = index == 0 ? CComModule::GetTypeInfo(dual, found) : DISP_E_BADINDEX;
    *info = found.Detach();
    return hr;
}

HRESULT GetIDsOfNames(REFIID dual, REFIID reserved, LPOLESTR* names, UINT count, DISPID* ids) noexcept
{
    if (reserved != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids)
        return E_POINTER;
    CComPtr<ITypeInfo> info;
    const HRESULT hr = CComModule::GetTypeInfo(dual, info);
    return FAILED(hr) ? hr : info->GetIDsOfNames(names, count, ids);
}

HRESULT Invoke(REFIID dual, IDispatch* self, DISPID id, REFIID reserved, WORD flags, DISPPARAMS* arguments,
               VARIANT* result, EXCEPINFO* exception, UINT* badArgument) noexcept
{
    if (reserved != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    CComPtr<ITypeInfo> info;
    const HRESULT hr = CComModule::GetTypeInfo(dual, info);
    return FAILED(hr) ? hr : info->Invoke(self, id, flags, arguments, result, exception, badArgument);
}

} // namespace Dispatch

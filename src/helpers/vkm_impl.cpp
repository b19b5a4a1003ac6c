#include "helpers/vkm_impl.h"

namespace Kvo::ServerApi {

Library FindMessageDll()
{
    const std::string name = "qe_server_msg.dll";
    if (const std::string beside = ModuleFolder() + name; beside.size() < MAX_PATH)
        if (Library library = LoadDataLibrary(beside))
            return library;
    if (Library library = LoadDataLibrary(name))
        return library;

    if (const RegistryKey key = OpenMachineKey(R"(Software\Morvane\KVO\KVO Server API)"))
        if (const auto value = ReadPathValue(key, "Message DLL"); value && value->type == REG_SZ)
            return LoadDataLibrary(value->data.substr(0, MAX_PATH));
    return nullptr;
}

void ThrowServerApiError(const char* location, HRESULT code, Inserts inserts)
{
    const Library messages = FindMessageDll();
    if (!messages)
        throw CException(location, code, "No error description available");
    throw CException(location, code,
                     FormatMessageText(messages.get(), code, inserts).value_or("Unable to format error description"));
}

void CheckIndex(std::size_t index, std::size_t count, std::string_view method)
{
    if (count == 0)
        ThrowServerApiError(R"(.\helpers\vkm_impl(85) : Error: )", ServerApiError::ListEmpty, {method, index});
    if (index >= count)
        ThrowServerApiError(R"(.\helpers\vkm_impl(89) : Error: )", ServerApiError::IndexOutOfRange,
                            {method, index, count - 1});
}

void CheckFieldSet(bool isSet, std::string_view method)
{
    if (!isSet)
        ThrowServerApiError(R"(.\helpers\vkm_impl(117) : Error: )", ServerApiError::FieldNotSet, {method});
}

void CBaseImpl::SetData(std::span<const std::uint8_t>)
{
    ThrowServerApiError(R"(.\helpers\vkm_impl(371) : Error: )", ServerApiError::CannotDecode);
}

} // namespace Kvo::ServerApi

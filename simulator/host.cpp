#include "host.h"

namespace Sim {

STDMETHODIMP Host::GetSubsystem(REFGUID id, IUnknown** subsystem)
{
    const std::pair<GUID, IUnknown*> subsystems[] = {
        {__uuidof(IFrameworkSubsystem), framework.Identity()},
        {__uuidof(IConnectionSubsystem), connection.Identity()},
        {__uuidof(IProductInformationSubsystem), detection.Identity()},
        {__uuidof(ISecuritySubsystem), security.Identity()},
        {__uuidof(IProductFilesSubsystem), productFiles.Identity()},
    };
    for (const auto& [known, object] : subsystems)
        if (id == known)
            return HandOut("GetSubsystem", object, subsystem);
    return E_NOINTERFACE;
}

std::string Host::Leftovers()
{
    std::string text = problems;
    const auto note = [&](auto count, const char* what) {
        if (count != 0)
            text += std::to_string(count) + what;
    };
    note(references.load(), " references to host objects are still held\n");
    note(phone.openStreams, " streams are still registered\n");
    note(connection.SinkCount() + detection.SinkCount(), " event sinks are still advised\n");
    return text;
}

} // namespace Sim

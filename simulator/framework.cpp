#include "framework.h"

#include "com/combstr.h"
#include "hex.h"

namespace Sim {

LogWriter::LogWriter(HostState& state) : Service(state)
{
    Offer(__uuidof(IQeDiagnosticLogWrite), "IQeDiagnosticLogWrite", Identity());
    Offer(__uuidof(IDiagnosticLogRecordWrite), "IDiagnosticLogRecordWrite",
          static_cast<IDiagnosticLogRecordWrite*>(this));
}

template <class MakeLine>
HRESULT LogWriter::Add(LONG level, LONG source, const char* category, MakeLine&& makeLine)
{
    if (source != 32)
        state_.problems += "a log record does not carry 32\n";
    return Serve("WriteLog", [&] {
        if (recording)
            records.push_back({level, category, makeLine()});
        return S_OK;
    });
}

STDMETHODIMP LogWriter::WriteText(LONG level, LONG source, const char* category, const char* text)
{
    return Add(level, source, category, [&] { return text; });
}

STDMETHODIMP LogWriter::WriteError(LONG level, LONG source, const char* category, HRESULT code, const char* text)
{
    return Add(level, source, category, [&] { return ToHex(code) + ' ' + text; });
}

STDMETHODIMP LogWriter::WriteTrace(LONG level, LONG source, const char* category, LONG leaving, const char* text)
{
    return Add(level, source, category, [&] { return std::string(leaving ? "< " : "> ") + text; });
}

STDMETHODIMP LogWriter::WriteData(LONG level, LONG source, const char* category, LONG direction, const BYTE* data,
                                  ULONG length, const char* text)
{
    return Add(level, source, category, [&] {
        return text + (" (" + std::to_string(direction) + "): ") + ToHex({data, length});
    });
}

std::vector<std::string> LogWriter::Lines() const
{
    std::vector<std::string> lines;
    for (const Record& record : records)
        lines.push_back(record.line);
    return lines;
}

std::vector<std::string> LogWriter::Traces() const
{
    std::vector<std::string> names;
    for (const auto& [level, category, line] : records)
        if (line.starts_with("> ") && !line.starts_with("> Kvo::") && !line.starts_with("> CConnectionClientImpl"))
            names.push_back(line.substr(2));
    return names;
}

std::vector<std::string> LogWriter::Errors() const
{
    auto lines = Lines();
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("0x"); });
    return lines;
}

STDMETHODIMP Product::GetDataPackageFolder(BSTR* folder)
{
    return Serve("GetDataPackageFolder", [&] {
        *folder = CComBSTR(dataPackageFolder).Detach();
        return S_OK;
    });
}

const std::wstring* Product::Find(BSTR path)
{
    const auto found = configuration.find(queries.emplace_back(ViewOf(path)));
    return found == configuration.end() ? nullptr : &found->second;
}

STDMETHODIMP Product::GetText(BSTR path, BSTR* value)
{
    return Serve("GetText", [&] {
        const auto* text = Find(path);
        if (text)
            *value = CComBSTR(*text).Detach();
        return text ? S_OK : kNotConfigured;
    });
}

STDMETHODIMP Product::GetNumber(BSTR path, LONG* value)
{
    return Serve("GetNumber", [&] {
        const auto* text = Find(path);
        if (text)
            *value = std::wcstol(text->c_str(), nullptr, 10);
        return text ? S_OK : kNotConfigured;
    });
}

Framework::Framework(HostState& state, LogWriter& log, Product& product) : Service(state), log_(log), product_(product)
{
    Offer(__uuidof(IFrameworkView), "IFrameworkView", static_cast<IFrameworkView3*>(this));
    Offer(__uuidof(IFrameworkView2), "IFrameworkView2", static_cast<IFrameworkView2*>(this));
    Offer(__uuidof(IFrameworkView3), "IFrameworkView3", static_cast<IFrameworkView3*>(this));
}

} // namespace Sim

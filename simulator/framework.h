// The stand-in host's framework subsystem: the diagnostic log and the product's data.
#pragma once

#include "datapackages.h"
#include "service.h"

#include <map>

namespace Sim {

class LogWriter final : public Service<IQeDiagnosticLogWrite, IDiagnosticLogRecordWrite> {
public:
    struct Record {
        LONG level;
        std::string category;
        std::string line; // "text", "> entered", "< left", "0x84161801 error text" or "text (direction): bytes"
    };

    explicit LogWriter(HostState& state);

    std::vector<std::string> Lines() const;

    // The names of the trace scopes entered, without those of the stream and the connection client.
    std::vector<std::string> Traces() const;

    // The lines of the error records.
    std::vector<std::string> Errors() const;

    bool recording = true;
    std::vector<Record> records;

    STDMETHODIMP WriteText(LONG level, LONG source, const char* category, const char* text) override;
    STDMETHODIMP WriteError(LONG level, LONG source, const char* category, HRESULT code, const char* text) override;
    STDMETHODIMP WriteTrace(LONG level, LONG source, const char* category, LONG leaving, const char* text) override;
    STDMETHODIMP WriteData(LONG level, LONG source, const char* category, LONG direction, const BYTE* data,
                           ULONG length, const char* text) override;

private:
    template <class MakeLine>
    HRESULT Add(LONG level, LONG source, const char* category, MakeLine&& makeLine);
};

class Product final : public Service<IProductEntry, IProductData, IProductConfiguration> {
public:
    // What a query gives for a path that the configuration does not hold.
    static constexpr HRESULT kNotConfigured = static_cast<HRESULT>(0x80070490);

    using Service::Service;

    std::map<std::wstring, std::wstring> configuration; // numbers as decimal texts
    std::vector<std::wstring> queries;
    std::wstring dataPackageFolder;

    STDMETHODIMP GetProductData(IProductData** data) override { return HandOut("GetProductData", this, data); }
    STDMETHODIMP GetDataPackageFolder(BSTR* folder) override;
    STDMETHODIMP GetConfiguration(IProductConfiguration** reader) override
    {
        return HandOut("GetConfiguration", this, reader);
    }
    STDMETHODIMP GetText(BSTR path, BSTR* value) override;
    STDMETHODIMP GetNumber(BSTR path, LONG* value) override;

private:
    const std::wstring* Find(BSTR path);
};

class Framework final : public Service<IFrameworkSubsystem, IFrameworkView2, IFrameworkView3> {
public:
    Framework(HostState& state, LogWriter& log, Product& product);

    STDMETHODIMP GetLogWriter(IUnknown** writer) override { return HandOut("GetLogWriter", log_.Identity(), writer); }
    STDMETHODIMP GetProductEntry(IProductEntry** entry) override
    {
        return HandOut("GetProductEntry", &product_, entry);
    }
    STDMETHODIMP GetDataPackageCollection(IDataPackageCollection** collection) override
    {
        return HandOut("GetDataPackageCollection", static_cast<IDataPackageCollection*>(&dataPackages), collection);
    }

    DataPackages dataPackages{state_};

private:
    LogWriter& log_;
    Product& product_;
};

} // namespace Sim

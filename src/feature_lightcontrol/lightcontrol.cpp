/*
 * Works out how a light is reached, hands out the collections that callers fill or read, and sends
 * typed messages with their status checked. Product detection sets two server flags, at the start
 * and again with its events; GetLightNames copies them and lists the names of the servers that are
 * present. A light's route comes from the product configuration: QueryLightTargetConfiguration
 * reads the operating system and the kind of support, and ReadTarget adds value and index for a
 * target light. The flags are atomic because events may come on any thread, while the name tables
 * are plain maps, used after ReadLightConfiguration.
 */
#include "feature_lightcontrol/lightcontrol.h"

#include "qe_common/childobject.h"

#include <errors/lightcontrol.h>

#include <charconv>

namespace {

// The configuration of one light: the prefix, the light's name, and one of the endings.
constexpr std::wstring_view kLightPath = L"/ProductConfiguration/LightControlConfiguration/Light[Name = '";
// Each of these two closes the quoted value before it and opens the next, so the piece after the
// inserted text has to close the quote again.
constexpr std::wstring_view kWithOperatingSystem = L"'][OperatingSystem = '";
constexpr std::wstring_view kWithLightSupport = L"'][LightSupport = '";

// Appends the pieces to the light prefix in the order given, without separators or escaping.
// Path(L"Key", L"']/OperatingSystem") gives the prefix followed by Key']/OperatingSystem.
template <class... Pieces>
std::wstring Path(const Pieces&... pieces)
{
    std::wstring path(kLightPath);
    (path.append(pieces), ...);
    return path;
}

// A hexadecimal number, as a C library reads one: after blanks, perhaps with a sign and 0x. Anything else gives 0.
ULONG HexNumber(std::string_view text)
{
    const auto start = text.find_first_not_of(" \t\n\v\f\r");
    // For an empty or blank text start is npos; std::min turns it into the full length, because
    // removing more than the view holds is undefined.
    text.remove_prefix(std::min(start, text.size()));
    // std::from_chars takes no plus sign and no 0x, and no minus for an unsigned type, so sign and
    // prefix are removed by hand before it runs.
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    std::uint32_t number = 0;
    // Reading stops at the first character that is no hexadecimal digit, so 1Fx gives 31. A text
    // without digits, or a value of more than 32 bits, is an error and gives 0.
    if (std::from_chars(text.data(), text.data() + text.size(), number, 16).ec != std::errc())
        return 0;
    // A minus wraps around in 32 bits: -0x10 gives 0xFFFFFFF0.
    return negative ? 0U - number : number;
}

} // namespace

// Failed stands for a status outside the list; statuses 2 and 14 share one error.
const StatusTable CLightControl::kStatus{LightError::Failed,
                                         {{2, LightError::Status2Or14},
                                          {3, LightError::Status3},
                                          {4, LightError::Status4},
                                          {5, LightError::Status5},
                                          {6, LightError::Status6},
                                          {7, LightError::Status7},
                                          {11, LightError::Status11},
                                          {12, LightError::Status12},
                                          {13, LightError::Status13},
                                          {14, LightError::Status2Or14}}};

// Gives the bit within a word but not the word: channels 1 and 33 both give 0x1, channels 32 and
// 64 both 0x80000000. LightNumberToMaskWord names the word, but it answers 2 for numbers outside 1
// to 64 as well, so the 0 returned here is the sign of a bad number.
ULONG CLightControl::LightNumberToMask(LONG number) noexcept
{
    if (number >= 1 && number <= 32)
        return 1UL << (number - 1);
    if (number >= 33 && number <= 64)
        return 1UL << (number - 33);
    return 0;
}

bool CLightControl::NameOrder::operator()(const CComBSTR& left, const CComBSTR& right) const noexcept
{
    // Names that the locale compares as equal are one key in the maps. Changing the locale or the
    // flags changes both the order of the names in GetLightNames and what Find matches.
    return VarBstrCmp(left.Get(), right.Get(), LOCALE_USER_DEFAULT, 0) == VARCMP_LT;
}

// The empty optional keeps a name that is not in the table apart from a channel stored as 0.
std::optional<ULONG> CLightControl::Find(const ChannelByName& table, BSTR name)
{
    const auto found = table.find(CComBSTR(ViewOf(name)));
    return found == table.end() ? std::nullopt : std::optional(found->second);
}

// Server flags

void CLightControl::InitializeFeature()
{
    // Cleared first and set only when both answers are in, so a failure in between leaves both
    // flags false.
    hasLightServer_ = false;
    hasApeTestServer_ = false;
    const auto information = Fetch(GetProductDetection(), &IProductDetection::GetProductInformation);
    VARIANT_BOOL lightServer = VARIANT_FALSE;
    VARIANT_BOOL apeTestServer = VARIANT_FALSE;
    CheckHr(information->HasLightServer(&lightServer));
    CheckHr(information->HasApeTestServer(&apeTestServer));
    hasLightServer_ = lightServer != VARIANT_FALSE;
    hasApeTestServer_ = apeTestServer != VARIANT_FALSE;
}

void CLightControl::ProductDetectionEvent2(const ProductDetectionEvent& event)
{
    hasLightServer_ = false;
    hasApeTestServer_ = false;
    // Done before the return below, so a change of product is noted even when the event carries no
    // information. An event without a change leaves an earlier mark standing.
    if (event.ProductChanged()) {
        mustReadConfiguration_ = true;
        mustQueryServerVersion_ = true;
    }
    if (!event.information)
        return;
    VARIANT_BOOL lightServer = VARIANT_FALSE;
    VARIANT_BOOL apeTestServer = VARIANT_FALSE;
    // The results of these two calls are not checked. A variable that a call leaves alone keeps
    // VARIANT_FALSE, and that server then counts as absent.
    event.information->HasLightServer(&lightServer);
    event.information->HasApeTestServer(&apeTestServer);
    hasLightServer_ = lightServer == VARIANT_TRUE;
    hasApeTestServer_ = apeTestServer == VARIANT_TRUE;
}

// Per-light configuration

CLightControl::LightRoute CLightControl::QueryLightTargetConfiguration(BSTR name) const
{
    const std::wstring_view light = ViewOf(name);
    if (light.find(L'\'') != std::wstring_view::npos)
        return {}; // it would end the name in the query, and so change what the query asks
    try {
        const auto configuration = Configuration<IFrameworkView3>();
        const std::wstring os = configuration.Text(Path(light, L"']/OperatingSystem"));
        // The operating system read above is part of this query, so the two reads cannot change
        // places.
        const std::wstring support = configuration.Text(Path(light, kWithOperatingSystem, os, L"']/LightSupport"));
        // Other kinds of support give the default route: kind Channel, with target value and index
        // 0.
        if (support != L"Target")
            return {};
        return ReadTarget(configuration, light, os, support);
    } catch (const Kvo::CHrException& failure) {
        // A light whose configuration cannot be read is a channel light, but a target light needs its target.
        if (failure.GetHr() == LightError::BadTargetIndex || failure.GetHr() == LightError::BadTargetValue)
            throw;
        // NoServer from ReadTarget, for an operating system other than Kyr and Sos, ends here too
        // and makes the light a channel light.
        return {};
    }
}

CLightControl::LightRoute CLightControl::ReadTarget(const ProductConfiguration& configuration, std::wstring_view name,
                                                    const std::wstring& os, const std::wstring& support) const
{
    LightRoute route;
    const std::wstring targetOs = configuration.Text(Path(name, L"']/OperatingSystem"));
    if (targetOs == L"Kyr")
        route.kind = LightRoute::Kind::TargetOnKyr;
    else if (targetOs == L"Sos")
        route.kind = LightRoute::Kind::TargetOnSos;
    else
        Fail(LightError::NoServer);

    const std::wstring target = Path(name, kWithOperatingSystem, os, kWithLightSupport, support, L"']/LightTarget");
    std::wstring value;
    // The failure is replaced by a code that QueryLightTargetConfiguration lets through; with
    // another code the light would be taken for a channel light.
    if (FAILED(Attempt([&] { value = configuration.Text(target + L"/Value"); })))
        Fail(LightError::BadTargetValue);
    // The value is hexadecimal text, the index below a plain number. Text that HexNumber cannot
    // read gives target value 0, without an error.
    route.targetValue = HexNumber(Narrow(value));
    if (FAILED(Attempt([&] { route.targetIndex = configuration.Number(target + L"/TargetIndex"); })))
        Fail(LightError::BadTargetIndex);
    return route;
}

// Collections

STDMETHODIMP CLightControl::CreateLightControlValues(ILightControlValues** values)
{
    return Guarded([&] {
        ThrowIfFalse(values, E_POINTER);
        auto collection = NewLoggingChild<CLightControlValues>(*this, E_OUTOFMEMORY);
        // Both overloads create the same class. The generation decides which Add the collection
        // accepts, so it is set before the caller gets the collection.
        collection->SetInterfaceGeneration(LightGeneration::States);
        HandOut<ILightControlValues>(std::move(collection), values);
    });
}

STDMETHODIMP CLightControl::CreateLightControlValues(ILightControlValues2** values)
{
    return Guarded([&] {
        ThrowIfFalse(values, E_POINTER);
        auto collection = NewLoggingChild<CLightControlValues>(*this, E_OUTOFMEMORY);
        collection->SetInterfaceGeneration(LightGeneration::Intensities);
        HandOut<ILightControlValues2>(std::move(collection), values);
    });
}

STDMETHODIMP CLightControl::CreateLightControlRgbValues(ILightControlRgbValues** values)
{
    return Guarded([&] {
        ThrowIfFalse(values, E_POINTER);
        HandOut<ILightControlRgbValues>(NewLoggingChild<CLightControlRgbValues>(*this, E_OUTOFMEMORY), values);
    });
}

STDMETHODIMP CLightControl::CreateLightControlNames(ILightControlNames** names)
{
    return Guarded([&] {
        ThrowIfFalse(names, E_POINTER);
        HandOut<ILightControlNames>(NewLoggingChild<CLightControlNames>(*this, E_OUTOFMEMORY), names);
    });
}

STDMETHODIMP CLightControl::GetLightNames(ILightControlNames** names)
{
    return Guarded("CLightControl::GetLightNames", [&] {
        ThrowIfFalse(names, LightError::NullPointer);
        ReadLightConfiguration();
        const auto list = NewLoggingChild<CLightControlNames>(*this, E_OUTOFMEMORY);
        CheckHr(list->Clear());
        // One copy of each flag serves the loops and the check below. If they were read again, a
        // change in between could give an empty list where NoServer is due.
        const bool lightServer = hasLightServer_;
        const bool apeTestServer = hasApeTestServer_;
        // The Light server's names come first, each table in its key order. A name in both tables
        // is listed twice, and an empty table adds nothing without being an error.
        if (lightServer)
            for (const auto& [name, channel] : lightServerChannelByName_)
                CheckHr(list->Add(name.Get()));
        if (apeTestServer)
            for (const auto& [name, channel] : apeTestChannelByName_)
                CheckHr(list->Add(name.Get()));
        if (!lightServer && !apeTestServer)
            Fail(LightError::NoServer);
        HandOut<ILightControlNames>(list, names);
    });
}

// The exchange of typed messages

void CLightControl::Send(Kvo::Communication::CMessageInterface& request,
                         Kvo::Communication::CMessageInterface& response, Timeout timeout)
{
    // Timeout::Keep leaves the receive timeout as it stands, for an exchange that must not reset
    // it.
    if (timeout == Timeout::Set)
        SetReceiveTimeout(kReceiveTimeout);
    Exchange(request, response);
}

void CLightControl::CheckStatus(std::uint8_t status, Kvo::Communication::CMessageInterface& request,
                                Kvo::Communication::CMessageInterface& response) const
{
    if (status != 0)
        FailExchange(kStatus[status], request, response);
}

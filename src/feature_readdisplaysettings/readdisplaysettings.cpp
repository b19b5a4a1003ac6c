#include "feature_readdisplaysettings/readdisplaysettings.h"

#include "qe_common/childobject.h"

#include <errors/readdisplaysettings.h>

namespace {

namespace Err = DisplaySettingsError;

// Any status but 0 is a failure; so is a reply without sub-blocks, or without the settings sub-block first.
constexpr StatusTable kStatus{Err::Failed};

constexpr Operation kReadSettings{.resource = Resource::ApeTest,
                                  .requestId = 0x4E,
                                  .replyId = 0x4F,
                                  .wrongReply = Err::UnexpectedReply,
                                  .status = &kStatus,
                                  .reportFrames = false};

constexpr std::uint8_t kSettingsQuery = 0x4D;
constexpr std::uint8_t kSettingsSubBlock = 0xF2;

// 10 status | 11 sub-block count | 12 id 0xF2 | 13 length | 14 setting 1 | 15 - | 16-31 settings 2 to 5, 32 bits each
namespace At {
constexpr std::size_t Count = 11;
constexpr std::size_t SubBlockId = 12;
constexpr std::size_t Setting1 = 14;
constexpr std::size_t Setting2 = 16;
} // namespace At

} // namespace

STDMETHODIMP CReadDisplaySettings::ReadDisplaySettings(IDisplaySettings** settings)
{
    return Guarded([&] {
        if (!settings)
            Fail(Err::NullPointer);
        const auto reply = Exchange(kReadSettings, {kSettingsQuery, 0x00});
        reply.Require(reply.U8(At::Count) != 0 && reply.U8(At::SubBlockId) == kSettingsSubBlock, Err::Failed);

        const auto result = CreateChildObject<CDisplaySettings>(GetSubsystemAccess(), Err::NotCreated);
        result->SetValues(reply.U8(At::Setting1), reply.S32(At::Setting2), reply.S32(At::Setting2 + 4),
                          reply.S32(At::Setting2 + 8), reply.S32(At::Setting2 + 12));
        HandOut<IDisplaySettings>(result, settings);
    });
}

void CDisplaySettings::SetValues(std::uint8_t setting1, LONG setting2, LONG setting3, LONG setting4,
                                 LONG setting5) noexcept
{
    setting1_ = setting1;
    setting2_ = setting2;
    setting3_ = setting3;
    setting4_ = setting4;
    setting5_ = setting5;
}

STDMETHODIMP CDisplaySettings::get_Setting1(LONG* value) { return CopyOut(value, setting1_, Err::NullPointer); }
STDMETHODIMP CDisplaySettings::get_Setting2(LONG* value) { return CopyOut(value, setting2_, Err::NullPointer); }
STDMETHODIMP CDisplaySettings::get_Setting3(LONG* value) { return CopyOut(value, setting3_, Err::NullPointer); }
STDMETHODIMP CDisplaySettings::get_Setting4(LONG* value) { return CopyOut(value, setting4_, Err::NullPointer); }
STDMETHODIMP CDisplaySettings::get_Setting5(LONG* value) { return CopyOut(value, setting5_, Err::NullPointer); }

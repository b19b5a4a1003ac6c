// What the files of CameraTests share: the servers' operations, their status tables and the sub-block ids.
#pragma once

#include "feature_cameratests/cameratests.h"

#include <errors/cameratests.h>

namespace Camera {

constexpr StatusTable kSosStatus{CameraError::Failed,
                                 {{0x04, CameraError::SosStatus4OrBadChunk},
                                  {0x16, CameraError::SosStatus22},
                                  {0x19, CameraError::SosStatus25},
                                  {0x43, CameraError::Status67Or24},
                                  {0x53, CameraError::SosStatus83}}};

constexpr StatusTable kCameraServerStatus{CameraError::Failed,
                                          {{0x01, CameraError::Status1},
                                           {0x02, CameraError::Status2},
                                           {0x03, CameraError::Status3},
                                           {0x04, CameraError::Status4},
                                           {0x05, CameraError::Status5},
                                           {0x06, CameraError::Status6},
                                           {0x07, CameraError::Status7},
                                           {0x08, CameraError::Status8},
                                           {0x09, CameraError::Status9},
                                           {0x0B, CameraError::Status11},
                                           {0x0C, CameraError::Status12},
                                           {0x10, CameraError::Status16},
                                           {0x12, CameraError::Status18},
                                           {0x13, CameraError::Status19},
                                           {0x14, CameraError::Status20},
                                           {0x15, CameraError::Status21},
                                           {0x16, CameraError::Status22},
                                           {0x17, CameraError::Status23},
                                           {0x18, CameraError::Status67Or24},
                                           {0x19, CameraError::Status25},
                                           {0x1A, CameraError::Status26},
                                           {0x1B, CameraError::Status27},
                                           {0x1D, CameraError::NotReady},
                                           {0x1E, CameraError::Status30},
                                           {0x1F, CameraError::Status31OrBadChunk},
                                           {0x20, CameraError::Status32},
                                           {0x23, CameraError::Status35},
                                           {0x24, CameraError::Status36}}};

constexpr StatusTable kPlainStatus{CameraError::Failed};

constexpr Operation Ask(std::uint8_t resource, std::uint8_t requestId, std::optional<std::uint8_t> replyId,
                        const StatusTable* status)
{
    return {.resource = resource,
            .requestId = requestId,
            .replyId = replyId,
            .wrongReply = CameraError::UnexpectedReply,
            .status = status};
}

// The APE test server's camera test, and its light control for the flash.
constexpr Operation kSosCameraTest = Ask(Resource::ApeTest, 0x13, 0x14, &kSosStatus);
constexpr Operation kSosFlashLight = Ask(Resource::ApeTest, 0x46, 0x47, &kPlainStatus);

// The camera server's jobs.
constexpr Operation kActivate = Ask(Resource::Camera, 0x02, 0x03, &kCameraServerStatus);
constexpr Operation kDeactivate = Ask(Resource::Camera, 0x04, 0x05, &kCameraServerStatus);
constexpr Operation kSavePicture = Ask(Resource::Camera, 0x06, {}, nullptr); // answered by 0x07, perhaps after 0x08
constexpr Operation kRunTest = Ask(Resource::Camera, 0x09, 0x0A, &kCameraServerStatus);
constexpr Operation kTestResults = Ask(Resource::Camera, 0x17, 0x18, &kCameraServerStatus);

namespace SosTestId {
constexpr std::uint8_t Power = 0x57;
constexpr std::uint8_t Picture = 0x26; // also the start of sensor, autofocus and flash white-balance tests
constexpr std::uint8_t Results = 0x2D;
constexpr std::uint8_t ImageTransfer = 0x34;
constexpr std::uint8_t Snapshot = 0x53;
} // namespace SosTestId

// Sub-blocks of the APE test server's camera test: [id][length counting both][data].
namespace SosBlock {
constexpr std::uint8_t Chunk = 0x04;
constexpr std::uint8_t Results = 0x0D;
constexpr std::uint8_t PowerControl = 0x4E;
constexpr std::uint8_t TestKind = 0x53;
constexpr std::uint8_t AutoFocus = 0x55;
constexpr std::uint8_t FlashWhiteBalance = 0x56;
constexpr std::uint8_t SensorTests = 0x67;
constexpr std::uint8_t ChunkAcknowledge = 0xF0;
constexpr std::uint8_t Mode = 0xF7;
constexpr std::uint8_t Capture = 0xF9;
constexpr std::uint8_t Camera = 0xFA;
} // namespace SosBlock

// The statuses of the autofocus sub-block 0x55 and of the flash white-balance sub-block 0x56 that have codes of their
// own.
namespace SosTestStatus {
constexpr std::uint8_t Failed = 0x40;
constexpr std::uint8_t Status70 = 0x46;
constexpr std::uint8_t InvalidCommand = 0x44; // flash white balance only
} // namespace SosTestStatus

// The byte after the kind in the sub-block 0x53.
constexpr std::uint8_t kTestKindEnd = 0x58;

namespace TestKind {
constexpr std::uint8_t Sensor = 1;
constexpr std::uint8_t FlashWhiteBalance = 2;
constexpr std::uint8_t AutoFocus = 3;
} // namespace TestKind

// The camera server's test numbers (request 0x09).
namespace CameraServerTest {
constexpr std::uint8_t Picture = 4; // also the sensor test
constexpr std::uint8_t FlashLight = 5;
constexpr std::uint8_t Snapshot = 6;
constexpr std::uint8_t FlashWhiteBalance = 7;
constexpr std::uint8_t AutoFocus = 8;
} // namespace CameraServerTest

constexpr DWORD kPollIntervalMs = 1000;
constexpr int kPollCount = 20;

// Reads a settings property; a getter that fails ends the method with its code.
template <class Settings>
LONG Read(Settings* settings, HRESULT (STDMETHODCALLTYPE Settings::*getter)(LONG*),
          std::source_location where = std::source_location::current())
{
    LONG value = 0;
    CheckHr((settings->*getter)(&value), where);
    return value;
}

// The same where the getter's result is not examined: a failing getter leaves 0.
template <class Settings>
LONG Peek(Settings* settings, HRESULT (STDMETHODCALLTYPE Settings::*getter)(LONG*))
{
    LONG value = 0;
    (settings->*getter)(&value);
    return value;
}

} // namespace Camera

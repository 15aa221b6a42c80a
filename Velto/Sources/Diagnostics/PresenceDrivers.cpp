// The SD card, built-in input device and optical drive module drivers. None
// runs a host package: each compares what the hardware profile found with
// what the model should have and sends one tool-made line. The SD card
// driver sends its start report before its status text; the input-device
// driver judges portables only and shows any other machine green without a
// line; the optical driver sets its labels only after its line.
#include "PresenceDrivers.h"

#include "CapabilityRules.h"
#include "DiagnosticsModelTables.h"
#include "ModelTables.h"
#include "ModulePictures.h"
#include "ModuleTests.h"
#include "TestResults.h"
#include "TextFields.h"

namespace {

// ---- SD card
constexpr char kSdStatus[] = "Checking For SD Board presence.";

// ---- Built-in keyboard and trackpad
constexpr char kInputStatus[] = "Checking for Orlim USB Input Devices presence.";
constexpr char kInputPresent[] = "Orlim USB Input Devices present.";
constexpr char kInputDetected[] = "Orlim USB Input Devices detected.";
constexpr char kInputMissing[] = "Orlim USB Input Devices not detected.";

// What is missing: its text (the detail; the line's message drops the
// final period) and its code.
struct MissingInput {
  const char *text;
  const char *code;
};
constexpr MissingInput kBothMissing = {"Trackpad and keyboard not detected.", "a:03"};
constexpr MissingInput kTrackpadMissing = {"Trackpad not detected.", "a:02"};
constexpr MissingInput kKeyboardMissing = {"Keyboard not detected.", "a:01"};

// Room for the longest missing text.
constexpr u32 kMissingTextSize = 64;

// ---- Optical drive
constexpr char kOpticalStatus[] = "Checking for Optical Drive presence.";
constexpr char kNoOpticalDrives[] = "No Optical Drives detected.";
constexpr char kOneOpticalDrive[] = "Optical Drive detected.";
constexpr char kOpticalDrives[] = "Optical Drives detected.";
constexpr char kTowerDetail[] = "Optical Drives not detected. Please check if installed.";
constexpr char kTowerMessage[] = "No Optical Drives Found on a Tarnex";
constexpr char kServerDetail[] = "Two (2) hard drives detected, instead of an optical drive.";
constexpr char kServerMessage[] = "Server Detected?";
constexpr char kOpticalMissingMessage[] = "No Optical Drives Found";
// The hard drives a server carries in the optical drive's place.
constexpr u32 kServerHardDrives = 2;

ModuleReport InputReport() {
  return {"Orlim USB Input Devices Presence", "Orlim USB Input Devices", "", "", "App"};
}

ModuleReport OpticalReport() { return {"Optical Drive Presence", "Optical Drive", "", "", "App"}; }

// No optical drive: the picture and the line. Returns the detail text the
// verdict label takes with it, null for none.
const char *ReportNoOpticalDrive(const ModuleReport *report, i32 *x, i32 *y) {
  if (ModelInFamily("TarNex") || BoardInBoardList(kOpticalTowerBoards)) {
    LoadModulePicture(ePict_OpticalDrive, x, y, kPictureYellow);
    SendModuleVerdict(report, "a:01", kResultWarning, kTowerMessage);
    return kTowerDetail;
  }
  if (BoardInBoardList(kOpticalServerBoards) && g->hardDriveCount == kServerHardDrives) {
    LoadModulePicture(ePict_OpticalDrive, x, y, kPictureYellow);
    SendModuleVerdict(report, "a:02", kResultWarning, kServerMessage);
    return kServerDetail;
  }
  LoadModulePicture(ePict_OpticalDrive, x, y, kPictureRed);
  SendModuleVerdict(report, "a:03", kResultFailed, kOpticalMissingMessage);
  return nullptr;
}

}  // namespace

void DoSDCardTests(i32 *x, i32 *y) {
  // Only a reader on a board of its own is judged here; one on the logic
  // board belongs to the logic-board verdict.
  if (!shouldHaveCard_SDCard()) return;
  const ModuleReport start = SdBoardReport("");
  SendModuleStart(&start);
  ShowModuleStatus(kSdStatus);

  if (!g->sdCardReader.present) {
    ShowVerdict(ePict_SDCard, x, y, kPictureRed, kSdMissingText, nullptr);
    SendModuleVerdict(&start, "a:01", kResultFailed, kSdMissingText);
    return;
  }
  ShowVerdict(ePict_SDCard, x, y, kPictureGreen, kSdDetectedText, nullptr);
  const ModuleReport detected = SdBoardReport(g->sdCardReader.usbSerialNumber);
  SendModuleVerdict(&detected, "a:00", kResultPassed, kSdDetectedText);
}

void DoOrlimUSBTests(i32 *x, i32 *y) {
  if (!onAPortable()) {
    ShowVerdict(ePict_USBInput, x, y, kPictureGreen, kInputPresent, nullptr);
    return;
  }
  const ModuleReport report = InputReport();
  SendModuleStart(&report);
  ShowModuleStatus(kInputStatus);

  const u8 hasKeyboard = g->keyboardCount > 0;
  if (g->hasTrackpad && hasKeyboard) {
    ShowVerdict(ePict_USBInput, x, y, kPictureGreen, kInputDetected, nullptr);
    SendModuleVerdict(&report, "a:00", kResultPassed, nullptr);
    return;
  }
  const MissingInput *missing = !g->hasTrackpad && !hasKeyboard ? &kBothMissing
                                : !g->hasTrackpad               ? &kTrackpadMissing
                                                                : &kKeyboardMissing;
  ShowVerdict(ePict_USBInput, x, y, kPictureRed, kInputMissing, missing->text);
  char message[kMissingTextSize];
  CopyToField(message, missing->text);
  const u64 length = gCoreFunction->StringLength(message);
  if (length > 0) message[length - 1] = 0;
  SendModuleVerdict(&report, missing->code, kResultFailed, message);
}

void DoOpticalDriveTests(i32 *x, i32 *y) {
  if (ModelInFamily("FolvaneLum") || BoardInBoardList(kOpticalExemptBoards)) return;
  const ModuleReport report = OpticalReport();
  SendModuleStart(&report);
  ShowModuleStatus(kOpticalStatus);

  const char *verdict = kNoOpticalDrives;
  const char *detail = nullptr;
  if (g->opticalDriveCount == 0) {
    detail = ReportNoOpticalDrive(&report, x, y);
  } else {
    verdict = g->opticalDriveCount == 1 ? kOneOpticalDrive : kOpticalDrives;
    LoadModulePicture(ePict_OpticalDrive, x, y, kPictureGreen);
    SendModuleVerdict(&report, "a:00", kResultPassed, nullptr);
  }
  SetModuleVerdict(ePict_OpticalDrive, verdict, detail);
}

// The display and camera module drivers. The display driver first judges
// whether the internal display is there, excusing a missing one on a
// clamshell board whose lid is closed, then runs the Display, DisplayPort and
// DisplayTimingController packages in turn: the first that fails ends it, and
// a package the file gives no test is passed by (but for Display, which
// always runs). The camera driver judges presence only. Every line of both is
// a tool-made check at test id 1; the display lines stand at the first
// display's location, the display start and the camera lines at none.
#include "DisplayDrivers.h"

#include "CapabilityRules.h"
#include "DeviceLookups.h"
#include "DiagnosticsModelTables.h"
#include "ModulePictures.h"
#include "ModuleTests.h"
#include "PackageRunner.h"
#include "PackageTable.h"
#include "TestResults.h"
#include "UnitHelpers.h"

namespace {

// The Display test that cannot run its whole course with the lid closed.
constexpr i32 kLidOpenTest = 10;

// Room of "%d displays detected." for any count.
constexpr u32 kDetectedTextSize = 32;

constexpr char kDisplayTestName[] = "Display Presence";
constexpr char kDisplayFailedTestName[] = "Display Tests Failed";
constexpr char kDisplayPackage[] = "Display";
constexpr char kDisplayStatus[] = "Checking for Internal Display presence.";
constexpr char kDisplayMissing[] = "Internal display not detected.";
constexpr char kDisplayOnlyExternal[] =
    "External display detected, but internal display not detected.";
constexpr char kDisplayLidClosed[] = "Cannot detect internal displays when clamshell is closed.";
constexpr char kDisplayLidClosedMessage[] = "Clamshell closed: Internal display not detected.";
constexpr char kDisplayPassed[] = "Display tests passed.";
constexpr char kDisplayFailure[] = "Display Test failure.";
constexpr char kDisplayLidDetail[] = "Clamshell closed; not all display tests run.";
constexpr char kDisplayLidPassedMessage[] = "Clamshell Closed";

constexpr char kCameraStatus[] = "Checking for Camera presence.";
constexpr char kCameraMissing[] = "Camera not detected.";
constexpr char kCameraDetected[] = "Camera detected.";

u8 Same(const char *a, const char *b) { return gCoreFunction->CompareStrings(a, b) == 0; }

// The location of display record i, which must be in use.
const char *LocationOf(u32 i) { return g->displays[i].location; }

// The first display's location; empty without a display.
const char *DisplayLocation() { return g->displayCount > 0 ? LocationOf(0) : ""; }

ModuleReport DisplayReport(const char *testName, const char *location) {
  return {testName, kDisplayPackage, location, "", "App"};
}

// Judged by the first display's location, and by both when there are two.
const char *DetectedText(char *text, u64 size) {
  const char *first = LocationOf(0);
  if (first[0] == 0) return "Display detected.";
  if (g->displayCount == 2) {
    const char *second = LocationOf(1);
    if ((Same(first, "external") && Same(second, "internal")) ||
        (Same(first, "internal") && Same(second, "external")))
      return "Internal and external displays detected.";
    gCoreFunction->FormatString(text, size, "%d displays detected.", i32(g->displayCount));
    return text;
  }
  if (Same(first, "external")) return "External display detected.";
  if (Same(first, "internal")) return "Internal display detected.";
  return "Display detected.";
}

// No internal display: yellow with the lid closed over a lone external
// display on a clamshell board, else red.
void ReportMissingDisplay(i32 *x, i32 *y) {
  const ModuleReport report = DisplayReport(kDisplayTestName, DisplayLocation());
  const u8 oneDisplay = g->displayCount == 1;
  if (oneDisplay && BoardInBoardList(kClamshellBoards) && IsClamshellClosed()) {
    ShowVerdict(ePict_Display, x, y, kPictureYellow, kDisplayLidClosed, nullptr);
    SendModuleVerdict(&report, "a:10", kResultWarning, kDisplayLidClosedMessage);
    return;
  }
  ShowVerdict(ePict_Display, x, y, kPictureRed, oneDisplay ? kDisplayOnlyExternal : kDisplayMissing,
              nullptr);
  SendModuleVerdict(&report, "a:01", kResultFailed, kDisplayMissing);
}

// Runs the package; a failure is the driver's red verdict under code.
// Returns 1 when the package failed.
u8 DisplayPackageFailed(i32 packageId, const char *code, const char *detected, i32 *x, i32 *y) {
  if (DoRunTestsInThisPackage(packageId, kLeaveNoTestOut) == 0) return 0;
  LoadModulePicture(ePict_Display, x, y, kPictureRed);
  gCoreFunction->FormatString(g->labelText, sizeof g->labelText, "%s %s\n", detected,
                              kDisplayFailure);
  SetModuleVerdict(ePict_Display, g->labelText, nullptr);
  const ModuleReport report = DisplayReport(kDisplayFailedTestName, DisplayLocation());
  SendModuleVerdict(&report, code, kResultFailed, nullptr);
  return 1;
}

}  // namespace

void DoDisplayTests(i32 *x, i32 *y) {
  if (!shouldHaveDisplay()) return;
  const ModuleReport start = DisplayReport(kDisplayTestName, "");
  SendModuleStart(&start);
  ShowModuleStatus(kDisplayStatus);

  if (g->displayCount == 0 || (g->displayCount == 1 && Same(LocationOf(0), "external"))) {
    ReportMissingDisplay(x, y);
    return;
  }
  char detectedText[kDetectedTextSize];
  const char *detected = DetectedText(detectedText, sizeof detectedText);

  // Asked before any run. The flag stays 0 for a package without tests.
  u8 holdsLidOpenTest = 0;
  CheckIfTests(kPackageDisplay, kLidOpenTest, &holdsLidOpenTest);
  const u8 portTests = CheckIfTests(kPackageDisplayPort, -1, nullptr);
  const u8 timingTests = CheckIfTests(kPackageDisplayTimingController, -1, nullptr);

  if (DisplayPackageFailed(kPackageDisplay, "a:03", detected, x, y)) return;
  if (portTests && DisplayPackageFailed(kPackageDisplayPort, "a:05", detected, x, y)) return;
  if (timingTests && DisplayPackageFailed(kPackageDisplayTimingController, "a:06", detected, x, y))
    return;

  const ModuleReport report = DisplayReport(kDisplayTestName, DisplayLocation());
  if (holdsLidOpenTest && IsClamshellClosed()) {
    ShowVerdict(ePict_Display, x, y, kPictureYellow, kDisplayPassed, kDisplayLidDetail);
    SendModuleVerdict(&report, "a:00", kResultPassed, kDisplayLidPassedMessage);
    return;
  }
  ShowVerdict(ePict_Display, x, y, kPictureGreen, kDisplayPassed, nullptr);
  SendModuleVerdict(&report, "a:00", kResultPassed, nullptr);
}

void DoCameraTests(i32 *x, i32 *y) {
  const u8 expected = shouldHaveCamera();
  // A camera the probe missed may have come up since.
  if (expected && !g->hasCamera) RegatherCameraBluetooth();
  if (!expected) return;
  const ModuleReport report = {"Camera Presence", "Camera", "", "", "App"};
  SendModuleStart(&report);
  ShowModuleStatus(kCameraStatus);

  if (!g->hasCamera) {
    ShowVerdict(ePict_Camera, x, y, kPictureYellow, kCameraMissing, nullptr);
    SendModuleVerdict(&report, "a:01", kResultWarning, kCameraMissing);
    return;
  }
  ShowVerdict(ePict_Camera, x, y, kPictureGreen, kCameraDetected, nullptr);
  SendModuleVerdict(&report, "a:00", kResultPassed, nullptr);
}

// The Ethernet, Bluetooth and wireless-network module drivers. Bluetooth and
// the wireless module are judged by the machine's capability rules: there,
// missing as an option (yellow, a warning), missing where expected (red), or
// for Bluetooth not judged at all. The Ethernet driver skips the listed
// machines by itself. A wireless network the scan does not find is drawn
// yellow under a "passed" verdict while its line reports Failed.
#include "NetworkDrivers.h"

#include "CapabilityRules.h"
#include "DeviceLookups.h"
#include "DiagnosticsModelTables.h"
#include "ModelTables.h"
#include "ModulePictures.h"
#include "ModuleTests.h"
#include "PackageRunner.h"
#include "PackageTable.h"
#include "TestResults.h"

namespace {

constexpr Device kAllDevices = 0;
constexpr i32 kAggregateTestId = 1;
constexpr i32 kNoDeviceIndex = -1;

// The detail text of a module the model may lack.
constexpr char kOptionalDetail[] = "This feature was optional on this model; check if installed.";

// ---- Ethernet
constexpr char kEthernetStatus[] = "Testing Ethernet.";
constexpr char kEthernetPassed[] = "Ethernet testing passed.";
constexpr char kEthernetFailed[] = "Ethernet testing failed.";
constexpr char kNoControllersDetail[] = "No Ethernet Controllers found to test.";
constexpr char kNoControllersMessage[] = "No Ethernet Controllers found to test";

// ---- Bluetooth
constexpr char kBluetoothStatus[] = "Checking for Bluetooth presence.";
constexpr char kBluetoothDetected[] = "Bluetooth detected.";
constexpr char kBluetoothMissing[] = "Bluetooth not detected.";
// The optional module's verdict keeps its trailing blank.
constexpr char kBluetoothMissingOptional[] = "Bluetooth not detected. ";
constexpr char kBluetoothOptionalMessage[] = "This feature was optional on this model.";

// ---- Wireless
constexpr i32 kNimbetHardwareTest = 1;
constexpr i32 kNimbetScanTest = 5;
constexpr char kNimbetStatus[] = "Testing Nimbet hardware.";
constexpr char kNimbetScanStatus[] = "Checking for an Nimbet network.";
constexpr char kNimbetPassed[] = "Nimbet testing passed.";
constexpr char kNimbetFailed[] = "Nimbet testing failed.";
constexpr char kNimbetNoNetwork[] = "Nimbet testing passed, but no network detected.";
constexpr char kNetworkDetected[] = "Network detected.";
constexpr char kNoNetworkDetected[] = "No network detected.";
constexpr char kNimbetMissing[] = "Nimbet not detected.";

ModuleReport EthernetReport() {
  return {"Ethernet Test", "Ethernet", "Ethernet", "MLB", "Aggregate"};
}
ModuleReport BluetoothReport() { return {"Bluetooth Presence", "Bluetooth", "MLB", "", "App"}; }
// The module's start and its verdicts on the host tests are an aggregate's;
// the verdicts on a missing card are the tool's own checks.
ModuleReport NimbetReport() { return {"Nimbet Test", "Nimbet", "", "", "Aggregate"}; }
ModuleReport NimbetPresenceReport() { return {"Nimbet Test", "Nimbet", "", "", "App"}; }

// Test 1 passed and the firmware driver is there: the network scan.
void ScanForNetwork(const ModuleReport *report, i32 *x, i32 *y) {
  ShowModuleStatus(kNimbetScanStatus);
  if (DoRunThisTest(kPackageNimbet, kNimbetScanTest, kAllDevices) == 0) {
    ShowVerdict(ePict_Nimbet, x, y, kPictureGreen, kNimbetPassed, kNetworkDetected);
    SendModuleVerdict(report, "f:00", kResultPassed, kNetworkDetected);
    return;
  }
  ShowVerdict(ePict_Nimbet, x, y, kPictureYellow, kNimbetNoNetwork, kNoNetworkDetected);
  SendModuleVerdict(report, "f:01", kResultFailed, kNoNetworkDetected);
}

}  // namespace

void DoEthernetTests(i32 *x, i32 *y) {
  if (ModelInFamily("FolvaneLum") || BoardInBoardList(kEthernetExemptBoards)) return;
  ShowModuleStatus(kEthernetStatus);
  const ModuleReport report = EthernetReport();
  SendModuleStart(&report);

  const i32 p = DoRunTestsInThisPackage(kPackageEthernetController, kLeaveNoTestOut);
  if (p == 0) {
    ShowVerdict(ePict_Ethernet, x, y, kPictureGreen, kEthernetPassed, nullptr);
    SendModuleVerdict(&report, "f:00", kResultPassed, nullptr);
  } else if (p == kRunNoDevices || p == kRunNoTestModule) {
    ShowVerdict(ePict_Ethernet, x, y, kPictureRed, kEthernetFailed, kNoControllersDetail);
    SendModuleVerdict(&report, "f:01", kResultFailed, kNoControllersMessage);
  } else {
    ShowVerdict(ePict_Ethernet, x, y, kPictureRed, kEthernetFailed, nullptr);
    SendModuleVerdict(&report, "f:02", kResultFailed, nullptr);
  }
}

void DoBluetoothTests(i32 *x, i32 *y) {
  if (!canHaveBluetooth()) return;
  // The first walk can miss a controller that comes up late.
  if (!g->hasBluetooth) RegatherCameraBluetooth();

  const ModuleReport report = BluetoothReport();
  SendModuleStart(&report);
  ShowModuleStatus(kBluetoothStatus);
  if (g->hasBluetooth) {
    ShowVerdict(ePict_Bluetooth, x, y, kPictureGreen, kBluetoothDetected, nullptr);
    SendModuleVerdict(&report, "a:00", kResultPassed, kBluetoothDetected);
  } else if (shouldHaveBluetooth()) {
    ShowVerdict(ePict_Bluetooth, x, y, kPictureRed, kBluetoothMissing, nullptr);
    SendModuleVerdict(&report, "a:01", kResultFailed, kBluetoothMissing);
  } else {
    ShowVerdict(ePict_Bluetooth, x, y, kPictureYellow, kBluetoothMissingOptional, kOptionalDetail);
    SendModuleVerdict(&report, "a:02", kResultWarning, kBluetoothOptionalMessage);
  }
}

void DoNimbetTests(i32 *x, i32 *y) {
  ShowModuleStatus(kNimbetStatus);
  const ModuleReport report = NimbetReport();
  SendModuleStart(&report);

  if (g->hasWireless) {
    if (DoRunThisTest(kPackageNimbet, kNimbetHardwareTest, kAllDevices) != 0) {
      ShowVerdict(ePict_Nimbet, x, y, kPictureRed, kNimbetFailed, nullptr);
      SendModuleVerdict(&report, "f:02", kResultFailed, nullptr);
    } else if (shouldHaveEFI_NimbetDriver()) {
      ScanForNetwork(&report, x, y);
    } else {
      ShowVerdict(ePict_Nimbet, x, y, kPictureGreen, kNimbetPassed, nullptr);
      SendModuleVerdict(&report, "f:00", kResultPassed, nullptr);
    }
    return;
  }

  const ModuleReport presence = NimbetPresenceReport();
  if (shouldHaveNimbet()) {
    ShowVerdict(ePict_Nimbet, x, y, kPictureRed, kNimbetMissing, nullptr);
    SendModuleVerdict(&presence, "a:01", kResultFailed, kNimbetMissing);
    return;
  }
  ShowVerdict(ePict_Nimbet, x, y, kPictureYellow, kNimbetMissing, kOptionalDetail);
  SendResults2(presence.testName, presence.package, kNoDeviceIndex, kAggregateTestId,
               presence.location, presence.serial, presence.source, "a:02", kResultWarning,
               kNimbetMissing, kOptionalDetail);
}

// The battery's data set in the data log: the lines the host battery
// module's data-log test delivers, then one DATA line per battery and adapter
// value in a fixed order. The battery values are taken as they were last
// read; the adapter is read again first. A value the host does not give
// reads "n/a".
#include "BatteryLogLines.h"

#include "AdapterWattage.h"
#include "BatteryProperties.h"
#include "BatteryValues.h"
#include "BatteryVerdict.h"
#include "DataLines.h"
#include "DataLog.h"
#include "MessageContents.h"
#include "MessageHandler.h"
#include "ModelTables.h"
#include "PackageRunner.h"
#include "TextFields.h"

namespace {

// Key for finding the host's test module. It is spelled like the log column kBatteryModule but
// serves the lookup alone, so a change to the log's wording must not touch it.
constexpr char kBatteryPackage[] = "Battery";
constexpr u32 kDataLogTest = 10;

// The fixed columns of a line. Battery and adapter lines share the category and differ in module
// and submodule, which is what keeps the two "Serial Number" keys in the table apart.
constexpr char kCategory[] = "DATA";
constexpr char kBatteryModule[] = "Battery";
constexpr char kBatterySubModule[] = "Battery";
constexpr char kAdapterModule[] = "ADAPTER";
constexpr char kAdapterSubModule[] = "MLB";
// Unit column for values that are plain text; it also labels the mismatch type on the "Charger
// Connected" line.
constexpr char kUnitString[] = "Unit_String";

// Where a line's value comes from.
enum LineValue : u8 {
  kValueBatteryEntry,  // battery property `entry`
  kValueAdapterEntry,  // adapter property `entry`, on an adapter line
  // From here on the value comes from a getter or a global of its own, so WriteValueLine does not
  // look at the row's entry.
  kValuePercentFull,
  kValueChargerConnected,  // with the mismatch type as its second value
  kValueCharging,
  kValuePercentFcc,  // with the formula switch as its second value
  kValueSelfStatus,
  kValueCycleCount,
  kValueSerialNumber,
};

// The machines a line is written on.
enum LineMachines : u8 {
  kEveryMachine,
  // The restricted kinds are decided by WrittenHere when the line is due, not when the table is
  // built.
  kQMaxMachines,
  kChargeLockedBoards,
};

// One row of the line table. The rows are walked from top to bottom, so their order is the order
// of the lines in the log.
struct BatteryLogLine {
  const char *key;
  const char *unit;
  LineValue value;
  i32 entry;  // the property's index for the two entry kinds, else -1
  LineMachines machines;
  // Independent of machines: "Is Charging Disabled" is limited to some boards and still stays in a
  // brief set, while "Firmware Version" is for every machine and is dropped from it.
  u8 leftOutWhenBrief;
};

// clang-format off
constexpr BatteryLogLine kBatteryLogLines[] = {
    // key                            unit                      value                   entry                      machines             brief
    {"Percent Full",                  "Unit_Percentage",        kValuePercentFull,      -1,                        kEveryMachine,       0},
    {"Charger Connected",             kUnitString,              kValueChargerConnected, -1,                        kEveryMachine,       0},
    {"Charging",                      kUnitString,              kValueCharging,         -1,                        kEveryMachine,       0},
    {"Percent FCC",                   "Unit_Percentage",        kValuePercentFcc,       -1,                        kEveryMachine,       0},
    {"Self Status",                   kUnitString,              kValueSelfStatus,       -1,                        kEveryMachine,       0},
    {"Design Capacity",               "DesignCapacity_Unit_mA", kValueBatteryEntry,     kBatteryDesignCapacity,    kEveryMachine,       0},
    {"Full Charge Capacity",          "MaxCap_mA",              kValueBatteryEntry,     kBatteryMaxCapacity,       kEveryMachine,       0},
    {"Capacity",                      "Cap_mA",                 kValueBatteryEntry,     kBatteryCapacity,          kEveryMachine,       0},
    {"Fully Charged",                 kUnitString,              kValueBatteryEntry,     kBatteryFullyCharged,      kEveryMachine,       0},
    {"Full Charge Cycles",            "Unit_Int",               kValueCycleCount,       -1,                        kEveryMachine,       0},
    {"Design Cycle Count",            "Unit_Int",               kValueBatteryEntry,     kBatteryDesignCycleCount,  kEveryMachine,       0},
    {"Is Consumed",                   kUnitString,              kValueBatteryEntry,     kBatteryCyclesConsumed,    kEveryMachine,       0},
    {"Current",                       "Unit_mA",                kValueBatteryEntry,     kBatteryAmperage,          kEveryMachine,       0},
    {"Voltage",                       "Unit_mV",                kValueBatteryEntry,     kBatteryVoltage,           kEveryMachine,       0},
    {"Is Charger Connected",          kUnitString,              kValueBatteryEntry,     kBatteryChargerConnected,  kEveryMachine,       0},
    {"Is Charging",                   kUnitString,              kValueBatteryEntry,     kBatteryCharging,          kEveryMachine,       0},
    {"Number of Cells",               "Unit_Int",               kValueBatteryEntry,     kBatteryCellCount,         kEveryMachine,       0},
    {"Cell 1 voltage",                "Cell_1_mV",              kValueBatteryEntry,     kBatteryCell1Voltage,      kEveryMachine,       0},
    {"Cell 2 voltage",                "Cell_2_mV",              kValueBatteryEntry,     kBatteryCell2Voltage,      kEveryMachine,       0},
    {"Cell 3 voltage",                "Cell_3_mV",              kValueBatteryEntry,     kBatteryCell3Voltage,      kEveryMachine,       0},
    {"Status Flag",                   kUnitString,              kValueBatteryEntry,     kBatteryStatus,            kEveryMachine,       0},
    {"temp, sensor 1",                "Unit_C",                 kValueBatteryEntry,     kBatteryTemperature1,      kEveryMachine,       0},
    {"temp, sensor 2",                "Unit_C",                 kValueBatteryEntry,     kBatteryTemperature2,      kEveryMachine,       0},
    {"cell imbalance spec",           kUnitString,              kValueBatteryEntry,     kBatteryCellImbalance,     kEveryMachine,       0},
    {"PF Status",                     kUnitString,              kValueBatteryEntry,     kBatteryPermanentFailure,  kEveryMachine,       0},
    {"Error Condition",               kUnitString,              kValueBatteryEntry,     kBatteryErrorCondition,    kEveryMachine,       0},
    {"Instant Battery Current",       "Unit_mA",                kValueBatteryEntry,     kBatteryRealCurrent,       kEveryMachine,       0},
    {"Serial Number",                 kUnitString,              kValueSerialNumber,     -1,                        kEveryMachine,       1},
    {"Firmware Version",              kUnitString,              kValueBatteryEntry,     kBatteryFirmwareVersion,   kEveryMachine,       1},
    {"QMAX cell 1 cpacity",           "Unit_mA",                kValueBatteryEntry,     kBatteryQmaxCell1,         kQMaxMachines,       1},
    {"QMAX cell 2 cpacity",           "Unit_mA",                kValueBatteryEntry,     kBatteryQmaxCell2,         kQMaxMachines,       1},
    {"QMAX cell 3 cpacity",           "Unit_mA",                kValueBatteryEntry,     kBatteryQmaxCell3,         kQMaxMachines,       1},
    {"reserve",                       "Unit_Int",               kValueBatteryEntry,     kBatteryReserve,           kEveryMachine,       1},
    {"manufacturer",                  kUnitString,              kValueBatteryEntry,     kBatteryManufacturer,      kEveryMachine,       1},
    {"device name",                   kUnitString,              kValueBatteryEntry,     kBatteryDeviceName,        kEveryMachine,       1},
    {"SMART Battery Serial Number",   kUnitString,              kValueBatteryEntry,     kBatterySmartSerial,       kEveryMachine,       1},
    {"Pack Serial Number",            kUnitString,              kValueBatteryEntry,     kBatteryPackSerial,        kEveryMachine,       1},
    {"Hardware Revision",             kUnitString,              kValueBatteryEntry,     kBatteryHardwareRevision,  kEveryMachine,       1},
    {"Cell Revision",                 kUnitString,              kValueBatteryEntry,     kBatteryCellRevision,      kEveryMachine,       1},
    {"Pack Lot Code",                 kUnitString,              kValueBatteryEntry,     kBatteryPackLotCode,       kEveryMachine,       1},
    {"Is AC LED Controllable",        kUnitString,              kValueAdapterEntry,     kAdapterLedControllable,   kEveryMachine,       1},
    {"Manufacture Date",              kUnitString,              kValueBatteryEntry,     kBatteryManufactureDate,   kEveryMachine,       1},
    {"Is Charging Disabled",          kUnitString,              kValueBatteryEntry,     kBatteryChargeDisabled,    kChargeLockedBoards, 0},
    {"Is AC Adapter Connected",       kUnitString,              kValueAdapterEntry,     kAdapterChargerConnected,  kEveryMachine,       0},
    {"Wattage",                       "Unit_W",                 kValueAdapterEntry,     kAdapterWatt,              kEveryMachine,       0},
    {"Revision",                      kUnitString,              kValueAdapterEntry,     kAdapterRevision,          kEveryMachine,       0},
    {"Serial Number",                 kUnitString,              kValueAdapterEntry,     kAdapterSerial,            kEveryMachine,       0},
    {"Family Code",                   kUnitString,              kValueAdapterEntry,     kAdapterFamilyCode,        kEveryMachine,       0},
};
// clang-format on
static_assert(sizeof kBatteryLogLines / sizeof kBatteryLogLines[0] == 48);

// Room of a mismatch type as text.
constexpr u32 kMismatchTextSize = 16;

// Decides whether this machine gets a line at all. A refused line is missing from the log, whereas
// a line whose value cannot be had is still written with "n/a".
u8 WrittenHere(LineMachines machines) {
  switch (machines) {
    case kQMaxMachines:
      return IsQMaxEligible();
    case kChargeLockedBoards:
      return BoardInBoardList(kChargeControlBoards);
    // Leaves the switch for the common return of 1, so a value without a case of its own would be
    // written everywhere too.
    case kEveryMachine:
      break;
  }
  return 1;
}

// Supplies the battery columns and takes only key and unit from the row. Adapter rows must not
// come through here, or their values would be filed under the battery.
void WriteBatteryLine(const BatteryLogLine &line, const char *value) {
  OutputStandardLogData(kCategory, kBatteryModule, kNoIndex, kBatterySubModule, line.key, line.unit,
                        value);
}

// Writes two values on one line, the charger description and the mismatch type as a number, which
// is why it bypasses WriteBatteryLine and its single value.
void WriteChargerConnected(const BatteryLogLine &line) {
  char description[kPropertyBufferSize];
  // Starts as a match, so the number printed below is defined even if the call leaves it alone.
  i32 mismatch = kAdapterMatches;
  GetChargerConnectedStr(description, &mismatch);
  // The longest 32-bit number, -2147483648, takes 11 characters and a terminator, which fits the
  // 16 of this buffer.
  char type[kMismatchTextSize];
  gCoreFunction->FormatString(type, sizeof type, "%d", mismatch);
  // Description and type each go in with their own unit; the last two arguments are null because
  // there is no further value to add.
  OutputShortExtendedLogData(kCategory, kBatteryModule, kNoIndex, kBatterySubModule, line.key,
                             line.unit, description, kUnitString, type, nullptr, nullptr);
}

// Logs the percentage together with hasOsAfter1082 as TRUE or FALSE, so a reader of the log can
// tell which formula the number came from.
void WritePercentFcc(const BatteryLogLine &line) {
  char value[kPropertyBufferSize];
  GetFCCPercentageStrValue(value);
  OutputLogData_2Fields(kCategory, kBatteryModule, kNoIndex, kBatterySubModule, line.key, line.unit,
                        value, "Unit_Boolean", g->hasOsAfter1082 ? "TRUE" : "FALSE");
}

// Fetches the row's value and logs it. Cases that need other columns or a second value write their
// own line and return; the rest fill value and break to the shared battery line at the end.
void WriteValueLine(const BatteryLogLine &line) {
  // Not initialised, so each case that breaks has to fill it first. A new LineValue needs a case
  // here, or the last line would log whatever the buffer held.
  char value[kPropertyBufferSize];
  switch (line.value) {
    case kValueChargerConnected:
      WriteChargerConnected(line);
      return;
    case kValuePercentFcc:
      WritePercentFcc(line);
      return;
    // Shares the buffer but not the ending: it logs under the adapter's module and submodule and
    // returns before the battery line.
    case kValueAdapterEntry:
      GetAdapterPropertyStr(value, line.entry);
      OutputStandardLogData(kCategory, kAdapterModule, kNoIndex, kAdapterSubModule, line.key,
                            line.unit, value);
      return;
    // An entry that is not valid comes back as "n/a", so the line is written either way and the
    // number of lines does not depend on what the battery reported.
    case kValueBatteryEntry:
      GetBatteryPropertyStr(value, line.entry);
      break;
    case kValuePercentFull:
      GetPercentFullString(value);
      break;
    case kValueCharging:
      GetBatteryChargingString(value);
      break;
    case kValueSelfStatus:
      // The self check yields a yes or no, turned into the log's words here: nonzero reads "Good",
      // zero reads "Bad".
      CopyToField(value, GetBatterySelfInfo() ? "Good" : "Bad");
      break;
    case kValueCycleCount:
      GetCycleCountStrValue(value);
      break;
    case kValueSerialNumber:
      // Taken from the tool's stored serial number and not from the property table, which holds
      // the "smart-battery-serial-number" and "pack-serial-number" values for other lines.
      CopyToField(value, g->batterySerialNumber);
      break;
  }
  WriteBatteryLine(line, value);
}

}  // namespace

// Runs battery test 10 with the data-log context, so the message handler
// keeps the "Data: " texts of its status messages as DATA lines, then logs
// them. The context and hostTestActive are cleared after the run: a later
// warning would otherwise log this run's host messages as its own.
void LogBatteryTestData() {
  // RunTestRequest takes no arguments, so module, device and test number have to be in the shared
  // request before it is called.
  g->testRequest.module = gCoreFunction->FindTestModule(kBatteryPackage);
  g->testRequest.device = g->batteryNode;
  g->testRequest.testNumber = kDataLogTest;
  // Must precede the run, because the message handler goes by this pair while the host's messages
  // arrive.
  SetCurrentTestPair(kBatteryDataLogPair);
  // Not put back at the end of this function: code that looks at it later, such as the property
  // traces, sees 0 until something sets it again.
  g->verboseMode = 0;
  // Empties the capture before the run. Without this the lines of an earlier run would be logged
  // again in front of the new ones.
  g->hcuLogLineCount = 0;
  g->hcuLogTextUsed = 0;
  // The run's result code is not examined: a failed run logs what it delivered.
  RunTestRequest();
  g->hostTestActive = 0;
  ClearCurrentTestPair();

  // Keeps the loop below kCaptureLineLimit whatever the counter says. With a counter three above
  // the limit, exactly the limit's number of lines is logged.
  const u32 count = g->hcuLogLineCount < kCaptureLineLimit ? g->hcuLogLineCount : kCaptureLineLimit;
  for (u32 i = 0; i < count; ++i) DataCollectionMgr_logdata(g->hcuLogLines[i]);
}

// brief leaves out the lines from the battery's serial number to its
// manufacture date; its one caller passes 0.
void WriteBatteryDataToLog(u32 brief) {
  // The host's own lines come first, ahead of the value lines. This call does not refill the
  // battery property table, so the battery rows below show the last read.
  LogBatteryTestData();
  // Has to come before the loop, since the adapter rows only copy what the adapter table holds.
  GetAdapterProperties();
  for (const BatteryLogLine &line : kBatteryLogLines) {
    // Tested before the machine rule, so a row left out of a brief set costs no board lookup.
    if (brief && line.leftOutWhenBrief) continue;
    if (!WrittenHere(line.machines)) continue;
    WriteValueLine(line);
  }
}

// The logic board's machine-wide DATA lines: audio, service and server bits,
// the high-speed port, the service-plan name, serial numbers, firmware
// versions, the model, the processor and the chipset, in one block that also
// goes to the capture buffer. Nothing is drawn here.
//
// The writers log an empty, unread ("?") or "*EmptyField*" text as an empty
// column, which is how the board identifier and configuration code are
// logged when they were not read.
#include "LogicBoardLines.h"

#include "DataLines.h"
#include "DataLog.h"
#include "DetailRows.h"
#include "MarketingNames.h"
#include "ProcessorSpeedText.h"
#include "UnitHelpers.h"

namespace {

constexpr char kData[] = "DATA";
constexpr char kLogicBoard[] = "Logic Board";
constexpr char kMainBoard[] = "MLB";
constexpr char kChipset[] = "chipSet";
constexpr char kUnitString[] = "Unit_String";
constexpr char kUnitInt[] = "Unit_Int";
constexpr u32 kNumberTextSize = 32;

// Audio volumes above this are the status of a failed read, logged in hexadecimal.
constexpr u32 kLargestAudioVolume = 255;

// One ("Unit_String", value) line of the board.
void WriteTextLine(const char *key, const char *value) {
  OutputStandardLogData(kData, kLogicBoard, kNoIndex, kMainBoard, key, kUnitString, value);
}

void WriteAudioLine() {
  char meaning[kAudioMeaningSize];
  GetAudioMeaning(meaning);
  char volume[kNumberTextSize];
  // Widened to 64 bits for the long formats.
  if (g->audioVolume > kLargestAudioVolume)
    gCoreFunction->FormatString(volume, sizeof volume, "%lx", u64(g->audioVolume));
  else
    gCoreFunction->FormatString(volume, sizeof volume, "%ld", i64(g->audioVolume));
  OutputLogData_2Fields(kData, kLogicBoard, kNoIndex, kMainBoard, "System Volume", kUnitString,
                        meaning, kUnitInt, volume);
}

void WriteProcessorLines() {
  char name[kProcessorNameSize] = "";
  GetProcessorName(name, 0);
  char cpuModel[kNumberTextSize], cpuType[kNumberTextSize], logicalCores[kNumberTextSize];
  char packages[kNumberTextSize], coresPerPackage[kNumberTextSize];
  gCoreFunction->FormatString(cpuModel, sizeof cpuModel, "%d", i32(g->cpuModel));
  gCoreFunction->FormatString(cpuType, sizeof cpuType, "%d", i32(g->cpuType));
  gCoreFunction->FormatString(logicalCores, sizeof logicalCores, "%d", i32(g->logicalCores));
  gCoreFunction->FormatString(packages, sizeof packages, "%d", i32(g->processorCount));
  gCoreFunction->FormatString(coresPerPackage, sizeof coresPerPackage, "%d",
                              i32(g->coresPerProcessor));
  OutputExtendedLogData(
      kData, kLogicBoard, kNoIndex, kMainBoard, "Processor Model", kUnitString, name, kUnitInt,
      cpuModel, kUnitInt, cpuType, kUnitInt, logicalCores, kUnitString, g->processors[0].signature,
      kUnitString, ShownValue(g->processorBrandString), kUnitInt, packages, kUnitInt,
      coresPerPackage, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);

  char speed[kProcessorSpeedTextSize];
  ConvertProcessorSpeedToFloatSpeed(i32(g->processorSpeedMHz), speed, 0);
  char maxSpeed[kNumberTextSize], processorSpeed[kNumberTextSize];
  gCoreFunction->FormatString(maxSpeed, sizeof maxSpeed, "%d", i32(g->maxSpeedMHz));
  gCoreFunction->FormatString(processorSpeed, sizeof processorSpeed, "%d",
                              i32(g->processorSpeedMHz));
  OutputShortExtendedLogData(kData, kLogicBoard, kNoIndex, kMainBoard, "Speed", "Unit_GHz", speed,
                             "Unit_MHz", maxSpeed, "Unit_MHz+", processorSpeed);
}

// Four lines indexed by the chipset's location read as a decimal number
// (a text that is none reads 0); one "n/a" line without a chipset.
void WriteChipsetLines() {
  const ChipsetRecord &chipset = g->chipset;
  if (!chipset.present) {
    OutputStandardLogData(kData, kLogicBoard, kNoIndex, kChipset, "n/a", "", "");
    return;
  }
  const i32 index = i32(gCoreFunction->StringToInteger(chipset.location));
  OutputStandardLogData(kData, kLogicBoard, index, kChipset, "Vendor", kUnitString,
                        chipset.vendorId);
  OutputStandardLogData(kData, kLogicBoard, index, kChipset, "Revision ID", kUnitString,
                        chipset.revisionId);
  OutputStandardLogData(kData, kLogicBoard, index, kChipset, "Name", kUnitString, chipset.name);
  OutputStandardLogData(kData, kLogicBoard, index, kChipset, "Version", kUnitString,
                        chipset.gpuVendorId);
}

}  // namespace

// Writes the logic board's DATA lines in their fixed order; the service bit
// line only when logic-board test 9 ran or the machine is a server.
void OutputLogicBoardHeader() {
  g->logCaptureMode = kLogCaptureAndWrite;
  WriteAudioLine();
  if (g->logicBoardTest9Run || g->serverBit) {
    char passed[kNumberTextSize];
    gCoreFunction->FormatString(passed, sizeof passed, "%d", i32(g->logicBoardTest9Passed));
    OutputLogData_2Fields(kData, kLogicBoard, kNoIndex, kMainBoard, "Service Bit", kUnitInt, passed,
                          kUnitInt, "0");
  }
  OutputStandardLogDataInt(kData, kLogicBoard, kNoIndex, kMainBoard, "Thunderbolt", kUnitInt,
                           i32(g->hasThunderbolt));
  OutputStandardLogDataInt(kData, kLogicBoard, kNoIndex, kMainBoard, "Server Bit", kUnitInt,
                           i32(isServerBitSet()));

  gCoreFunction->FormatString(g->labelText, sizeof g->labelText, "\tUnit_Int\t%d\tUnit_Int\t%u",
                              i32(g->maxSpeedMHz), g->processorSpeedMHz);
  OutputLogData_4FieldsExtra(kData, kLogicBoard, kNoIndex, kMainBoard, "Sheltra Name", kUnitString,
                             g->servicePlanName, kUnitString,
                             LogFieldValue(g->logicBoardConfigCode), kUnitString,
                             LogFieldValue(g->boardId), g->labelText);
  char screen[kNumberTextSize];
  gCoreFunction->FormatString(screen, sizeof screen, "%dx%d", i32(g->screenWidth),
                              i32(g->screenHeight));
  OutputShortExtendedLogData(kData, kLogicBoard, kNoIndex, kMainBoard, "MLB Config", kUnitString,
                             LogFieldValue(g->logicBoardConfigCode), kUnitString,
                             g->logicBoardSerial, kUnitString, screen);

  WriteTextLine("System Serial Number", g->systemSerialNumber);
  OutputLogData_2Fields(kData, kLogicBoard, kNoIndex, kMainBoard, "Boot ROM Version", kUnitString,
                        g->bootRomVersion, kUnitString, g->bootRomShortVersion);
  WriteTextLine("HCU Version", g->hcuVersion);
  WriteTextLine("Dorvane Model", g->systemModel);
  OutputLogData_2Fields(kData, kLogicBoard, kNoIndex, kMainBoard, "Dorvane Board-ID", kUnitString,
                        g->boardId, kUnitString, g->originalBoardId);
  WriteTextLine("Processor Vendor", g->processorVendor);

  WriteProcessorLines();
  WriteChipsetLines();
  g->logCaptureMode = kLogCaptureOff;
}
